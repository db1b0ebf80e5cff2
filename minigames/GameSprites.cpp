/*
 * Finds pictures by name, in the sprite-frame cache first, and builds endless frame loops from
 * callbacks and delays.
 */
#include "minigames/GameSprites.h"

#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace minigames {

qe::Sprite* picture(std::string_view name) {
    if (qe::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        return qe::Sprite::createWithSpriteFrameName(name);
    return qe::Sprite::create(name);
}

qe::Action* frameLoop(qe::Sprite* sprite, const std::vector<std::string_view>& frames, float seconds) {
    std::vector<qe::FiniteTimeAction*> steps;
    for (std::string_view frame : frames) {
        std::string name(frame);
        // The callback holds its own copy of the name, since the caller's view may be gone when it
        // runs. A frame missing from the cache keeps the previous picture for its time.
        steps.push_back(qe::CallFunc::create([sprite, name] {
            if (qe::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) sprite->setSpriteFrame(name);
        }));
        steps.push_back(qe::DelayTime::create(seconds));
    }
    return qe::RepeatForever::create(qe::Sequence::create(steps));
}

}  // namespace minigames
