#pragma once

// Where the built assets are at run time: the folder named by the environment variable
// QUILLO_ASSETS when it is set, else <folder of the executable>/../assets (the build lays out
// bin/ and assets/ side by side), else ./assets. The launch code hands it to
// FileUtils::setResourceRoot; tests and tools use the compile definition QUILLO_ASSET_ROOT instead.

#include <filesystem>

namespace qe {

std::filesystem::path defaultAssetRoot();

}  // namespace qe
