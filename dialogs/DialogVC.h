#pragma once

// The frame every pop-up screen shares: a full-screen panel built from the layout file of the
// dialog's name, that maps the handler names of its buttons to its own operations.
//
//   - Opening is the opener's business: it plays "fx_button.mp3", loads the atlas where the dialog
//     needs one, builds the layout file (toolkit::createNode) and adds the node to a parent
//     with the dialog's z-order.
//   - Loading: when the whole file is built the dialog looks its nodes up (lookUpNodes) and reports
//     its screen name to analytics.
//   - Entering: the root takes the visible size of the screen, lays its children out again, and
//     plays the sequence "show" of its layout file's timeline once (onDialogEnter follows).
//   - Touches: the root claims every touch without a hit test, and claimed touches are swallowed,
//     so nothing under an open dialog is touched; only the dialog's own buttons act.
//   - Closing (close): "fx_button.mp3", the sequence "hide", and at its last frame the end-of-close
//     action and the removal from the parent. The first press wins; later presses are ignored.
//   - Leaving the stage removes the dialog's own atlas from the sprite-frame cache.
//   - The screen's width changing under an open dialog (Director::kEventVisibleSizeChanged): the
//     root takes the new visible size and lays its children out again; nothing else.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"
#include "toolkit/Handlers.h"

class DialogVC : public qe::ui::Layout, public qe::HandlerOwner {
public:
    struct Definition {
        std::string_view layoutFile = {};        // "InforVC.csb": its timeline is played on the dialog
        std::string_view screenName = {};        // reported to analytics after loading; "" for none
        std::string_view atlas = {};             // removed from the sprite-frame cache on exit; "" for none
        std::string_view showSequence = "show";  // played on entering
        std::string_view hideSequence = "hide";  // played by close
    };

    const char* className() const override { return "DialogVC"; }
    const Definition& definition() const { return definition_; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(qe::Touch* touch, qe::Event* event) override;
    void onTouchMoved(qe::Touch*, qe::Event*) override {}
    void onTouchEnded(qe::Touch*, qe::Event*) override {}
    void onTouchCancelled(qe::Touch*, qe::Event*) override {}

    // The one-shot flag of close (and of handlers that must act once): set by the first press,
    // cleared when the dialog enters.
    bool isBusy() const { return busy_; }

    // "fx_button.mp3", the effect every button press starts with (toolkit/ButtonSound.h).
    static void playButtonSound();

protected:
    explicit DialogVC(Definition definition);

    // Looks up the layout's nodes. Runs once, when the file has been built.
    virtual void lookUpNodes() {}
    // The dialog's set-up on entering, after "show" has started.
    virtual void onDialogEnter() {}
    // The operation bound to a handler name of the layout file, or an empty function.
    virtual qe::ui::Widget::ClickCallback handlerFor(std::string_view name) = 0;

    // Plays `sequence` of the dialog's layout file once, on a new timeline that replaces the one
    // played before; `atLastFrame` runs when it reaches its last frame (also for a sequence the file
    // lacks: then on the next step).
    qe::ActionTimeline* playSequence(std::string_view sequence, std::function<void()> atLastFrame = {});

    // The common close. Returns false (and does nothing) when the one-shot flag is already set;
    // otherwise sets it, plays the button sound (unless told not to) and "hide"; when "hide" ends,
    // `endOfClose` runs and then the dialog leaves its parent.
    enum class Sound { Button, None };
    bool close(std::function<void()> endOfClose, Sound sound = Sound::Button);
    // Sets the one-shot flag; false when it was set already.
    bool takeBusy();

    // Handler tables: a dialog lists its handler names with its operations (toolkit/Handlers.h).
    template <typename T>
    using HandlerEntry = toolkit::HandlerEntry<T>;
    template <typename T, std::size_t N>
    static qe::ui::Widget::ClickCallback bind(T* self, const std::array<HandlerEntry<T>, N>& table,
                                              std::string_view name) {
        return toolkit::bindHandler(self, table, name);
    }

private:
    Definition definition_;
    bool busy_ = false;
};
