#pragma once

// What the asset sources declare and the builder produces. Each source file under assets/art/
// registers its outputs with a static `Registrar`; the builder then draws, packs, synthesises and
// writes them all, and lists every file it wrote in manifest.txt.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace qab {

// Draws into a cleared (transparent) canvas of width x height pixels, y down.
using DrawFn = std::function<void(cairo_t* cr, double width, double height)>;
// Mono samples in [-1, 1] at kSampleRate.
using SynthFn = std::function<std::vector<float>()>;

inline constexpr int kSampleRate = 22050;

struct FrameDef {
    std::string name;  // the frame name the game asks for, e.g. "Pet2_Button_Sound1.png"
    int width = 0;
    int height = 0;
    DrawFn draw;
};

class Registry {
public:
    // A single picture; ".jpg" names are written as JPEG (opaque), anything else as PNG.
    void picture(std::string dir, std::string name, int width, int height, DrawFn draw);
    // An atlas: the frames are trimmed of transparent borders, packed (tall frames turned a quarter
    // clockwise), and written as <name>.png with the ".plist" of the common atlas format. Calls for
    // the same atlas from several sources add to it (a later screen adds its frames to a room's).
    void atlas(std::string dir, std::string plistName, std::vector<FrameDef> frames);
    // A sound: ".mp3" names are encoded as MPEG audio (the game asks for ".mp3" names), others
    // written as RIFF WAVE.
    void sound(std::string dir, std::string name, SynthFn synth);
    void text(std::string dir, std::string name, std::string content);

    struct Picture {
        std::string dir, name;
        int width, height;
        DrawFn draw;
    };
    struct Atlas {
        std::string dir, plist;
        std::vector<FrameDef> frames;
    };
    struct Sound {
        std::string dir, name;
        SynthFn synth;
    };
    struct Text {
        std::string dir, name, content;
    };
    std::vector<Picture> pictures;
    std::vector<Atlas> atlases;
    std::vector<Sound> sounds;
    std::vector<Text> texts;
};

// Every source's registrations, in static-initialisation order (the builder sorts outputs by path,
// so the order does not matter).
std::vector<void (*)(Registry&)>& registrations();

struct Registrar {
    explicit Registrar(void (*fn)(Registry&)) { registrations().push_back(fn); }
};

// Test fixtures: pictures, atlases and sounds with known content that the tests read back. They
// are built into a folder of their own beside the game's assets, never into what ships.
std::vector<void (*)(Registry&)>& fixtureRegistrations();

struct FixtureRegistrar {
    explicit FixtureRegistrar(void (*fn)(Registry&)) { fixtureRegistrations().push_back(fn); }
};

}  // namespace qab
