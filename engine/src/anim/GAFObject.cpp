#include "engine/anim/GAFObject.h"

#include <algorithm>
#include <cmath>

#include "action/ActionMath.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace qe {
namespace {

// Frame periods are compared with this slack so that dts such as 1/60 s that do not add up
// exactly in binary still step a 30 fps file every second frame.
constexpr double kTimeSlack = 1.0e-6;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The state of `object` at `frame`: the last key at or before it, moved towards the next key
// when it tweens. False before the first key (the sub-object is not on stage yet).
bool stateAt(const GAFTimelineObject& object, int frame, GAFKey& out) {
    const auto& keys = object.keys;
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const GAFKey& k) { return f < k.frame; });
    if (next == keys.begin()) return false;
    const GAFKey& key = *(next - 1);
    out = key;
    if (!key.tween || next == keys.end()) return true;
    const float t = static_cast<float>(frame - key.frame) / static_cast<float>(next->frame - key.frame);
    out.position = {lerp(key.position.x, next->position.x, t), lerp(key.position.y, next->position.y, t)};
    out.scale = {lerp(key.scale.x, next->scale.x, t), lerp(key.scale.y, next->scale.y, t)};
    out.rotation = lerp(key.rotation, next->rotation, t);
    out.skewX = lerp(key.skewX, next->skewX, t);
    out.skewY = lerp(key.skewY, next->skewY, t);
    out.opacity = action_detail::toByte(lerp(key.opacity, next->opacity, t));
    return true;
}

}  // namespace

GAFObject* GAFObject::create(GAFAsset* asset) {
    if (!asset) {
        logWarning("GAF object: no asset; nothing created");
        return nullptr;
    }
    return createWithInit<GAFObject>(asset);
}

bool GAFObject::init() {
    const GAFAnimationData& data = asset_->getData();
    // Fading or tinting the whole animation reaches every picture in it.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    subObjects_.reserve(data.objects.size());
    for (const GAFTimelineObject& object : data.objects) {
        Sprite* sprite = Sprite::create();
        // A missing picture is reported by the picture caches; the sub-object then shows nothing
        // but still moves, so the rest of the animation plays.
        if (!object.picture.empty()) sprite->setPicture(object.picture);
        sprite->setAnchorPoint(object.anchor);
        sprite->setName(object.name);
        addChild(sprite, object.zOrder);
        subObjects_.emplace_back(sprite);
    }
    beginRange(0, data.header.frameCount - 1, {});
    scheduleUpdate();
    return true;
}

void GAFObject::onEnter() {
    Node::onEnter();
    // Clean-up on an earlier removal dropped the update; an object added again still plays.
    scheduleUpdate();
}

// --- playing ---------------------------------------------------------------------------------------

void GAFObject::beginRange(int start, int end, std::string sequence) {
    sequence_ = std::move(sequence);
    rangeStart_ = start;
    rangeEnd_ = end;
    elapsed_ = 0.0;
    done_ = false;
    ++playSerial_;
    showFrame(start);
}

void GAFObject::start() {
    if (playing_) return;
    if (done_) beginRange(rangeStart_, rangeEnd_, sequence_);
    playing_ = true;
    elapsed_ = 0.0;
    ++playSerial_;
}

void GAFObject::stop() {
    playing_ = false;
    ++playSerial_;
}

bool GAFObject::playSequence(std::string_view name, bool looped, bool resume) {
    const GAFSequence* sequence = asset_->findSequence(name);
    if (!sequence) {
        logWarning("GAF animation \"%s\" has no sequence \"%.*s\"; nothing played", asset_->getFileName().c_str(),
                   static_cast<int>(name.size()), name.data());
        return false;
    }
    looped_ = looped;
    playing_ = resume;
    beginRange(sequence->startFrame, sequence->endFrame, sequence->name);
    return true;
}

void GAFObject::clearSequence() {
    sequence_.clear();
    rangeStart_ = 0;
    rangeEnd_ = getTotalFrameCount() - 1;
}

bool GAFObject::gotoAndStop(int frame) {
    if (frame < 0 || frame >= getTotalFrameCount()) {
        logWarning("GAF animation \"%s\" has no frame %d (it has %d)", asset_->getFileName().c_str(), frame,
                   getTotalFrameCount());
        return false;
    }
    // A jump out of the sequence being played leaves the sequence.
    if (frame < rangeStart_ || frame > rangeEnd_) clearSequence();
    playing_ = false;
    done_ = false;
    elapsed_ = 0.0;
    ++playSerial_;
    showFrame(frame);
    return true;
}

bool GAFObject::gotoAndPlay(int frame) {
    if (!gotoAndStop(frame)) return false;
    playing_ = true;
    return true;
}

void GAFObject::update(float dt) {
    if (!playing_ || !(dt > 0.0f)) return;
    // A callback may let the last owner go.
    RefPtr<GAFObject> keepAlive(this);
    const double period = 1.0 / static_cast<double>(asset_->getFps());
    elapsed_ += static_cast<double>(dt);
    // A long frame (a debugger stop, a slow device) catches up at most a few plays; the rest of
    // the time is dropped rather than calling the finish callback hundreds of times in one frame.
    int budget = 4 * (rangeEnd_ - rangeStart_ + 1) + 4;
    while (playing_ && elapsed_ + kTimeSlack >= period) {
        if (--budget < 0) {
            elapsed_ = 0.0;
            return;
        }
        elapsed_ -= period;
        if (current_ < rangeEnd_) {
            showFrame(current_ + 1);
            continue;
        }
        if (!finishPlay()) return;
    }
}

bool GAFObject::finishPlay() {
    const std::uint64_t serial = playSerial_;
    const std::string sequence = sequence_;
    if (looped_) {
        showFrame(rangeStart_);
    } else {
        playing_ = false;
        done_ = true;
    }
    // Copies: a callback may clear or replace itself.
    if (!sequence.empty() && onSequenceEnd_) {
        SequenceCallback callback = onSequenceEnd_;
        callback(this, sequence);
        if (serial != playSerial_ || !isRunning()) return false;
    }
    if (onFinish_) {
        FinishCallback callback = onFinish_;
        callback(this);
        if (serial != playSerial_ || !isRunning()) return false;
    }
    return playing_;
}

void GAFObject::showFrame(int frame) {
    current_ = frame;
    const auto& objects = asset_->getData().objects;
    for (std::size_t i = 0; i < objects.size() && i < subObjects_.size(); ++i) {
        Sprite* sprite = subObjects_[i].get();
        GAFKey state;
        if (!stateAt(objects[i], frame, state)) {
            sprite->setVisible(false);
            continue;
        }
        sprite->setVisible(state.visible);
        sprite->setPosition(state.position.x, -state.position.y);
        sprite->setScale(state.scale.x, state.scale.y);
        sprite->setRotation(state.rotation);
        sprite->setSkewX(state.skewX);
        sprite->setSkewY(state.skewY);
        sprite->setOpacity(state.opacity);
    }
}

// --- look-ups --------------------------------------------------------------------------------------

Sprite* GAFObject::getObjectByName(std::string_view name) const {
    for (const RefPtr<Sprite>& sprite : subObjects_)
        if (sprite->getName() == name) return sprite.get();
    logWarning("GAF animation \"%s\" has no object \"%.*s\"", asset_->getFileName().c_str(),
               static_cast<int>(name.size()), name.data());
    return nullptr;
}

void GAFObject::describe(NodeDescription& out) const { out.animation = asset_->getFileName(); }

}  // namespace qe
