#pragma once

// Turning declarations into files. Each function writes below `root` and returns the paths it
// wrote, relative to `root`; it throws std::runtime_error with a message naming the asset on
// failure (the build then stops with that message).

#include <filesystem>
#include <string>
#include <vector>

#include "Registry.h"

namespace qab {

std::vector<std::string> writePicture(const std::filesystem::path& root, const Registry::Picture& picture);
std::vector<std::string> writeAtlas(const std::filesystem::path& root, const Registry::Atlas& atlas);
// What the builder knows of a written sound: its path below the root, the number of samples
// synthesised, and for MPEG audio the encoder's delay and padding (samples), which the file's
// information frame records; the reference is the synthesised samples as RIFF WAVE, written below
// the reference root (the test fixtures, not the game).
struct SoundFacts {
    std::string path;
    std::string reference;
    std::size_t samples = 0;
    int delay = 0;
    int padding = 0;
};
// ".mp3" names are written as MPEG audio, others as RIFF WAVE.
SoundFacts writeSound(const std::filesystem::path& root, const Registry::Sound& sound,
                      const std::filesystem::path& referenceRoot);
std::vector<std::string> writeText(const std::filesystem::path& root, const Registry::Text& text);

}  // namespace qab
