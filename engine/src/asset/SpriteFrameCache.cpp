/*
 * Keeps sprite frames by name, filled from plist atlases or one at a time. An atlas is resolved
 * and read, parsed into plain structs, paired with its picture through TextureCache, and checked
 * against that picture's size; only then are its frames registered, so a failed load changes
 * neither the frames nor the list of loaded atlases. That list is keyed by the atlas name exactly
 * as the caller gave it, and the same name marks which frames belong to the atlas when it is
 * removed. No lock is taken, so calls must not overlap between threads.
 */
#include "engine/asset/SpriteFrameCache.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/asset/Plist.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

// Resolves quietly: the cache logs misses itself, once, naming the atlas.
std::string resolveQuietly(std::string_view file) { return FileUtils::getInstance().findFullPath(file); }

// Plain result of parsing, holding no texture, so an atlas can be read and rejected before any
// SpriteFrame exists.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

struct ParsedAtlas {
    std::string textureFileName;  // from the metadata; may be empty
    std::vector<ParsedFrame> frames;
};

// Reads one frame entry in any of the four layouts exporters write (0: separate numbers; 1 and 2:
// "frame"/"offset"/"sourceSize" strings, 2 adding "rotated"; 3: "textureRect"/"spriteOffset"/
// "spriteSourceSize"/"textureRotated" and aliases). Null with `error` set when malformed.
std::optional<ParsedFrame> parseFrame(const std::string& name, const PlistValue& entry, int format, ParseError& error) {
    // Places the error by frame name, since the parsed tree no longer knows line numbers.
    auto fail = [&](std::string message) {
        error.position = "frame \"" + name + "\"";
        error.message = std::move(message);
    };
    if (!entry.isDict()) {
        fail("not a dictionary");
        return std::nullopt;
    }
    ParsedFrame frame;
    frame.name = name;
    // Returns the value, or null after recording which key is missing.
    auto need = [&](const char* key) -> const PlistValue* {
        if (!entry.contains(key)) {
            fail(std::string("no \"") + key + "\"");
            return nullptr;
        }
        return &entry[key];
    };
    auto bad = [&](const char* key) { fail(std::string("bad \"") + key + "\" \"" + entry[key].asString() + "\""); };
    auto rectOf = [&](const char* key) -> std::optional<Rect> {
        const PlistValue* v = need(key);
        if (!v) return std::nullopt;
        auto r = parsePlistRect(v->asString());
        if (!r) bad(key);
        return r;
    };
    // An absent key gives a zero offset, while a present but unreadable one is an error. sizeOf
    // makes the same distinction with its fallback.
    auto pointOf = [&](const char* key) -> std::optional<Vec2> {
        if (!entry.contains(key)) return Vec2{};  // offsets are optional; untrimmed frames omit them
        auto p = parsePlistPoint(entry[key].asString());
        if (!p) bad(key);
        return p;
    };
    auto sizeOf = [&](const char* key, Size fallback) -> std::optional<Size> {
        if (!entry.contains(key)) return fallback;
        auto s = parsePlistSize(entry[key].asString());
        if (!s) bad(key);
        return s;
    };

    switch (format) {
        case 0: {
            // The loop only makes sure that the four keys exist; whether the numbers make a usable
            // rectangle is tested after the switch.
            for (const char* key : {"x", "y", "width", "height"})
                if (!need(key)) return std::nullopt;
            frame.rect =
                Rect{static_cast<float>(entry["x"].asReal()), static_cast<float>(entry["y"].asReal()),
                     static_cast<float>(entry["width"].asReal()), static_cast<float>(entry["height"].asReal())};
            frame.offset =
                Vec2{static_cast<float>(entry["offsetX"].asReal()), static_cast<float>(entry["offsetY"].asReal())};
            // The sign of the original size is dropped here, so -64 counts as 64.
            frame.originalSize = Size{std::fabs(static_cast<float>(entry["originalWidth"].asReal())),
                                      std::fabs(static_cast<float>(entry["originalHeight"].asReal()))};
            break;
        }
        case 1:
        case 2: {
            auto rect = rectOf("frame");
            if (!rect) return std::nullopt;
            auto offset = pointOf("offset");
            if (!offset) return std::nullopt;
            // Without a source size the frame counts as untrimmed, and its original size is that
            // of the rectangle.
            auto source = sizeOf("sourceSize", rect->size);
            if (!source) return std::nullopt;
            frame.rect = *rect;
            frame.offset = *offset;
            frame.originalSize = *source;
            // The flag is honoured in format 2 only; in format 1 a "rotated" key has no effect.
            frame.rotated = format == 2 && entry["rotated"].asBool();
            break;
        }
        case 3: {
            auto rect = rectOf("textureRect");
            if (!rect) return std::nullopt;
            auto offset = pointOf("spriteOffset");
            if (!offset) return std::nullopt;
            auto source = sizeOf("spriteSourceSize", rect->size);
            if (!source) return std::nullopt;
            frame.rect = *rect;
            frame.offset = *offset;
            frame.originalSize = *source;
            frame.rotated = entry["textureRotated"].asBool();
            // Aliases that are not strings or are empty are passed over without failing the frame.
            for (const PlistValue& alias : entry["aliases"].asArray())
                if (alias.isString() && !alias.asString().empty()) frame.aliases.push_back(alias.asString());
            break;
        }
        // parseAtlas has already refused formats outside 0 to 3; this keeps the switch complete
        // should the two checks drift apart.
        default:
            fail("unsupported format " + std::to_string(format));
            return std::nullopt;
    }

    const Rect& r = frame.rect;
    const auto finite = [](float v) { return std::isfinite(v); };
    // The numbers were finite as doubles, but a value such as 1e300 does not fit a float, so the
    // test is made after the narrowing. It also has to precede the comparisons below, which NaN
    // would slip through.
    if (!finite(r.origin.x) || !finite(r.origin.y) || !finite(r.size.width) || !finite(r.size.height) ||
        !finite(frame.offset.x) || !finite(frame.offset.y) || !finite(frame.originalSize.width) ||
        !finite(frame.originalSize.height)) {
        fail("a non-finite number");
        return std::nullopt;
    }
    if (r.origin.x < 0 || r.origin.y < 0 || r.size.width <= 0 || r.size.height <= 0) {
        fail("an empty or negative rectangle");
        return std::nullopt;
    }
    // An original size that is missing or zero in either direction is replaced as a whole by the
    // rectangle's size.
    if (frame.originalSize.width <= 0 || frame.originalSize.height <= 0) frame.originalSize = r.size;
    return frame;
}

