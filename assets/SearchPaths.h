#pragma once

// The game's asset search directories, in look-up order: a name is tried in each in turn and the
// first directory that holds it wins. The launch sequence installs them (in front of whatever the
// engine had), the asset builder creates every one of them, and the asset tests resolve through
// them. Built assets live under build/<dir>/assets/<search directory>/.

#include <array>
#include <string_view>

namespace quillo::assets {

inline constexpr std::array<std::string_view, 16> kSearchDirectories = {
    "sounds",
    "csb",
    "csb/GameMini",
    "Font",
    "StickyResource",
    "flappy_sound",
    "NinjaJumpResource/sounds",
    "Plist_Image",
    "NinjaJumpResource/res",
    "NinjaJumpResource/my_res",
    "flappy_res",
    "swing_res",
    "Animation",
    "sounds/sound_BG",
    "sounds/sound_Effect",
    "JumpUp",
};

}  // namespace quillo::assets
