/*
 * Plays keyframed tracks on the nodes below an action's target. startWithTarget looks up each
 * track's node once, startPlay sets the frame range, and step then advances frame_ by dt x fps x
 * speed, shows the values through apply and reports passed event keys through fireEvents.
 * Callbacks may start another play from inside a step, so startPlay and gotoFrameAndPause raise
 * playCount_, and step and fireEvents give up as soon as it differs from the value they began
 * with.
 */
#include "engine/layout/ActionTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "action/ActionMath.h"
#include "engine/action/EaseActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace qe {
namespace {

// Frame positions are sums of dt x fps; this much short of the last frame counts as there.
constexpr double kFrameEpsilon = 1e-4;

constexpr float kPi = std::numbers::pi_v<float>;

struct EaseEntry {
    const char* name;
    float (*fn)(float);
};

// "step" stays at 0, so a value holds its key's setting until the next key is reached.
constexpr std::array<EaseEntry, 12> kEases{{
    {"", [](float t) { return t; }},
    {"linear", [](float t) { return t; }},
    {"step", [](float) { return 0.0f; }},
    {"quadIn", [](float t) { return t * t; }},
    {"quadOut", [](float t) { return 1.0f - (1.0f - t) * (1.0f - t); }},
    {"quadInOut", [](float t) { return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t); }},
    {"sineIn", easing::sineIn},
    {"sineOut", easing::sineOut},
    {"sineInOut", easing::sineInOut},
    // Overshoots by about 10 % before settling.
    {"backOut",
     [](float t) {
         // Both ends meet exactly: t = 0 gives u = -1 and 1 - 2.70158 + 1.70158 = 0, while t = 1
         // gives u = 0 and the result 1.
         constexpr float c1 = 1.70158f, c3 = c1 + 1;
         float u = t - 1;
         return 1 + c3 * u * u * u + c1 * u * u;
     }},
    {"bounceOut", easing::bounceOut},
    {"elasticOut",
     [](float t) {
         // The ends are pinned because the formula alone would finish near 1.0005 at t = 1.
         return t <= 0 ? 0.0f : t >= 1 ? 1.0f : std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * 2 * kPi / 3) + 1;
     }},
}};

// The node a track names under `root`: a path of child names ("" is the root itself); a single
// name that is no direct child is looked for anywhere below. The content of a scroll view counts
// as its children.
Node* resolveTarget(Node* root, const std::string& path) {
    if (path.empty()) return root;
    auto childNamed = [](Node* n, std::string_view name) -> Node* {
        if (Node* c = n->getChildByName(name)) return c;
        if (auto* sv = dynamic_cast<ui::ScrollView*>(n)) return sv->getInnerContainer()->getChildByName(name);
        return nullptr;
    };
    Node* n = root;
    std::size_t start = 0;
    // start may equal the length: "a/" looks for "a" and then for a child with an empty name.
    while (n && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view seg = std::string_view(path).substr(start, slash == std::string::npos ? slash : slash - start);
        n = childNamed(n, seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Only a path without a slash gets the deep search; "a/b" with a missing step gives null.
    if (!n && path.find('/') == std::string::npos) n = root->findChildRecursive(path);
    return n;
}

void setPicture(Node* node, const std::string& picture) {
    // A node of none of these classes is left as it is.
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setPicture(picture);
    else if (auto* image = dynamic_cast<ui::ImageView*>(node))
        image->loadTexture(picture);
    else if (auto* button = dynamic_cast<ui::Button*>(node))
        button->loadTextureNormal(picture);
    else if (auto* nine = dynamic_cast<Scale9Sprite*>(node))
        nine->setPicture(picture);
}

using action_detail::toByte;

}  // namespace

bool isTimelineEase(std::string_view name) {
    return std::any_of(kEases.begin(), kEases.end(), [&](const EaseEntry& e) { return name == e.name; });
}

float timelineEase(std::string_view name, float t) {
    for (const EaseEntry& e : kEases)
        if (name == e.name) return e.fn(t);
    // An unknown name plays as linear.
    return t;
}

// Null data becomes an empty timeline, so data_ is never null and the methods below use it
// unchecked.
ActionTimeline::ActionTimeline(std::shared_ptr<const TimelineData> data)
    : data_(data ? std::move(data) : std::make_shared<const TimelineData>()) {}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    return makeAutoreleased<ActionTimeline>(std::move(data));
}

// Shares the parsed data and copies the speed; callbacks, play range and position are not carried
// over.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create(data_);
    copy->speed_ = speed_;
    return copy;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindTracks();
    // A play started before there was a target had nowhere to show its first frame, so it is shown
    // here.
    if (playing_ && !silent_) apply(frame_);
}

