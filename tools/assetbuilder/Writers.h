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
std::vector<std::string> writeSound(const std::filesystem::path& root, const Registry::Sound& sound);
std::vector<std::string> writeText(const std::filesystem::path& root, const Registry::Text& text);

}  // namespace qab
