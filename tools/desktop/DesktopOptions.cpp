/*
 * Turns the command line into a DesktopOptions, or into an error text and no value. Arguments are
 * read from left to right, so a repeated option takes its last value, and the first bad one ends
 * the parse. Defaults that depend on other settings are filled in after the loop: first the data
 * directory, from the environment, then the screenshot folder inside it.
 */
#include "tools/desktop/DesktopOptions.h"

#include <charconv>
#include <cstdlib>

namespace quillo::desktop {
namespace {

// The largest window side accepted, in points (a sanity bound, far above any screen).
constexpr int kMaxSide = 16384;
// The error text for --window spells out both bounds, so it has to change along with them.
constexpr int kMinSide = 100;

// The whole text must be a number: "800" passes, "800px" stops before its end and "99" is below
// the minimum. An empty text or one too large for an int fails through ec. `out` may already be
// changed when the result is false, so callers must then discard it.
bool parseSide(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= kMinSide && out <= kMaxSide;
}

}  // namespace

// A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is tried next. With neither
// usable the path is empty, which the parser turns into an error.
std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quillo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quillo";
    return {};
}

const char* desktopUsage() {
    return "usage: quillo [--data DIR] [--window WxH] [--no-vsync] [--renderer auto|software|window]\n"
           "              [--screenshots DIR]\n"
           "  --data DIR        the data directory (default $XDG_DATA_HOME/quillo or ~/.local/share/quillo)\n"
           "  --window WxH      the window size in screen points (default: portrait, fitting the screen)\n"
           "  --no-vsync        no vertical sync\n"
           "  --renderer R      auto (default), software (drawn in memory, changes shown) or window\n"
           "  --screenshots DIR where F12 writes numbered screenshots (default DATA/screenshots)\n";
}

std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args, std::string& error) {
    DesktopOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, so that the loop does not read it as an option; call it at
        // most once per option. It gives null when the option is the last argument.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data") {
            const std::string* v = value();
            if (!v || v->empty()) {
                error = "--data needs a directory";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (arg == "--window") {
            const std::string* v = value();
            // "720x1280" splits at index 3 into "720" and "1280". A missing value also yields
            // npos, so `v` is not dereferenced when null. With a second x, as in "720x1280x2", the
            // height part "1280x2" is rejected by parseSide.
            const std::size_t x = v ? v->find('x') : std::string::npos;
            if (x == std::string::npos || !parseSide(std::string_view(*v).substr(0, x), options.width) ||
                !parseSide(std::string_view(*v).substr(x + 1), options.height)) {
                error = "--window needs WIDTHxHEIGHT in points, each from 100 to 16384";
                return std::nullopt;
            }
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else if (arg == "--renderer") {
            const std::string* v = value();
            if (v && *v == "auto") {
                options.renderer = DesktopOptions::Renderer::Auto;
            } else if (v && *v == "software") {
                options.renderer = DesktopOptions::Renderer::Software;
            } else if (v && *v == "window") {
                options.renderer = DesktopOptions::Renderer::Window;
            } else {
                error = "--renderer needs auto, software or window";
                return std::nullopt;
            }
        } else if (arg == "--screenshots") {
            const std::string* v = value();
            if (!v || v->empty()) {
                error = "--screenshots needs a folder";
                return std::nullopt;
            }
            options.screenshots = *v;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Only a run without --data looks at the environment, so an explicit directory works even when
    // HOME and XDG_DATA_HOME are unset.
    if (options.dataDir.empty()) options.dataDir = defaultDataDirectory();
    if (options.dataDir.empty()) {
        error = "no data directory: set HOME or XDG_DATA_HOME, or give --data DIR";
        return std::nullopt;
    }
    // This has to follow the data directory's default, from which it is built: with
    // /home/u/.local/share/quillo the screenshots go to /home/u/.local/share/quillo/screenshots.
    if (options.screenshots.empty()) options.screenshots = options.dataDir / "screenshots";
    return options;
}

}  // namespace quillo::desktop
