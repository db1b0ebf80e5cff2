// The alert ("Alert.csb"): content, the one-button form, showing above everything, the appear and
// dismiss timelines, the one-shot dismissal and the delegate calls.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "dialogs/Alert.h"
#include "dialogs/InforVC.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using namespace dialogtest;

// A delegate that is also an engine object (as the dialogs that ask questions are), and records
// what it heard and the alert's tag at that moment.
class RecordingDelegate : public qe::Node, public AlertDelegate {
public:
    static RecordingDelegate* create() { return createWithInit<RecordingDelegate>(); }
    // The tag and the parent are read while the call is running and kept as plain values, because
    // the alert may leave the stage right afterwards and the tests look at the record later.
    void onAlertOK(qe::Ref* alert) override { calls.push_back({"ok", tagOf(alert), stillOnStage(alert)}); }
    void onAlertCancel(qe::Ref* alert) override { calls.push_back({"cancel", tagOf(alert), stillOnStage(alert)}); }

    struct Call {
        std::string which;
        int tag;
        bool alertOnStage;
    };
    std::vector<Call> calls;

private:
    // The delegate is handed a qe::Ref, so dynamic_cast first finds the Alert and static_cast then
    // picks its Node side, where the tag is read. Both helpers count on the sender being an Alert.
    static int tagOf(qe::Ref* alert) { return static_cast<qe::Node*>(dynamic_cast<Alert*>(alert))->getTag(); }
    static bool stillOnStage(qe::Ref* alert) { return dynamic_cast<Alert*>(alert)->getParent() != nullptr; }
};

class AlertTest : public DialogsTest {
protected:
    // An ASSERT macro can't be used in a function that returns a value, so the helper only records
    // the failure with EXPECT_NE. Each test therefore repeats the null check with ASSERT_NE before
    // it touches the alert.
    Alert* makeAlert() {
        auto* alert = dynamic_cast<Alert*>(SceneCatalogue::createNode("Alert.csb"));
        EXPECT_NE(alert, nullptr) << "\"Alert.csb\" builds an Alert";
        return alert;
    }
};

TEST_F(AlertTest, ContentGoesToTheThreeTexts) {
    startScene();
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    // The order of the captions matters: message, then the text for Button_1, then the text for
    // Button_1_0.
    alert->setContent("Do you want to purchase\nthis item?", "Yes", "No");
    EXPECT_EQ(find<qe::ui::Text>(alert, "label_message")->getString(), "Do you want to purchase\nthis item?");
    EXPECT_EQ(find<qe::ui::Text>(alert, "label_yes")->getString(), "Yes");
    EXPECT_EQ(find<qe::ui::Text>(alert, "label_no")->getString(), "No");
    EXPECT_EQ(alert->getDelegate(), nullptr) << "no delegate until one is set";
    EXPECT_TRUE(find<qe::ui::Button>(alert, "Button_1")->isVisible());
    EXPECT_TRUE(find<qe::ui::Button>(alert, "Button_1_0")->isVisible());
}

