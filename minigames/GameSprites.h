#pragma once

// Small picture helpers shared by the games built in code.

#include <string_view>
#include <vector>

namespace qe {
class Action;
class Sprite;
}  // namespace qe

namespace minigames {

// A picture from the loaded atlases, or from a file of that name when no atlas has it. A picture
// that is nowhere is an empty sprite (nothing drawn, size 0), never null.
qe::Sprite* picture(std::string_view name);

// An action that shows `frames` on `sprite` one after another, `seconds` each, forever.
qe::Action* frameLoop(qe::Sprite* sprite, const std::vector<std::string_view>& frames, float seconds);

}  // namespace minigames
