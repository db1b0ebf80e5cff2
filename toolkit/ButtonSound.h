#pragma once

// The click every button press starts with: "fx_button.mp3", an effect at pitch 1, pan 0 and gain
// 1, not looped. It sounds through the engine whatever "kSoundMute" holds: while the sound is off
// the engine's effect volume is 0, so the click is silent then.
//
// The click is not one of the effects KySoundManager remembers, so the stop of a scene's own
// sounds when it is left does not cut the click that left it: every click is heard.

namespace toolkit {

inline constexpr const char* kButtonSound = "fx_button.mp3";

// Plays the click; the engine's play id, 0 when nothing could be played.
int playButtonSound();

}  // namespace toolkit
