/*
 * Collects what the asset sources declare: two separate lists of registration functions, and a
 * Registry that stores outputs in call order without checking them.
 */
#include "Registry.h"

namespace qab {

// The list is built on the first call, so a static Registrar in another source file can use it
// during static initialisation, whichever runs first.
std::vector<void (*)(Registry&)>& registrations() {
    static std::vector<void (*)(Registry&)> list;
    return list;
}

std::vector<void (*)(Registry&)>& fixtureRegistrations() {
    static std::vector<void (*)(Registry&)> list;
    return list;
}

void Registry::picture(std::string dir, std::string name, int width, int height, DrawFn draw) {
    pictures.push_back({std::move(dir), std::move(name), width, height, std::move(draw)});
}

void Registry::atlas(std::string dir, std::string plistName, std::vector<FrameDef> frames) {
    // Same folder and plist name means the same atlas, so frames are appended.
    for (Atlas& existing : atlases) {
        if (existing.dir == dir && existing.plist == plistName) {
            for (FrameDef& f : frames) existing.frames.push_back(std::move(f));
            return;
        }
    }
    atlases.push_back({std::move(dir), std::move(plistName), std::move(frames)});
}

void Registry::sound(std::string dir, std::string name, SynthFn synth) {
    sounds.push_back({std::move(dir), std::move(name), std::move(synth)});
}

void Registry::text(std::string dir, std::string name, std::string content) {
    texts.push_back({std::move(dir), std::move(name), std::move(content)});
}

}  // namespace qab
