// ".gaf" files as JSON (docs/gaf-format.md). The JSON library runs in its non-throwing mode and
// every value is type- and range-checked before it is read, so a broken file gives one message
// that names the place and the problem, never an exception or a half-built animation.

#include <cmath>
#include <limits>

#include "core/JsonChecks.h"
#include "engine/anim/GAFData.h"

namespace qe {
namespace {

using json_detail::Json;

// Bounds well past any real animation; they stop a hostile file from asking for absurd memory or
// from overflowing later arithmetic.
constexpr long long kMaxFrames = 100000;
// Checked against the list's size before any element is read.
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSequences = 1024;
// The limits on objects and frames alone would let through 4096 * 100000, about 410 million keys;
// this one caps the sum over all objects of a file.
constexpr std::size_t kMaxKeysInFile = 1000000;
constexpr double kMaxCoordinate = 1.0e7;
// Also bounds both numbers of an object's anchor.
constexpr double kMaxScale = 1.0e4;
constexpr double kMaxAngle = 1.0e6;
// Above zero because GAFObject::update takes 1 / fps as its frame period: 0.01 fps gives 100 s a
// frame, 1000 fps gives 1 ms.
constexpr double kMinFps = 0.01;
constexpr double kMaxFps = 1000.0;

// Reads one document into GAFAnimationData. Each member returns false at the first problem, and
// callers pass that straight up, so `error` describes the place where reading stopped.
class Parser : public json_detail::CheckedReader {
public:
    // Optional members keep `out` as it is when absent.
    bool optFloat(const Json& object, const std::string& where, const char* key, double lo, double hi, float& out) {
        // Absent is success and leaves `out` alone. The header relies on this for its default
        // rate, and key() for values carried over from the key before.
        auto it = object.find(key);
        if (it == object.end()) return true;
        double v = 0;
        if (!number(*it, where, key, lo, hi, v)) return false;
        out = static_cast<float>(v);
        return true;
    }

    bool optString(const Json& object, const std::string& where, const char* key, std::string& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return fail(where, quoted(key) + " must be a text");
        out = it->get<std::string>();
        return true;
    }

    bool optBool(const Json& object, const std::string& where, const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return fail(where, quoted(key) + " must be true or false");
        out = it->get<bool>();
        return true;
    }

    // Must run before sequences() and objects(), since both check their frame numbers against the
    // frameCount read here.
    bool header(const Json& root, GAFHeader& out) {
        long long version = 0;
        auto v = root.find("version");
        if (v == root.end()) return fail("file", "\"version\" is missing");
        // The range 1 to 1 accepts version 1 and nothing else.
        if (!integer(*v, "file", "version", 1, 1, version)) return fail("file", "unsupported \"version\"");

        auto fc = root.find("frameCount");
        if (fc == root.end()) return fail("file", "\"frameCount\" is missing");
        long long frames = 0;
        // At least one frame is required, so the last frame index, frameCount - 1, is never
        // negative and GAFObject always has a frame 0 to show.
        if (!integer(*fc, "file", "frameCount", 1, kMaxFrames, frames)) return false;
        out.frameCount = static_cast<int>(frames);

        if (!optFloat(root, "file", "fps", kMinFps, kMaxFps, out.fps)) return false;

        auto fr = root.find("frameRect");
        if (fr == root.end()) return fail("file", "\"frameRect\" is missing");
        if (!fr->is_object()) return fail("frameRect", "must be an object");
        static constexpr const char* kRectKeys[4] = {"x", "y", "width", "height"};
        double values[4] = {};
        for (int i = 0; i < 4; ++i) {
            auto it = fr->find(kRectKeys[i]);
            if (it == fr->end()) return fail("frameRect", quoted(kRectKeys[i]) + " is missing");
            // Entries 0 and 1 are x and y and may be negative; entries 2 and 3 are width and
            // height and start at zero.
            const double lo = i < 2 ? -kMaxCoordinate : 0.0;
            if (!number(*it, "frameRect", kRectKeys[i], lo, kMaxCoordinate, values[i])) return false;
        }
        out.frameRect = Rect{static_cast<float>(values[0]), static_cast<float>(values[1]),
                             static_cast<float>(values[2]), static_cast<float>(values[3])};
        return true;
    }

