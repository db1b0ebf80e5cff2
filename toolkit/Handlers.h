#pragma once

// Binding the handler names of a layout file to a screen's operations. The layout file names a
// button's handler ("goClose"); when the file is loaded the engine asks the screen for the
// operation of that name (qe::HandlerOwner::onLocateClickCallback), and the screen answers from a
// table of its own:
//
//     static constexpr std::array<toolkit::HandlerEntry<InforVC>, 2> kHandlers{{
//         {"goClose", &InforVC::goClose},
//         {"onEdit", &InforVC::onEdit},
//     }};
//     return toolkit::bindHandler(this, kHandlers, name);
//
// A name missing from the table gives an empty function: the button gets no action. Whether that
// is logged is the screen's choice (the rooms log it: their layouts and tables must agree).

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace toolkit {

template <typename T>
struct HandlerEntry {
    std::string_view name;
    void (T::*operation)(qe::Ref* sender);
};

// The operation of `name` in `table`, bound to `self`; empty when the table has no such name.
// The button is part of the screen's own tree, so the screen outlives the function.
template <typename T, typename Table>
qe::ui::Widget::ClickCallback bindHandler(T* self, const Table& table, std::string_view name) {
    for (const HandlerEntry<T>& entry : table) {
        if (entry.name != name) continue;
        auto operation = entry.operation;
        return [self, operation](qe::Ref* sender) { (self->*operation)(sender); };
    }
    return {};
}

}  // namespace toolkit
