#pragma once

// The animation object of a ".gaf" file: a node whose children are one sprite per sub-object of
// the timeline. The node's origin is the file's origin; file coordinates (y down) are turned into
// node coordinates (y up), so a sub-object at file (x, y) sits at node (x, -y).
//
// Timing: frames advance on the node's per-frame update, at the file's fps, while the node is
// running (on stage and not paused) and playing. Starting a play shows its first frame at once;
// every 1/fps seconds shows the next. A play of frames [a, b] lasts (b - a + 1) / fps seconds: the
// last frame is shown for one frame period, then the play ends. A looped play then shows a again
// and goes on; a play once stops on b. Either way, at each end the sequence callback (when a
// named sequence was played) and then the finish callback are called.
//
// Callbacks may do anything to the object: play something else, stop it, remove it from its
// parent, or clear the callback being called.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/GAFAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qe {

class GAFObject : public Node {
public:
    using FinishCallback = std::function<void(GAFObject*)>;
    using SequenceCallback = std::function<void(GAFObject*, const std::string& sequence)>;

    static GAFObject* create(GAFAsset* asset);
    const char* className() const override { return "GAFObject"; }

    // --- playing ---------------------------------------------------------------------------------
    // Plays from the current frame; a play once that had ended starts its range again.
    void start();
    // Stops on the frame shown.
    void stop();
    bool isAnimationRunning() const { return playing_; }
    // Whether the current range starts again when it ends.
    void setLooped(bool looped) { looped_ = looped; }
    bool isLooped() const { return looped_; }
    // Plays the named range from its first frame. False, with one log line naming the file and
    // the sequence, when the file has no such sequence (nothing changes then).
    bool playSequence(std::string_view name, bool looped, bool resume = true);
    // Back to the whole timeline, keeping the frame shown and the playing state.
    void clearSequence();
    const std::string& getCurrentSequence() const { return sequence_; }
    // Shows `frame` (0-based, within the whole timeline) and stops / plays on from it. A frame
    // outside the timeline is refused (false, one log line).
    bool gotoAndStop(int frame);
    bool gotoAndPlay(int frame);
    int getCurrentFrameIndex() const { return current_; }
    int getStartFrame() const { return rangeStart_; }
    int getEndFrame() const { return rangeEnd_; }
    int getTotalFrameCount() const { return asset_->getTotalFrameCount(); }
    // A play once that reached its end.
    bool isDone() const { return done_; }

    void setAnimationFinishedPlayDelegate(FinishCallback callback) { onFinish_ = std::move(callback); }
    void setSequenceDelegate(SequenceCallback callback) { onSequenceEnd_ = std::move(callback); }

    // --- what the file holds ---------------------------------------------------------------------
    // The first sub-object of that name, or null (with one log line naming the file).
    Sprite* getObjectByName(std::string_view name) const;
    // Held, so that a sub-object a caller removed is still safe to step.
    const std::vector<RefPtr<Sprite>>& getSubObjects() const { return subObjects_; }
    GAFAsset* getAsset() const { return asset_.get(); }
    const GAFHeader& getHeader() const { return asset_->getHeader(); }
    const Rect& getFrameRect() const { return asset_->getFrameRect(); }
    float getFps() const { return asset_->getFps(); }

    // A locator root draws nothing of its own and is placed only by its owner; the timeline moves
    // its children. Every object of this player is drawn that way; the flag is kept for callers
    // that mark it.
    void setLocator(bool locator) { locator_ = locator; }
    bool isLocator() const { return locator_; }

    void onEnter() override;
    void update(float dt) override;
    void describe(NodeDescription& out) const override;

    explicit GAFObject(GAFAsset* asset) : asset_(asset) {}
    bool init() override;

private:
    void showFrame(int frame);
    void beginRange(int start, int end, std::string sequence);
    // Ends the current play; false when a callback started, stopped or replaced it (or let the
    // object go), so the caller must not step on.
    bool finishPlay();

    RefPtr<GAFAsset> asset_;
    std::vector<RefPtr<Sprite>> subObjects_;  // children, one per timeline object, in file order
    std::string sequence_;
    int rangeStart_ = 0;
    int rangeEnd_ = 0;
    int current_ = 0;
    double elapsed_ = 0.0;  // seconds the current frame has been shown
    bool playing_ = false;
    bool looped_ = false;
    bool done_ = false;
    bool locator_ = false;
    std::uint64_t playSerial_ = 0;  // changes with every new play, stop or jump
    FinishCallback onFinish_;
    SequenceCallback onSequenceEnd_;
};

}  // namespace qe
