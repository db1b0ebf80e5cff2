/*
 * Chooses the asset directory: a non-empty environment setting wins unchecked, then an existing
 * folder beside the executable's directory, then the working directory's.
 */
#include "engine/asset/AssetRoot.h"

#include <cstdlib>
#include <system_error>

namespace qe {

std::filesystem::path defaultAssetRoot() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("QUILLO_ASSETS"); env != nullptr && *env != '\0') return fs::path(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For example, /opt/game/bin/app gives /opt/game/assets.
        const fs::path candidate = exe.parent_path().parent_path() / "assets";
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return fs::current_path(ec) / "assets";
}

}  // namespace qe