// One malformed frame fails the whole atlas, so callers never get a partial list. Errors carry the
// file label for the log line.
Result<ParsedAtlas> parseAtlas(std::string_view text, std::string_view file) {
    using Parsed = Result<ParsedAtlas>;
    PlistResult parsed = parsePlist(text, file);
    if (!parsed) return parsed.error();
    const PlistValue& root = *parsed;
    if (!root.isDict()) return Parsed::failure({}, "the top level is not a dictionary").inFile(file);
    if (!root["frames"].isDict()) return Parsed::failure({}, "no \"frames\" dictionary").inFile(file);
    const PlistValue& meta = root["metadata"];
    ParsedAtlas atlas;
    // An atlas without metadata or without a format number is read as format 0.
    const std::int64_t format = meta["format"].asInteger(0);
    // Checked on the 64-bit value, before the cast to int below could change it.
    if (format < 0 || format > 3)
        return Parsed::failure("metadata", "unsupported format " + std::to_string(format)).inFile(file);
    atlas.textureFileName = meta["realTextureFileName"].asString();
    if (atlas.textureFileName.empty()) atlas.textureFileName = meta["textureFileName"].asString();
    for (const auto& [name, entry] : root["frames"].asDict()) {
        if (name.empty()) return Parsed::failure("frames", "a frame has an empty name").inFile(file);
        ParseError error;
        auto frame = parseFrame(name, entry, static_cast<int>(format), error);
        if (!frame) return Parsed(std::move(error)).inFile(file);
        atlas.frames.push_back(std::move(*frame));
    }
    return atlas;
}