TEST_F(AlertTest, OneButtonFormCentresTheSecondButtonOnThePanel) {
    startScene();
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("You don't have enough coins", "Ok", "Close");
    // The one-button form is set after the content and before show(), so the alert never appears
    // with two buttons.
    alert->setAlertOneButton();
    alert->show();
    frame();
    auto* yes = find<qe::ui::Button>(alert, "Button_1");
    auto* no = find<qe::ui::Button>(alert, "Button_1_0");
    qe::Node* panel = find(alert, "Image_1");
    EXPECT_FALSE(yes->isVisible());
    EXPECT_TRUE(no->isVisible());
    // With the anchor at 0.5 horizontally, the x position is the button's middle, so comparing it
    // with half the panel's width proves the centring. On a panel 400 wide, x would have to be
    // 200.
    EXPECT_EQ(no->getAnchorPoint(), (qe::Vec2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(no->getPositionX(), panel->getContentSize().width / 2);
    EXPECT_EQ(find<qe::ui::Text>(alert, "label_no")->getString(), "Close");
    // Its caption sits on the button, so it moved with it.
    EXPECT_EQ(find(alert, "label_no")->getParent(), no);
}

TEST_F(AlertTest, ShowPutsItAboveAnOpenDialogAndPlaysAppear) {
    qe::Scene* scene = startScene();
    qe::Node* profile = SceneCatalogue::createNode("InforVC.csb");
    ASSERT_NE(profile, nullptr);
    scene->addChild(profile, InforVC::kZOrder);
    // run(0.5f) draws 60 frames of 1/120 s, which lets the profile dialog settle before the alert
    // comes on top.
    run(0.5f);
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("Hello", "Yes", "No");
    alert->show();
    EXPECT_EQ(alert->getParent(), scene);
    EXPECT_EQ(alert->getLocalZOrder(), Alert::kZOrder);
    // The children are put into drawing order first, so that back() really is the one drawn last.
    scene->sortAllChildren();
    EXPECT_EQ(scene->getChildren().back(), alert) << "drawn last, above the profile dialog";
    EXPECT_EQ(alert->getContentSize(), director().getVisibleSize());

    qe::Node* panel = find(alert, "Image_1");
    frame();
    EXPECT_LT(panel->getScaleX(), 0.6f) << "anim_appear starts small";
    // Another 36 frames. By then the appear timeline must have brought the panel to exactly full
    // size; the other tests wait the same 0.3 s before they tap.
    run(0.3f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);

    // A tap on the alert's button belongs to the alert, not to the profile's buttons below.
    TouchProbe probe;
    // tapNode touches the middle of the button and draws one frame, so the alert is still
    // dismissing when it is checked. The probe listens behind the scene graph, and a count of 0
    // means that the touch was swallowed before it got there.
    tapNode(find(alert, "Button_1"));
    EXPECT_TRUE(alert->isDismissing());
    EXPECT_EQ(profile->getParent(), scene);
    EXPECT_EQ(probe.began, 0);
}

TEST_F(AlertTest, YesTwiceDuringTheDismissalCallsTheDelegateOnce) {
    qe::Scene* scene = startScene();
    RecordingDelegate* delegate = RecordingDelegate::create();
    scene->addChild(delegate);
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("Do you want to purchase\nthis item?", "Yes", "No");
    alert->setDelegate(delegate);
    alert->show();
    alert->setTag(7);               // after show, as the wardrobe does
    qe::RefPtr<Alert> keep(alert);  // to look at it after it has left
    run(0.3f);
    // The call returns the effects since the previous call, so calling it here throws away
    // whatever was played so far. The comparison further down then sees only the sounds of the
    // taps.
    effectsPlayed();

    qe::Node* yes = find(alert, "Button_1");
    tapNode(yes);
    tapNode(yes);
    // Each tap takes one frame, so all three fall within about 0.025 s, while the dismissal is
    // still running. The last one tries the other button, which must not turn the answer into a
    // cancel.
    tapNode(find(alert, "Button_1_0"));
    EXPECT_TRUE(delegate->calls.empty()) << "the delegate hears nothing before anim_dismiss ends";
    // One sound for three taps shows that the later taps are turned away before the button sound,
    // not just before the delegate call.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fx_button.mp3"});
    run(0.5f);
    // This has to be an ASSERT, since calls[0] is read next and doesn't exist in an empty list.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].which, "ok");
    EXPECT_EQ(delegate->calls[0].tag, 7);
    EXPECT_TRUE(delegate->calls[0].alertOnStage) << "the delegate runs before the removal";
    EXPECT_EQ(alert->getParent(), nullptr);
}

TEST_F(AlertTest, TheSecondButtonReportsCancel) {
    qe::Scene* scene = startScene();
    RecordingDelegate* delegate = RecordingDelegate::create();
    scene->addChild(delegate);
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("No videos available at the moment.\nPlease try again later!", "Ok", "Close");
    alert->setAlertOneButton();
    alert->setDelegate(delegate);
    alert->show();
    run(0.3f);
    // In the one-button form the button that stays is the second one, so closing a plain notice
    // reaches the delegate as a cancel, never as an OK.
    tapNode(find(alert, "Button_1_0"));
    run(0.5f);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].which, "cancel");
}

