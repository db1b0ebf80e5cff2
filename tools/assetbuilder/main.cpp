// The asset builder: draws, packs, synthesises, encodes and copies every asset of the game into
// the sixteen search directories under one output folder, and lists what it wrote in manifest.txt.
// The test fixtures go to a second folder with the same directories, which also holds the
// synthesised samples of every sound (pcm/...wav) and sounds.txt, a line per sound: its path, the
// number of samples, the encoder's delay and padding.
//
//   quillo-assetbuilder --sources <repo>/assets --fonts <dir of fonts-dejavu-core>
//                       --font-licence <its copyright file> --out <build>/assets
//                       --fixtures <build>/test-fixtures
//
// The output folders are rebuilt from scratch on every run, so a renamed or removed asset never
// lingers. Each must be empty, absent, or an earlier output (it carries a marker file).

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Registry.h"
#include "Writers.h"
#include "assets/SearchPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".quillo-assets";

struct Options {
    fs::path sources, fonts, fontLicence, out, fixtures;
};

Options parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--sources")
            o.sources = argv[i + 1];
        else if (key == "--fonts")
            o.fonts = argv[i + 1];
        else if (key == "--font-licence")
            o.fontLicence = argv[i + 1];
        else if (key == "--out")
            o.out = argv[i + 1];
        else if (key == "--fixtures")
            o.fixtures = argv[i + 1];
        else
            throw std::runtime_error("unknown option " + key);
    }
    if (o.sources.empty() || o.fonts.empty() || o.out.empty() || o.fixtures.empty())
        throw std::runtime_error(
            "usage: quillo-assetbuilder --sources DIR --fonts DIR --font-licence FILE --out DIR --fixtures DIR");
    if (fs::weakly_canonical(o.out) == fs::weakly_canonical(o.fixtures))
        throw std::runtime_error("--out and --fixtures must be different folders");
    return o;
}

void prepareOutput(const fs::path& out) {
    if (fs::exists(out)) {
        const bool empty = fs::is_directory(out) && fs::directory_iterator(out) == fs::directory_iterator();
        if (!empty && !fs::exists(out / kMarker))
            throw std::runtime_error(out.string() + " exists and is not an asset output; refusing to clear it");
        fs::remove_all(out);
    }
    fs::create_directories(out);
    std::ofstream(out / kMarker) << "built by quillo-assetbuilder; cleared on every build\n";
    for (std::string_view dir : quillo::assets::kSearchDirectories) fs::create_directories(out / std::string(dir));
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// "Font/UTM Cookies.ttf = DejaVuSans-Bold.ttf" lines: the game's font names and the Debian font
// each is a copy of.
std::vector<std::string> copyFonts(const Options& o) {
    std::vector<std::string> written;
    std::ifstream in(o.sources / "fonts.txt");
    if (!in) throw std::runtime_error("no fonts.txt in " + o.sources.string());
    std::string lineText;
    int number = 0;
    while (std::getline(in, lineText)) {
        ++number;
        lineText = trimmed(lineText);
        if (lineText.empty() || lineText[0] == '#') continue;
        const auto eq = lineText.find('=');
        if (eq == std::string::npos) throw std::runtime_error("fonts.txt:" + std::to_string(number) + ": no '='");
        const std::string target = trimmed(lineText.substr(0, eq));
        const std::string source = trimmed(lineText.substr(eq + 1));
        const fs::path from = o.fonts / source;
        if (!fs::is_regular_file(from))
            throw std::runtime_error("fonts.txt:" + std::to_string(number) + ": " + from.string() + " not found");
        fs::create_directories((o.out / target).parent_path());
        fs::copy_file(from, o.out / target, fs::copy_options::overwrite_existing);
        written.push_back(target);
    }
    if (!o.fontLicence.empty() && !written.empty()) {
        const fs::path dir = fs::path(written.front()).parent_path();
        fs::copy_file(o.fontLicence, o.out / dir / "DejaVu-LICENSE.txt", fs::copy_options::overwrite_existing);
        written.push_back((dir / "DejaVu-LICENSE.txt").generic_string());
    }
    return written;
}

// assets/files/<search directory>/... are committed as they are (layout texts and the like).
std::vector<std::string> copyFiles(const Options& o) {
    std::vector<std::string> written;
    const fs::path base = o.sources / "files";
    if (!fs::is_directory(base)) return written;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), base);
        fs::create_directories((o.out / rel).parent_path());
        fs::copy_file(entry.path(), o.out / rel, fs::copy_options::overwrite_existing);
        written.push_back(rel.generic_string());
    }
    return written;
}

