/*
 * Builds two full-screen overlays on the running scene, one with a progress bar and a close
 * button, one with a single line of text. Both start from the same touch-blocking panel and remove
 * themselves when their time is up, calling the caller's function only after the removal. The
 * video overlay can end in two ways, by time or by its button, and a shared flag lets just the
 * first one count.
 */
#include "tools/desktop/HostScreens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace quillo::desktop {
namespace {

constexpr char kFont[] = "UTM Futura Extra.ttf";

// A full-screen panel that takes every touch, dimmed with `opacity`.
qe::ui::Layout* blockingPanel(const char* name, int opacity) {
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    qe::ui::Layout* panel = qe::ui::Layout::create();
    panel->setName(name);
    panel->setContentSize(visible);
    panel->setBackGroundColorType(qe::ui::Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 0, 0});
    // The cast keeps only the low eight bits, so `opacity` must stay within 0 to 255: 235 is
    // nearly black, while 256 would wrap round to 0.
    panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);
    return panel;
}

qe::Label* text(const std::string& s, float size, qe::Vec2 at) {
    qe::Label* label = qe::Label::createWithTTF(s, kFont, size);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    return label;
}

}  // namespace

qe::Node* showVideoScreen(std::function<void()> watched, float seconds) {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    qe::ui::Layout* screen = blockingPanel("video", 235);
    screen->addChild(text("Rewarded video", 40, {visible.width / 2, visible.height * 0.62f}));
    screen->addChild(text("Watch to the end for your reward", 24, {visible.width / 2, visible.height * 0.56f}));

    // The progress bar: a grey track and a pink fill that grows to its width.
    const qe::Size track{visible.width * 0.7f, 24};
    // On a screen 640 wide the track is 448 wide and starts at x = 96, which leaves 96 free on its
    // right too.
    qe::ui::Layout* trackPanel = qe::ui::Layout::create();
    trackPanel->setContentSize(track);
    trackPanel->setPosition({(visible.width - track.width) / 2, visible.height * 0.48f});
    trackPanel->setBackGroundColorType(qe::ui::Layout::BackGroundColorType::Solid);
    trackPanel->setBackGroundColor({90, 90, 90});
    screen->addChild(trackPanel);
    qe::ui::Layout* bar = qe::ui::Layout::create();
    bar->setName("videoProgress");
    bar->setContentSize({0, track.height});
    bar->setBackGroundColorType(qe::ui::Layout::BackGroundColorType::Solid);
    bar->setBackGroundColor({247, 168, 184});
    trackPanel->addChild(bar);

    qe::ui::Button* close = qe::ui::Button::create("Dialog_Close.png");
    close->setName("btCloseVideo");
    close->setPosition({visible.width - 70, visible.height - 70});
    screen->addChild(close);

    // Progress every frame; the end reports the video and takes the screen away.
    auto elapsed = std::make_shared<float>(0.0f);
    // Shared by the frame callback and the close button: whichever ends the screen first sets it,
    // and the other then returns at once, so a closed video is not reported as watched.
    auto done = std::make_shared<bool>(false);
    screen->schedule(
        [screen, bar, track, elapsed, done, seconds, watched](float dt) {
            if (*done) return;
            *elapsed += dt;
            // With `seconds` at 5 and 2.5 elapsed, a track of 448 gets a fill of 224; min stops it
            // at the full width when the last frame overshoots.
            bar->setContentSize({track.width * std::min(1.0f, *elapsed / seconds), track.height});
            // Frame times summed as floats can land just short of the total, so a remainder of
            // about 1e-4 counts as the end rather than costing another frame.
            if (*elapsed + 1e-4f < seconds) return;
            *done = true;
            qe::logInfo("desktop host: the rewarded video was watched to its end");
            // Removal can drop the scene's reference to the screen; this one holds the node until
            // `watched` has returned.
            qe::RefPtr<qe::Node> keep(screen);
            screen->removeFromParent();
            if (watched) watched();
        },
        "video.progress");
    close->addClickEventListener([screen, done](qe::Ref*) {
        if (*done) return;
        *done = true;
        qe::logInfo("desktop host: the rewarded video was closed before its end; no reward");
        screen->removeFromParent();
    });
    scene->addChild(screen, kHostScreenZOrder);
    return screen;
}

qe::Node* showSharedConfirmation(std::string_view channel, std::function<void()> done, float seconds) {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    qe::ui::Layout* toast = blockingPanel("shared", 120);
    // `channel` is only a view, so its text is copied into the label now and not carried into the
    // delayed call.
    toast->addChild(text("Shared on " + std::string(channel) + "!", 36, {visible.width / 2, visible.height / 2}));
    toast->runAction(qe::Sequence::create(qe::DelayTime::create(seconds), qe::CallFunc::create([toast, done] {
                                              qe::RefPtr<qe::Node> keep(toast);
                                              toast->removeFromParent();
                                              if (done) done();
                                          })));
    scene->addChild(toast, kHostScreenZOrder);
    return toast;
}

}  // namespace quillo::desktop