    // A file without the list is valid and simply has no named ranges. Frame numbers are
    // zero-based and both ends belong to the sequence.
    bool sequences(const Json& root, int frameCount, std::vector<GAFSequence>& out) {
        auto it = root.find("sequences");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("sequences", "must be a list");
        if (it->size() > kMaxSequences) return fail("sequences", "too many");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            const std::string where = "sequences[" + std::to_string(i) + "]";
            if (!s.is_object()) return fail(where, "must be an object");
            GAFSequence seq;
            auto name = s.find("name");
            if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
                return fail(where, "\"name\" must be a non-empty text");
            seq.name = name->get<std::string>();
            long long start = 0, end = 0;
            auto a = s.find("start");
            auto b = s.find("end");
            if (a == s.end() || b == s.end()) return fail(where, "\"start\" and \"end\" are required");
            if (!integer(*a, where, "start", 0, frameCount - 1, start)) return false;
            // The lower limit is the start just read, so a range is never reversed. With 10 frames
            // and start 3, end may be 3 to 9; 3 gives a sequence of one frame.
            if (!integer(*b, where, "end", start, frameCount - 1, end)) return false;
            seq.startFrame = static_cast<int>(start);
            seq.endFrame = static_cast<int>(end);
            // Names must be unique because findSequence returns the first match, which would leave
            // a second one unreachable. The pairwise scan stays small: at most 1024 * 1023 / 2,
            // about 524000 comparisons.
            for (const GAFSequence& other : out)
                if (other.name == seq.name) return fail(where, "sequence \"" + seq.name + "\" is defined twice");
            out.push_back(std::move(seq));
        }
        return true;
    }

    // `inOut` arrives holding the previous key's state and leaves holding this one's; members the
    // key omits keep their old values. After a failure it may be half updated, so the caller must
    // drop it.
    bool key(const Json& k, const std::string& where, int frameCount, int previousFrame, GAFKey& inOut) {
        if (!k.is_object()) return fail(where, "must be an object");
        auto f = k.find("frame");
        if (f == k.end()) return fail(where, "\"frame\" is missing");
        long long frame = 0;
        if (!integer(*f, where, "frame", 0, frameCount - 1, frame)) return false;
        // Strictly increasing frames let GAFObject find a key by binary search, and keep the
        // distance between neighbouring keys, by which it divides when tweening, above zero.
        if (frame <= previousFrame) return fail(where, "frames must increase from key to key");
        inOut.frame = static_cast<int>(frame);

        if (!optFloat(k, where, "x", -kMaxCoordinate, kMaxCoordinate, inOut.position.x)) return false;
        if (!optFloat(k, where, "y", -kMaxCoordinate, kMaxCoordinate, inOut.position.y)) return false;
        float both = 0.0f;
        // The common scale is applied before the single axes so that these can override it:
        // "scale" 2 with "scaleY" 3 gives (2, 3), and "scaleX" alone leaves y as it was in the
        // previous key.
        bool hasBoth = k.contains("scale");
        if (hasBoth) {
            if (!optFloat(k, where, "scale", -kMaxScale, kMaxScale, both)) return false;
            inOut.scale = {both, both};
        }
        if (!optFloat(k, where, "scaleX", -kMaxScale, kMaxScale, inOut.scale.x)) return false;
        if (!optFloat(k, where, "scaleY", -kMaxScale, kMaxScale, inOut.scale.y)) return false;
        if (!optFloat(k, where, "rotation", -kMaxAngle, kMaxAngle, inOut.rotation)) return false;
        if (!optFloat(k, where, "skewX", -kMaxAngle, kMaxAngle, inOut.skewX)) return false;
        if (!optFloat(k, where, "skewY", -kMaxAngle, kMaxAngle, inOut.skewY)) return false;
        if (auto o = k.find("opacity"); o != k.end()) {
            long long opacity = 0;
            if (!integer(*o, where, "opacity", 0, 255, opacity)) return false;
            inOut.opacity = static_cast<std::uint8_t>(opacity);
        }
        if (!optBool(k, where, "visible", inOut.visible)) return false;
        // A tween is a property of one key only: it does not carry over to the next.
        inOut.tween = false;
        return optBool(k, where, "tween", inOut.tween);
    }