bool underSearchDirectory(const std::string& path) {
    for (std::string_view dir : quillo::assets::kSearchDirectories) {
        const std::string prefix = std::string(dir) + "/";
        if (path.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Writes every output of `registry` below `root` (the sounds' reference samples below
// `referenceRoot`) and returns the paths written, sorted; each must lie in a search directory.
std::vector<std::string> writeAll(const qab::Registry& registry, const fs::path& root, const fs::path& referenceRoot,
                                  std::vector<qab::SoundFacts>& sounds) {
    std::vector<std::string> written;
    auto add = [&](std::vector<std::string> paths) { written.insert(written.end(), paths.begin(), paths.end()); };
    for (const auto& p : registry.pictures) add(qab::writePicture(root, p));
    for (const auto& a : registry.atlases) add(qab::writeAtlas(root, a));
    for (const auto& s : registry.sounds) {
        sounds.push_back(qab::writeSound(root, s, referenceRoot));
        written.push_back(sounds.back().path);
    }
    for (const auto& t : registry.texts) add(qab::writeText(root, t));
    return written;
}

void checkAndList(std::vector<std::string>& written, const fs::path& root) {
    std::sort(written.begin(), written.end());
    std::set<std::string> seen;
    for (const std::string& path : written) {
        if (!seen.insert(path).second) throw std::runtime_error(path + " is produced twice");
        if (!underSearchDirectory(path)) throw std::runtime_error(path + " is outside every search directory");
    }
    std::ofstream manifest(root / "manifest.txt", std::ios::trunc);
    manifest << "# Every file of the built assets, relative to this folder; written by quillo-assetbuilder.\n";
    for (const std::string& path : written) manifest << path << "\n";
    if (!manifest) throw std::runtime_error("cannot write " + (root / "manifest.txt").string());
}

int run(const Options& o) {
    prepareOutput(o.out);
    prepareOutput(o.fixtures);
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);

    qab::Registry registry;
    for (auto fn : qab::registrations()) fn(registry);
    qab::Registry fixtures;
    for (auto fn : qab::fixtureRegistrations()) fn(fixtures);

    std::vector<qab::SoundFacts> sounds;
    std::vector<std::string> written = writeAll(registry, o.out, o.fixtures, sounds);
    const std::vector<std::string> fonts = copyFonts(o), files = copyFiles(o);
    written.insert(written.end(), fonts.begin(), fonts.end());
    written.insert(written.end(), files.begin(), files.end());
    std::vector<qab::SoundFacts> fixtureSounds;
    std::vector<std::string> fixtureFiles = writeAll(fixtures, o.fixtures, o.fixtures, fixtureSounds);
    checkAndList(written, o.out);
    checkAndList(fixtureFiles, o.fixtures);

    std::ofstream facts(o.fixtures / "sounds.txt", std::ios::trunc);
    facts << "# The game's sounds: path below the assets, samples synthesised (" << qab::kSampleRate
          << " Hz mono), encoder delay and padding\n# in samples (0 for RIFF WAVE), reference samples below this "
             "folder. Written by quillo-assetbuilder.\n";
    for (const qab::SoundFacts& s : sounds)
        facts << s.path << " " << s.samples << " " << s.delay << " " << s.padding << " " << s.reference << "\n";
    if (!facts) throw std::runtime_error("cannot write sounds.txt");

    std::printf("quillo-assetbuilder: %zu files in %s, %zu test fixtures in %s\n", written.size(), o.out.c_str(),
                fixtureFiles.size(), o.fixtures.c_str());
    IMG_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parseArgs(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillo-assetbuilder: %s\n", e.what());
        return 1;
    }
}
