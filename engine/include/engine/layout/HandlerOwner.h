#pragma once

// The side of a layout-built class that the loader talks to (a second base beside its node
// class).
//
// Handler binding: a widget of a layout file may name a handler ("callback": "goClose"). The
// loader asks the nearest ancestor in the same tree that is a HandlerOwner for the operation of
// that name and gives it to the widget; a name the owner does not map (an empty function) leaves
// the widget without an action. "Click" handlers run after a touch released over the widget,
// "Touch" handlers on every phase; an owner that maps a name only for the other kind is asked for
// that one too.
//
// didLoadFromCSB runs once the whole file has been built, on the root of the file that was asked
// for only: a class used as a node inside another file (a nested file or a node of its class) is
// looked up by its owner instead.

#include <string>

#include "engine/ui/Widget.h"

namespace qe {

class HandlerOwner {
public:
    virtual ~HandlerOwner() = default;

    virtual ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) {
        (void)callbackName;
        return {};
    }
    virtual ui::Widget::TouchCallback onLocateTouchCallback(const std::string& callbackName) {
        (void)callbackName;
        return {};
    }
    virtual void didLoadFromCSB() {}

protected:
    HandlerOwner() = default;
    HandlerOwner(const HandlerOwner&) = default;
    HandlerOwner& operator=(const HandlerOwner&) = default;
};

}  // namespace qe
