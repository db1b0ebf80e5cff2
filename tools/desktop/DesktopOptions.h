#pragma once

// The desktop game's command line:
//
//   quillo [--data DIR] [--window WxH] [--no-vsync] [--renderer auto|software|window]
//          [--screenshots DIR]
//
//   --data DIR        the data directory (the saved game); default $XDG_DATA_HOME/quillo, else
//                     ~/.local/share/quillo
//   --window WxH      the window's size in screen points; default: portrait, fitting the screen
//   --no-vsync        no vertical sync (frames are paced by sleeping)
//   --renderer R      who draws the picture: "window" the window's renderer (OpenGL), "software"
//                     SDL's software renderer in memory, showing only the changed rectangles;
//                     "auto" (the default) takes the window's renderer unless its OpenGL itself
//                     draws with the processor (Mesa's llvmpipe) or there is none
//   --screenshots DIR the folder F12 writes numbered screenshots into, quillo-0001.png and on
//                     (default DATA/screenshots)

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillo::desktop {

struct DesktopOptions {
    std::filesystem::path dataDir;
    int width = 0;
    int height = 0;
    bool vsync = true;
    enum class Renderer { Auto, Software, Window };
    Renderer renderer = Renderer::Auto;
    std::filesystem::path screenshots;
    bool help = false;
};

// The default data directory from the environment ($XDG_DATA_HOME, else $HOME); empty when there is
// neither.
std::filesystem::path defaultDataDirectory();

// The options, or nothing with `error` set.
std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args, std::string& error);

const char* desktopUsage();

}  // namespace quillo::desktop