// Checks that every frame lies inside the picture (a rotated frame occupies height x width).
bool framesFit(const ParsedAtlas& atlas, const Texture2D& texture, std::string& error) {
    const float w = static_cast<float>(texture.getPixelsWide());
    const float h = static_cast<float>(texture.getPixelsHigh());
    for (const ParsedFrame& f : atlas.frames) {
        // A rotated frame with a 30x10 rectangle covers 10 pixels across and 30 down. At x = 95 in
        // a picture 100 wide it reaches 105, beyond the limit of 100.5, and is refused; the half
        // pixel allows for rounding in the numbers.
        const float fw = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float fh = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + fw > w + 0.5f || f.rect.origin.y + fh > h + 0.5f) {
            error = "frame \"" + f.name + "\" lies outside the " + std::to_string(texture.getPixelsWide()) + "x" +
                    std::to_string(texture.getPixelsHigh()) + " picture";
            return false;
        }
    }
    return true;
}

}  // namespace

struct SpriteFrameCache::Impl {
    struct Entry {
        RefPtr<SpriteFrame> frame;
        // The atlas (by name as given) that added it; empty for frames added one by one. Removing an
        // atlas removes only what it still owns: a later atlas may have replaced a frame of the same
        // name.
        std::string owner;
    };
    std::map<std::string, Entry, std::less<>> frames;
    // Atlas names as the callers gave them, not resolved paths, so two spellings of one file count
    // as two atlases.
    std::set<std::string, std::less<>> loadedFiles;

    bool load(std::string_view plist, Texture2D* texture) {
        const std::string name(plist);
        // A loaded atlas is not read again, and the texture passed with the repeated call is
        // ignored.
        if (loadedFiles.contains(name)) return true;
        const std::string path = resolveQuietly(plist);
        if (path.empty()) {
            logWarning("sprite frames: atlas \"%s\" not found", name.c_str());
            return false;
        }
        std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(path);
        if (!text) {
            logWarning("sprite frames: atlas \"%s\" cannot be read", path.c_str());
            return false;
        }
        return addFromText(*text, name, path, texture);
    }