TEST_F(AlertTest, WithoutADelegateItStillDismissesAndLeaves) {
    qe::Scene* scene = startScene();
    // The test holds its own reference from the start, so the parent can still be read after the
    // alert has left the scene.
    qe::RefPtr<Alert> alert = makeAlert();
    ASSERT_NE(alert.get(), nullptr);
    alert->setContent("Hello", "Yes", "No");
    alert->show();
    run(0.3f);
    tapNode(find(alert.get(), "Button_1"));
    run(0.5f);
    EXPECT_EQ(alert->getParent(), nullptr);
    // The scene started out empty, so a count of 0 shows that the alert left no helper node
    // behind.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(AlertTest, TapsBesideThePanelDoNothingAndReachNothingBelow) {
    qe::Scene* scene = startScene();
    auto* roomButton = qe::ui::Button::create();
    roomButton->setContentSize({200, 200});
    roomButton->setPosition({100, 100});
    int roomPresses = 0;
    roomButton->addClickEventListener([&](qe::Ref*) { ++roomPresses; });
    roomButton->setTouchEnabled(true);
    scene->addChild(roomButton, 21);
    TouchProbe probe;

    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("Hello", "Yes", "No");
    alert->show();
    run(0.3f);
    tap({100, 100});  // over the room's button, outside the panel
    // On the 640 x 1136 design screen this is close to a corner, far from the panel and from the
    // room's button, so the backdrop is tested on its own as well.
    tap({600, 1100});
    // The other tests find a dismissal finished after the same 0.5 s, so an alert that is still on
    // stage now was never told to leave.
    run(0.5f);
    EXPECT_EQ(alert->getParent(), scene) << "onTapOutside leaves the alert up";
    EXPECT_FALSE(alert->isDismissing());
    EXPECT_EQ(roomPresses, 0);
    EXPECT_EQ(probe.began, 0);
}

TEST_F(AlertTest, ADelegateRemovedMeanwhileIsStillCalledSafely) {
    qe::Scene* scene = startScene();
    RecordingDelegate* delegate = RecordingDelegate::create();
    scene->addChild(delegate);
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    alert->setContent("Hello", "Yes", "No");
    alert->setDelegate(delegate);
    alert->show();
    run(0.3f);
    tapNode(find(alert, "Button_1"));
    // The screen that asked goes away while the alert is dismissing; the alert keeps it alive.
    qe::RefPtr<RecordingDelegate> watch(delegate);
    // The removal comes after the tap and before the dismissal ends, so the call arrives when the
    // delegate has no parent any more. The reference in watch lets the test read the record
    // afterwards.
    delegate->removeFromParent();
    run(0.5f);
    ASSERT_EQ(watch->calls.size(), 1u);
    EXPECT_EQ(watch->calls[0].which, "ok");
}

TEST_F(AlertTest, ShowWithoutARunningSceneIsLoggedAndHarmless) {
    qe::RefPtr<Alert> alert = makeAlert();
    ASSERT_NE(alert.get(), nullptr);
    qe::LogCapture log;
    // startScene() is left out on purpose: the director is fresh and has no scene to add the alert
    // to. The capture has to exist before this call to catch the message.
    alert->show();
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_TRUE(log.contains("no running scene")) << log.text();
}

TEST_F(AlertTest, HandlerNamesOfTheLayoutAreMapped) {
    Alert* alert = makeAlert();
    ASSERT_NE(alert, nullptr);
    for (const char* name : {"onOK", "onCancel", "onTapOutside"})
        EXPECT_TRUE(static_cast<bool>(alert->onLocateClickCallback(name))) << name;
    // A name the alert doesn't know must give an empty callback rather than a default one.
    EXPECT_FALSE(static_cast<bool>(alert->onLocateClickCallback("goClose")));
    // The lookup above would pass even if the layout named no handler, so these two lines check
    // that the built nodes really got their listeners.
    EXPECT_TRUE(find<qe::ui::Widget>(alert, "Button_1")->hasClickEventListener());
    EXPECT_TRUE(find<qe::ui::Widget>(alert, "backdrop")->hasClickEventListener());
}

}  // namespace