    // A missing list gives an animation without pictures. List order is kept, as GAFObject pairs
    // its sprites with these entries by index.
    bool objects(const Json& root, int frameCount, std::vector<GAFTimelineObject>& out) {
        auto it = root.find("objects");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("objects", "must be a list");
        if (it->size() > kMaxObjects) return fail("objects", "too many");
        std::size_t keysInFile = 0;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& o = (*it)[i];
            const std::string where = "objects[" + std::to_string(i) + "]";
            if (!o.is_object()) return fail(where, "must be an object");
            GAFTimelineObject object;
            if (!optString(o, where, "name", object.name)) return false;
            if (!optString(o, where, "picture", object.picture)) return false;
            if (auto a = o.find("anchor"); a != o.end()) {
                if (!a->is_array() || a->size() != 2) return fail(where, "\"anchor\" must be a pair of numbers");
                double ax = 0, ay = 0;
                if (!number((*a)[0], where, "anchor", -kMaxScale, kMaxScale, ax)) return false;
                if (!number((*a)[1], where, "anchor", -kMaxScale, kMaxScale, ay)) return false;
                object.anchor = {static_cast<float>(ax), static_cast<float>(ay)};
            }
            if (auto z = o.find("z"); z != o.end()) {
                long long zOrder = 0;
                if (!integer(*z, where, "z", -1000000, 1000000, zOrder)) return false;
                object.zOrder = static_cast<int>(zOrder);
            }
            auto keys = o.find("keys");
            if (keys == o.end()) return fail(where, "\"keys\" is missing");
            if (!keys->is_array()) return fail(where, "\"keys\" must be a list");
            keysInFile += keys->size();
            // Frames strictly increase within 0 to frameCount - 1, so a longer list could not be
            // valid. Checking here refuses it before memory is reserved for it.
            if (keys->size() > static_cast<std::size_t>(frameCount) || keysInFile > kMaxKeysInFile)
                return fail(where, "too many keys");
            // Declared per object, so nothing carries over from one object to the next. Within an
            // object, a key at frame 0 with x 5 followed by one at frame 10 with only y 3 leaves x
            // at 5 in the second.
            GAFKey state;
            // One below the first valid frame, so a first key at frame 0 passes the increase
            // check.
            int previous = -1;
            object.keys.reserve(keys->size());
            for (std::size_t k = 0; k < keys->size(); ++k) {
                if (!key((*keys)[k], where + ".keys[" + std::to_string(k) + "]", frameCount, previous, state))
                    return false;
                previous = state.frame;
                // Stores a full copy, so each stored key is complete and can be shown without
                // looking back at earlier ones. An empty list is accepted; that object then stays
                // hidden on every frame.
                object.keys.push_back(state);
            }
            out.push_back(std::move(object));
        }
        return true;
    }
};

}  // namespace

// The result points into `sequences` and is valid only while this data lives and the list is
// unchanged. Null means no such name.
const GAFSequence* GAFAnimationData::findSequence(std::string_view name) const {
    for (const GAFSequence& s : sequences)
        if (s.name == name) return &s;
    return nullptr;
}

// Every failure gets the file name attached on its way out.
GAFParseResult parseGAFText(std::string_view text, std::string_view file) {
    const Result<Json> root = json_detail::parseJson(text);
    if (!root) return GAFParseResult(root.error()).inFile(file);
    if (!root->is_object()) return GAFParseResult::failure({}, "the file must hold one JSON object").inFile(file);
    Parser parser;
    auto data = std::make_shared<GAFAnimationData>();
    // The order matters: `||` stops at the first failure, and the later two calls need the frame
    // count from the header.
    if (!parser.header(*root, data->header) || !parser.sequences(*root, data->header.frameCount, data->sequences) ||
        !parser.objects(*root, data->header.frameCount, data->objects))
        return GAFParseResult(parser.error).inFile(file);
    // Reached only when all parts were read, and handed out as const so that users of one asset
    // share data that none of them changes through this pointer.
    return std::shared_ptr<const GAFAnimationData>(std::move(data));
}

}  // namespace qe