    // `name` is the atlas as the game names it (the key for removal), `path` the file it came from
    // (for log lines and to find the picture beside it; empty for text from elsewhere).
    bool addFromText(std::string_view text, const std::string& name, const std::string& path, Texture2D* texture) {
        const std::string& label = path.empty() ? name : path;
        Result<ParsedAtlas> atlas = parseAtlas(text, label);
        if (!atlas) {
            logError("sprite frames: malformed atlas \"%s\": %s; skipped", label.c_str(),
                     atlas.error().describe().c_str());
            return false;
        }
        // The text has been parsed by now, so a malformed atlas does not cost a picture decode.
        if (!texture) {
            if (path.empty()) {
                logWarning("sprite frames: atlas \"%s\" has no picture", label.c_str());
                return false;
            }
            // The picture sits beside the atlas under the metadata's name; failing that, it is
            // looked up through the search paths, and last the atlas's own name with ".png".
            std::vector<std::string> candidates;
            // For "ui/hero.plist" with metadata naming "sheet.png" the order is "ui/sheet.png",
            // "sheet.png", "ui/hero.png", and the first that resolves is taken.
            const fs::path dir = fs::path(path).parent_path();
            if (!atlas->textureFileName.empty()) {
                candidates.push_back((dir / atlas->textureFileName).string());
                candidates.push_back(atlas->textureFileName);
            }
            candidates.push_back(fs::path(path).replace_extension(".png").string());
            std::string picture;
            for (const std::string& candidate : candidates) {
                picture = resolveQuietly(candidate);
                if (!picture.empty()) break;
            }
            if (picture.empty()) {
                logWarning("sprite frames: picture of atlas \"%s\" not found", label.c_str());
                return false;
            }
            texture = TextureCache::getInstance().addImage(picture);
            if (!texture) return false;  // the texture cache has said why
        }
        // Must come before the first insertion below, so that an atlas which does not fit leaves
        // the cache as it was. A picture loaded above stays in the texture cache all the same.
        if (std::string error; !framesFit(*atlas, *texture, error)) {
            logError("sprite frames: malformed atlas \"%s\": %s; skipped", label.c_str(), error.c_str());
            return false;
        }

        loadedFiles.insert(name);
        for (ParsedFrame& f : atlas->frames) {
            SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
            // The latest atlas wins a shared name and becomes its owner, so removing the earlier
            // atlas leaves the frame in place.
            frames.insert_or_assign(f.name, Entry{RefPtr<SpriteFrame>(frame), name});
            // Aliases refer to the same SpriteFrame object as the main name, so a change made
            // through one name shows under the others.
            for (std::string& alias : f.aliases)
                frames.insert_or_assign(std::move(alias), Entry{RefPtr<SpriteFrame>(frame), name});
        }
        return true;
    }
};

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Created on first use and not deleted, so the frames and textures it holds are not released
    // during static destruction.
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

SpriteFrameCache::SpriteFrameCache() : impl_(new Impl) {}

SpriteFrameCache::~SpriteFrameCache() { delete impl_; }

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) { return impl_->load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist, Texture2D* texture) {
    return impl_->load(plist, texture);
}

// The name takes the place of a file name: it is the key for the loaded check and for removal.
// With no path to search beside, a texture has to be supplied, or the load fails.
bool SpriteFrameCache::addSpriteFramesWithText(std::string_view plistText, std::string_view name, Texture2D* texture) {
    const std::string key(name);
    if (impl_->loadedFiles.contains(key)) return true;
    return impl_->addFromText(plistText, key, {}, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const {
    return impl_->loadedFiles.contains(plist);
}

// Replaces a frame of the same name. The empty owner keeps it in place when a named atlas is
// removed; a null frame or an empty name is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string name) {
    if (!frame || name.empty()) return;
    impl_->frames.insert_or_assign(std::move(name), Impl::Entry{RefPtr<SpriteFrame>(frame), {}});
}

// The pointer is borrowed from the cache, so a caller that keeps it past a removal needs its own
// reference. Null means that the name is unknown.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = impl_->frames.find(name);
    return it == impl_->frames.end() ? nullptr : it->second.frame.get();
}

// Needs the same name that was used to load. Frames still referenced elsewhere live on outside the
// cache, and the atlas can then be loaded afresh.
void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    auto it = impl_->loadedFiles.find(plist);
    if (it == impl_->loadedFiles.end()) return;
    // The comparison reads the name through the iterator, so the entry in loadedFiles has to be
    // erased after this.
    std::erase_if(impl_->frames, [&](const auto& entry) { return entry.second.owner == *it; });
    impl_->loadedFiles.erase(it);
}

// Drops this one name only. Aliases keep their entries, and the atlas still counts as loaded, so
// loading it again does not bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    auto it = impl_->frames.find(name);
    if (it != impl_->frames.end()) impl_->frames.erase(it);
}

// Both containers are cleared together; with the names left behind, later loads would return true
// without adding any frames.
void SpriteFrameCache::removeSpriteFrames() {
    impl_->frames.clear();
    impl_->loadedFiles.clear();
}

// Counts names, so a frame with two aliases adds three.
std::size_t SpriteFrameCache::frameCount() const { return impl_->frames.size(); }

}  // namespace qe