void ActionTimeline::bindTracks() {
    bound_.clear();
    if (!target_) return;
    for (const TimelineTrack& track : data_->tracks) {
        // apply reads keys.front(), so a bound track must have at least one key.
        if (track.keys.empty()) continue;
        if (Node* node = resolveTarget(target_, track.target))
            bound_.push_back({&track, RefPtr<Node>(node), {}});
        else
            logDebug("timeline: no node \"%s\" for its %s track; skipped", track.target.c_str(),
                     timelinePropertyName(track.property));
    }
}

const TimelineSequence* ActionTimeline::findSequence(std::string_view name) const {
    for (const TimelineSequence& s : data_->sequences)
        if (s.name == name) return &s;
    return nullptr;
}

// Keeps one callback per sequence name. Setting an empty function switches the old one off,
// because step tests it before calling.
void ActionTimeline::setAnimationEndCallFunc(std::string sequence, std::function<void()> callback) {
    for (auto& entry : endCallbacks_) {
        if (entry.first == sequence) {
            entry.second = std::move(callback);
            return;
        }
    }
    endCallbacks_.emplace_back(std::move(sequence), std::move(callback));
}

void ActionTimeline::startPlay(int start, int end, bool loop, std::string sequence, bool silent) {
    // The range is forced into order: start 10 with end 4 becomes 10 to 10, a play of one frame.
    start_ = std::max(start, 0);
    end_ = std::max(end, start_);
    loop_ = loop;
    sequence_ = std::move(sequence);
    silent_ = silent;
    frame_ = start_;
    playing_ = true;
    // The next step will not advance, so the start frame gets its full turn and its events fire.
    firstStep_ = true;
    ++playCount_;
    // The first frame shows at once, before the next step, so nothing flickers.
    if (target_ && !silent_) apply(frame_);
}

void ActionTimeline::play(std::string_view name, bool loop) {
    if (const TimelineSequence* seq = findSequence(name)) {
        startPlay(seq->start, seq->end, loop, seq->name, false);
        return;
    }
    logWarning("timeline: no sequence \"%.*s\"; nothing plays", static_cast<int>(name.size()), name.data());
    int at = getCurrentFrame();
    // A silent play of zero length: the next step touches no node and fires no frame events, but
    // still runs the last-frame and end callbacks, so code waiting for the end is not left
    // hanging.
    startPlay(at, at, false, std::string(name), true);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, data_->duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    startPlay(startFrame, endFrame, loop, {}, false);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    frame_ = std::clamp(frame, 0, std::max(data_->duration, 0));
    playing_ = false;
    // After a later resume, events exactly on this frame do not fire, since only a first step
    // includes its starting frame.
    firstStep_ = false;
    silent_ = false;
    ++playCount_;
    if (target_) apply(frame_);
}

void ActionTimeline::resume() {
    // Continues towards the end of the last play. At or past that end nothing restarts.
    if (frame_ + kFrameEpsilon < end_) playing_ = true;
}

// The tolerance hides rounding in the summed steps: 2.99995 reads as frame 3, not 2.
int ActionTimeline::getCurrentFrame() const { return static_cast<int>(std::floor(frame_ + kFrameEpsilon)); }

void ActionTimeline::apply(double frame) {
    for (Bound& b : bound_) {
        // The search needs keys sorted by frame. With keys at 0 and 10, frame 4 gives a = the key
        // at 0, next = the key at 10 and t = 0.4 before easing.
        const std::vector<TimelineKey>& keys = b.track->keys;
        // The last key at or before the frame (the first key before it starts).
        auto after = std::upper_bound(keys.begin(), keys.end(), frame + kFrameEpsilon,
                                      [](double f, const TimelineKey& k) { return f < k.frame; });
        const TimelineKey& a = after == keys.begin() ? keys.front() : *(after - 1);
        const TimelineKey* next = (after == keys.begin() || after == keys.end()) ? nullptr : &*after;
        float t = 0;
        // The ease belongs to the key that starts the stretch. The frame may lie up to
        // kFrameEpsilon before that key, and the clamp turns the slightly negative fraction into
        // 0.
        if (next && next->frame > a.frame)
            t = timelineEase(a.ease,
                             static_cast<float>(std::clamp((frame - a.frame) / (next->frame - a.frame), 0.0, 1.0)));
        // With no next key both ends are the same, so the blends below simply hold the value.
        const TimelineKey& to = next ? *next : a;
        Node* node = b.node.get();
        switch (b.track->property) {
            case TimelineProperty::Position:
                node->setPosition(Vec2::lerp(a.pair, to.pair, t));
                break;
            case TimelineProperty::Scale: {
                Vec2 s = Vec2::lerp(a.pair, to.pair, t);
                node->setScale(s.x, s.y);
                break;
            }
            case TimelineProperty::Rotation:
                node->setRotation(a.number + (to.number - a.number) * t);
                break;
            case TimelineProperty::Skew: {
                Vec2 k = Vec2::lerp(a.pair, to.pair, t);
                node->setSkewX(k.x);
                node->setSkewY(k.y);
                break;
            }
            case TimelineProperty::Anchor:
                node->setAnchorPoint(Vec2::lerp(a.pair, to.pair, t));
                break;
            case TimelineProperty::Opacity:
                node->setOpacity(toByte(a.number + (to.number - a.number) * t));
                break;
            case TimelineProperty::Color: {
                auto mix = [t](std::uint8_t x, std::uint8_t y) { return toByte(x + (static_cast<float>(y) - x) * t); };
                node->setColor({mix(a.color.r, to.color.r), mix(a.color.g, to.color.g), mix(a.color.b, to.color.b)});
                break;
            }
            // Values that cannot be in between hold until the next key.
            case TimelineProperty::Visible:
                node->setVisible(a.flag);
                break;
            case TimelineProperty::Picture:
                // Only a change looks the picture up (a missing one would log every frame).
                if (a.text != b.lastPicture) {
                    // lastPicture starts empty on each binding, so an empty picture in the first
                    // key sets nothing.
                    b.lastPicture = a.text;
                    setPicture(node, a.text);
                }
                break;
            case TimelineProperty::ZOrder:
                node->setLocalZOrder(static_cast<int>(a.number));
                break;
            case TimelineProperty::Event:
                // Event keys have no value to show; step reports them through fireEvents.
                break;
        }
    }
}

