#pragma once

// What the desktop host shows where a phone would show its own screens, drawn by the game's
// engine over the running scene:
//   - the rewarded video: a short "video" screen with a progress bar; watched to its end it
//     reports the video as watched, closed early (its cross) it reports nothing and pays nothing;
//   - a share: a small "shared" confirmation for a moment, then the share counts as done.
// Both take every touch while they are up, as a phone's screens would.

#include <functional>
#include <string_view>

namespace qe {
class Node;
}

namespace quillo::desktop {

inline constexpr float kVideoSeconds = 5.0f;
inline constexpr float kSharedSeconds = 1.5f;
inline constexpr int kHostScreenZOrder = 2000000;  // above the game's alerts

// Adds the video screen to the running scene; `watched` runs once if it plays to its end. Null,
// and nothing runs, when there is no running scene.
qe::Node* showVideoScreen(std::function<void()> watched, float seconds = kVideoSeconds);

// Adds the "shared" confirmation naming `channel` ("Facebook", "Twitter"); `done` runs when it
// goes. Null, and nothing runs, when there is no running scene.
qe::Node* showSharedConfirmation(std::string_view channel, std::function<void()> done, float seconds = kSharedSeconds);

}  // namespace quillo::desktop
