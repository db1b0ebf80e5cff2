#pragma once

// The timeline of a layout file, run as an action on the file's root node (or a copy of it):
// keyframes per node and property, and named sequences (frame ranges) such as "show" and "hide".
//
//     ActionTimeline* timeline = CSLoader::createTimeline("Alert.csb");
//     dialog->runAction(timeline);
//     timeline->play("anim_appear", false);
//     timeline->setLastFrameCallFunc([dialog] { ... });
//
// Timing follows the actions: the step in which a play starts shows its first frame (time 0); each
// later step moves on by dt x fps x speed frames; the step that reaches the last frame shows it and
// calls the last-frame callback (a looped play calls it at each wrap and goes on). Frames are at 60
// a second unless the file says otherwise.
//
// The tracks find their nodes under the target when the timeline starts on it; a node the
// timeline names and the tree lacks is skipped. The timeline stays on its target until the target
// is removed (it never finishes by itself), so it can be played again.
//
// Playing a sequence the file lacks logs one line and plays nothing: the last-frame callback still
// comes, on the next step, so a dialog waiting for "hide" to end still closes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action/Action.h"
#include "engine/layout/LayoutData.h"
#include "engine/scene/Node.h"

namespace qe {

class ActionTimeline : public Action {
public:
    using FrameEventCallback = std::function<void(const std::string& event, Node* node)>;

    // An empty timeline (no sequences, no tracks) when `data` is null.
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);
    ActionTimeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    // --- playing ---------------------------------------------------------------------------------
    void play(std::string_view sequence, bool loop);
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows the frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    // Frames a second times this; 1 is the file's speed. Negative counts as 0.
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : 0.0f; }
    float getTimeSpeed() const { return speed_; }

    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
    // Keys of "event" tracks, as the frames pass.
    void setFrameEventCallFunc(FrameEventCallback callback) { frameEventCallback_ = std::move(callback); }
    // When a play of this sequence reaches its last frame (after the last-frame callback).
    void setAnimationEndCallFunc(std::string sequence, std::function<void()> callback);

    // --- what the file holds ---------------------------------------------------------------------
    bool hasSequence(std::string_view name) const { return findSequence(name) != nullptr; }
    const TimelineSequence* findSequence(std::string_view name) const;
    const std::vector<TimelineSequence>& getSequences() const { return data_->sequences; }
    float getFps() const { return data_->fps; }
    int getDuration() const { return data_->duration; }

    int getCurrentFrame() const;
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The sequence being played ("" for frame ranges).
    const std::string& getPlayingSequence() const { return sequence_; }

    explicit ActionTimeline(std::shared_ptr<const TimelineData> data);

private:
    struct Bound {
        const TimelineTrack* track;
        RefPtr<Node> node;
        std::string lastPicture;
    };
    void bindTracks();
    void apply(double frame);
    void fireEvents(double from, double to, bool includeFrom);
    // `silent`: a play of a missing sequence, which shows nothing and only ends.
    void startPlay(int start, int end, bool loop, std::string sequence, bool silent);

    std::shared_ptr<const TimelineData> data_;
    std::vector<Bound> bound_;
    bool playing_ = false;
    bool loop_ = false;
    bool firstStep_ = false;
    bool silent_ = false;
    int start_ = 0;
    int end_ = 0;
    double frame_ = 0;
    float speed_ = 1.0f;
    std::string sequence_;
    std::uint64_t playCount_ = 0;
    std::function<void()> lastFrameCallback_;
    FrameEventCallback frameEventCallback_;
    std::vector<std::pair<std::string, std::function<void()>>> endCallbacks_;
};

}  // namespace qe