// Covers the frames after `from` up to and including `to`; includeFrom adds `from` itself. A step
// from 3 to 5.2 fires keys 4 and 5. Both bounds use the same tolerance, so a key that just made it
// into one step is not fired again by the next. Events go track by track, not in frame order
// across tracks.
void ActionTimeline::fireEvents(double from, double to, bool includeFrom) {
    if (!frameEventCallback_) return;
    std::uint64_t play = playCount_;
    for (const Bound& b : bound_) {
        if (b.track->property != TimelineProperty::Event) continue;
        for (const TimelineKey& k : b.track->keys) {
            bool passed = (k.frame > from + kFrameEpsilon || (includeFrom && k.frame + kFrameEpsilon >= from)) &&
                          k.frame <= to + kFrameEpsilon;
            if (!passed) continue;
            // Copies keep the function and the node alive if the handler replaces the callback or
            // drops the node.
            FrameEventCallback cb = frameEventCallback_;
            RefPtr<Node> node = b.node;
            cb(k.text, node.get());
            // A handler that started another play ends this one's events.
            if (play != playCount_) return;
        }
    }
}

void ActionTimeline::step(float dt) {
    if (!playing_) return;
    // A callback may release this action, which has to live until the step returns.
    RefPtr<ActionTimeline> keep(this);
    const std::uint64_t play = playCount_;
    const double previous = frame_;
    const bool first = firstStep_;
    // The first step shows the start frame without moving on, however large dt is.
    if (firstStep_)
        firstStep_ = false;
    else
        frame_ += static_cast<double>(dt) * data_->fps * speed_;

    if (frame_ + kFrameEpsilon < end_) {
        if (!silent_) {
            apply(frame_);
            fireEvents(previous, frame_, first);
        }
        return;
    }

    // A looping range of one frame has no span to wrap by, so it ends below like a play that does
    // not loop.
    if (loop_ && end_ > start_) {
        if (!silent_) fireEvents(previous, end_, first);
        if (play != playCount_) return;
        double span = end_ - start_;
        // Overshoot carries into the next round: in 10 to 20, frame 23.5 becomes 13.5. A jump over
        // several rounds, say to 45, lands on 15 and still counts as one wrap for events and the
        // callback.
        frame_ = start_ + std::fmod(std::max(frame_ - end_, 0.0), span);
        if (!silent_) apply(frame_);
        if (std::function<void()> cb = lastFrameCallback_) cb();
        if (play != playCount_) return;
        // The start frame is included, so its events fire again in every new round.
        if (!silent_) fireEvents(start_, frame_, true);
        return;
    }

    // Pinned to the end so that overshoot is never shown. playing_ is cleared before the
    // callbacks, because one of them may start the next play.
    frame_ = end_;
    playing_ = false;
    if (!silent_) {
        apply(frame_);
        fireEvents(previous, frame_, first);
        if (play != playCount_) return;
    }
    // Empty for a play given by frame numbers, which then matches only a callback stored under an
    // empty name.
    std::string finished = sequence_;
    if (std::function<void()> cb = lastFrameCallback_) cb();
    if (play != playCount_) return;
    for (const auto& [name, callback] : endCallbacks_) {
        if (name == finished && callback) {
            // The callback may register others and so move the list; the copy keeps it whole, and
            // the break means the list is not read again.
            std::function<void()> cb = callback;
            cb();
            break;
        }
    }
}

}  // namespace qe
