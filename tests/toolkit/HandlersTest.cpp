// Handler binding: a layout's handler name reaches the screen's operation with the sender.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "toolkit/Handlers.h"

namespace {

// Keeps the calls in the order they arrive, each with its sender, so one comparison of vectors
// shows which operation ran, when and for whom.
struct Screen {
    void goClose(qe::Ref* sender) { calls.push_back({"goClose", sender}); }
    void onEdit(qe::Ref* sender) { calls.push_back({"onEdit", sender}); }

    struct Call {
        std::string name;
        qe::Ref* sender;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

constexpr std::array<toolkit::HandlerEntry<Screen>, 2> kHandlers{{
    {"goClose", &Screen::goClose},
    {"onEdit", &Screen::onEdit},
}};

TEST(Handlers, ANameInTheTableCallsItsOperationOnTheScreenWithTheSender) {
    Screen screen;
    qe::Node* button = qe::Node::create();
    // Bound in the opposite order to the table, so a match by position instead of by name would
    // show.
    qe::ui::Widget::ClickCallback edit = toolkit::bindHandler(&screen, kHandlers, "onEdit");
    qe::ui::Widget::ClickCallback close = toolkit::bindHandler(&screen, kHandlers, "goClose");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(close);
    edit(button);
    close(nullptr);
    EXPECT_EQ(screen.calls, (std::vector<Screen::Call>{{"onEdit", button}, {"goClose", nullptr}}));
    // The button was never retained; emptying the pool lets it go.
    qe::AutoreleasePool::shared().clear();
}

TEST(Handlers, ANameMissingFromTheTableGivesNoFunction) {
    Screen screen;
    // Names must match exactly: "goclose" differs in case and "onEdit " by a trailing space.
    for (const char* name : {"", "goclose", "onEdit ", "goTam"})
        EXPECT_FALSE(toolkit::bindHandler(&screen, kHandlers, name)) << '"' << name << '"';
}

}  // namespace
