/*
 * Turns registered pictures, atlases, sounds and texts into files below a root folder and returns
 * their paths relative to it. Pictures and atlas frames share one cairo rendering step; an atlas
 * is then trimmed, sorted, packed and copied pixel by pixel into a sheet, which a plist describes.
 * Sounds are synthesised, scaled to 16 bits and encoded, and the same samples are also written as
 * WAVE below a second root. Detected failures are thrown as exceptions, and no state is kept
 * between calls.
 */
#include "Writers.h"

#include <SDL.h>
#include <SDL_image.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace qab {
namespace fs = std::filesystem;
namespace {

// Pixels between packed frames, so that filtering at a frame's edge never picks up a neighbour.
constexpr int kPadding = 2;
// A frame this much taller than wide is packed turned a quarter clockwise.
constexpr double kTurnRatio = 2.0;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Draws on a new image surface, which cairo starts fully transparent, and gives its ownership to
// the caller. Cairo errors stick to the context, so one status check after `draw` covers surface
// creation and the drawing calls. The status has to be read before the context is destroyed.
Surface render(int width, int height, const DrawFn& draw, const std::string& what) {
    if (width <= 0 || height <= 0) throw std::runtime_error(what + ": empty size");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    draw(cr, width, height);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(what + ": drawing failed: " + cairo_status_to_string(status));
    // Pending drawing must reach the image memory before pixelRow reads it directly.
    cairo_surface_flush(surface.get());
    return surface;
}

// The stride is in bytes, so it is added before the cast to 32-bit pixels. A pixel holds alpha in
// its top byte, then red, green and blue, with the colours already multiplied by alpha. The
// pointer is valid only while the surface lives.
std::uint32_t* pixelRow(cairo_surface_t* s, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

// Folders that already exist are no error; a folder that cannot be created throws.
void ensureDir(const fs::path& file) { fs::create_directories(file.parent_path()); }

std::string relativeName(const fs::path& root, const fs::path& file) {
    return fs::relative(file, root).generic_string();
}

void writePng(cairo_surface_t* surface, const fs::path& file, const std::string& what) {
    ensureDir(file);
    if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(what + ": cannot write " + file.string());
}

// JPEG through SDL_image: cairo's premultiplied ARGB is flattened onto white first (JPEG has no
// alpha, and a picture meant as a JPEG is drawn opaque anyway).
void writeJpeg(cairo_surface_t* surface, const fs::path& file, const std::string& what) {
    ensureDir(file);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixelRow(surface, y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            std::uint8_t* out =
                &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
            // Premultiplied colour over white is colour + (255 - alpha), with no further
            // multiplication. Half-transparent red (alpha 128, red 128, green 0) gives red 128 +
            // 127 = 255 and green 0 + 127 = 127. A colour never exceeds its alpha, so the sum
            // stays within 255.
            out[0] = static_cast<std::uint8_t>(((p >> 16) & 0xff) + (255 - a));
            out[1] = static_cast<std::uint8_t>(((p >> 8) & 0xff) + (255 - a));
            out[2] = static_cast<std::uint8_t>((p & 0xff) + (255 - a));
        }
    }
    // The SDL surface borrows the memory of `rgb` without copying it, so the vector must outlive
    // the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) throw std::runtime_error(what + ": " + SDL_GetError());
    const int rc = IMG_SaveJPG(s, file.c_str(), 92);
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(what + ": cannot write " + file.string() + ": " + IMG_GetError());
}

// Default stream formatting drops trailing zeros: 3.0 becomes "3" and -1.5 stays "-1.5".
std::string num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// One atlas frame on its way through writeAtlas: rendered, trimmed, perhaps marked as turned, then
// given a place by pack(). `def` points into the atlas's own frame list and is not owned. tw and
// th stay in the picture's orientation; only packedW() and packedH() swap them for a turned frame.
struct Packed {
    const FrameDef* def;
    Surface surface{nullptr, &cairo_surface_destroy};
    int tx = 0, ty = 0, tw = 0, th = 0;  // trimmed rectangle inside the drawn picture
    bool rotated = false;
    int x = 0, y = 0;  // position in the atlas
    int packedW() const { return rotated ? th : tw; }
    int packedH() const { return rotated ? tw : th; }
};

// The smallest rectangle holding every pixel that is not fully transparent.
void trim(Packed& f) {
    cairo_surface_t* s = f.surface.get();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The bounds start inside out, so the first visible pixel sets all four, and x1 still being -1
    // afterwards means there was none.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixelRow(s, y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // A blank frame thus keeps a 1 x 1 size, so it is packed and listed like the others.
    if (x1 < 0) {  // nothing drawn: keep one transparent pixel at the centre
        x0 = x1 = w / 2;
        y0 = y1 = h / 2;
    }
    f.tx = x0, f.ty = y0, f.tw = x1 - x0 + 1, f.th = y1 - y0 + 1;
}

// Skyline bottom-left packing into a fixed width: each frame goes where its top edge ends lowest.
int pack(std::vector<Packed*>& frames, int width) {
    // The skyline is a list of segments running left to right that together cover the whole width;
    // y is the first free row below what is placed there. In width 256, a 100 x 50 frame takes 102
    // x 52 with padding and leaves {0,52,102}, {102,0,154}. A 60 x 40 frame (62 x 42) would end at
    // 94 on the first segment but at 42 on the second, so it goes to x 102, y 0.
    struct Segment {
        int x, y, w;
    };
    std::vector<Segment> sky{{0, 0, width}};
    int height = 0;
    for (Packed* f : frames) {
        const int w = f->packedW() + kPadding, h = f->packedH() + kPadding;
        int bestI = -1, bestY = 0, bestTop = 0;
        for (std::size_t i = 0; i < sky.size(); ++i) {
            // Segments are ordered by x, so once one is too far right, the later ones are too.
            if (sky[i].x + w > width) break;
            int y = 0, span = 0;
            // The frame may span several segments and has to clear the one reaching furthest down.
            for (std::size_t j = i; j < sky.size() && span < w; ++j) {
                y = std::max(y, sky[j].y);
                span += sky[j].w;
            }
            if (span < w) continue;
            // The strict comparison keeps the leftmost place when two end equally low.
            if (bestI < 0 || y + h < bestTop) {
                bestI = static_cast<int>(i), bestY = y, bestTop = y + h;
            }
        }
        // Height has no limit, so only a frame wider than the sheet, padding included, finds no
        // place.
        if (bestI < 0) throw std::runtime_error("frame \"" + f->def->name + "\" is wider than the atlas");
        f->x = sky[static_cast<std::size_t>(bestI)].x;
        f->y = bestY;
        height = std::max(height, bestTop);
        // Raise the skyline under the new frame.
        Segment added{f->x, bestTop, w};
        std::vector<Segment> next;
        for (const Segment& s : sky) {
            const int s0 = s.x, s1 = s.x + s.w, a0 = added.x, a1 = added.x + added.w;
            if (s1 <= a0 || s0 >= a1) {
                next.push_back(s);
                continue;
            }
            if (s0 < a0) next.push_back({s0, s.y, a0 - s0});
            // `added` begins where some segment begins, so just one overlapped segment passes this
            // test and the new segment enters the list once, in x order.
            if (s0 <= a0) next.push_back(added);
            // What sticks out to the right keeps its old height. In the example above, {102,0,154}
            // leaves {164,0,92}.
            if (s1 > a1) next.push_back({a1, s.y, s1 - a1});
        }
        // Merge neighbours at the same height.
        sky.clear();
        // Without merging, level ground would stay split into ever smaller pieces, each tried as a
        // separate starting place.
        for (const Segment& s : next) {
            if (!sky.empty() && sky.back().y == s.y && sky.back().x + sky.back().w == s.x)
                sky.back().w += s.w;
            else
                sky.push_back(s);
        }
    }
    return height;
}

// Binary mode keeps the bytes as given, with no newline conversion. A stream that failed to open
// ignores the write and stays failed, so the one check covers both.
void writeFile(const fs::path& file, const std::string& bytes, const std::string& what) {
    ensureDir(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(what + ": cannot write " + file.string());
}

// Quotes are left alone because the results are used as element text, not inside attributes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// The extension of the name picks the format, and the registered size is the size of the written
// image.
std::vector<std::string> writePicture(const fs::path& root, const Registry::Picture& picture) {
    const std::string what = picture.dir + "/" + picture.name;
    Surface surface = render(picture.width, picture.height, picture.draw, what);
    const fs::path file = root / picture.dir / picture.name;
    const std::string ext = file.extension().string();
    if (ext == ".jpg" || ext == ".jpeg")
        writeJpeg(surface.get(), file, what);
    else
        writePng(surface.get(), file, what);
    return {relativeName(root, file)};
}

std::vector<std::string> writeAtlas(const fs::path& root, const Registry::Atlas& atlas) {
    const std::string what = atlas.dir + "/" + atlas.plist;
    if (fs::path(atlas.plist).extension() != ".plist")
        throw std::runtime_error(what + ": an atlas name ends in .plist");
    // Sized once and never grown, because `order` and `byName` hold pointers to its elements.
    std::vector<Packed> frames(atlas.frames.size());
    int widest = 0;
    long area = 0;
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        Packed& f = frames[i];
        f.def = &atlas.frames[i];
        // Names are the keys of the plist, and several sources may add to one atlas, so a clash is
        // an error here.
        for (std::size_t j = 0; j < i; ++j)
            if (atlas.frames[j].name == f.def->name)
                throw std::runtime_error(what + ": frame \"" + f.def->name + "\" twice");
        f.surface = render(f.def->width, f.def->height, f.def->draw, what + " frame " + f.def->name);
        trim(f);
        // Judged on the trimmed size: 10 x 21 is turned and packed as 21 x 10, while 10 x 20 stays
        // upright.
        f.rotated = f.th > kTurnRatio * f.tw;
        widest = std::max(widest, f.packedW() + kPadding);
        area += static_cast<long>(f.packedW() + kPadding) * (f.packedH() + kPadding);
    }
    // Wide enough for the widest frame and roughly square; the height follows from packing.
    int width = 256;
    while (width < widest || static_cast<long>(width) * width < area) width *= 2;
    std::vector<Packed*> order;
    for (Packed& f : frames) order.push_back(&f);
    // Tall frames go first, which suits skyline packing. Names are unique, so the last comparison
    // settles every tie and the layout does not depend on registration order.
    std::sort(order.begin(), order.end(), [](const Packed* a, const Packed* b) {
        if (a->packedH() != b->packedH()) return a->packedH() > b->packedH();
        if (a->packedW() != b->packedW()) return a->packedW() > b->packedW();
        return a->def->name < b->def->name;
    });
    // An atlas without frames packs to height 0; the sheet still gets one row.
    const int height = std::max(1, pack(order, width));

    // The new sheet starts transparent, so the padding needs no clearing.
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    cairo_surface_flush(sheet.get());
    for (const Packed& f : frames) {
        cairo_surface_t* src = f.surface.get();
        for (int v = 0; v < f.th; ++v) {
            const std::uint32_t* row = pixelRow(src, f.ty + v);
            for (int u = 0; u < f.tw; ++u) {
                // Turned a quarter clockwise: picture (u, v) lands at (th - 1 - v, u) of the region.
                const int x = f.rotated ? f.x + (f.th - 1 - v) : f.x + u;
                // For a turned frame 10 wide and 30 high, the picture's top left pixel (0, 0)
                // lands at (29, 0) of its region and the bottom left pixel (0, 29) at (0, 0).
                const int y = f.rotated ? f.y + u : f.y + v;
                pixelRow(sheet.get(), y)[x] = row[f.tx + u];
            }
        }
    }
    // Cairo must be told that its pixels were changed directly before it writes the sheet.
    cairo_surface_mark_dirty(sheet.get());

    const fs::path plistFile = root / atlas.dir / atlas.plist;
    const fs::path pngFile = fs::path(plistFile).replace_extension(".png");
    writePng(sheet.get(), pngFile, what);

    // Entries are listed by name, separately from the packing order.
    std::vector<const Packed*> byName;
    for (const Packed& f : frames) byName.push_back(&f);
    std::sort(byName.begin(), byName.end(),
              [](const Packed* a, const Packed* b) { return a->def->name < b->def->name; });
    std::ostringstream p;
    p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Packed* f : byName) {
        const double w = f->def->width, h = f->def->height;
        // Offset of the trimmed rectangle's centre from the picture's centre, y up.
        const double ox = (f->tx + f->tw / 2.0) - w / 2.0;
        // A 40 x 30 rectangle trimmed at (10, 20) from a 100 x 80 picture has its centre at (30,
        // 35), against (50, 40) for the picture, so the offset is {-20, 5}: left of the centre and
        // above it.
        const double oy = h / 2.0 - (f->ty + f->th / 2.0);
        // The frame's position is its top left corner in the sheet, but its size is written
        // unturned even when `rotated` is true; a reader swaps width and height itself.
        p << "        <key>" << xmlEscape(f->def->name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f->x << "," << f->y << "},{" << f->tw << ","
          << f->th << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{" << num(ox) << "," << num(oy) << "}</string>\n"
          << "            <key>rotated</key>\n            <" << (f->rotated ? "true" : "false") << "/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{" << f->tx << "," << f->ty << "},{" << f->tw
          << "," << f->th << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f->def->width << "," << f->def->height
          << "}</string>\n        </dict>\n";
    }
    // Only the file name is stored, as the sheet lies beside the plist.
    const std::string picture = pngFile.filename().string();
    p << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(picture) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(picture) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    writeFile(plistFile, p.str(), what);
    return {relativeName(root, plistFile), relativeName(root, pngFile)};
}

namespace {

// 16-bit mono samples at kSampleRate, normalised to just below full scale so that every effect
// plays at a similar loudness.
std::vector<short> pcm16(const std::vector<float>& samples) {
    // The loudest sample is brought to 0.85, quiet sounds being raised as well as loud ones
    // lowered. With a peak of 0.5 the scale is 1.7, so a sample of 0.25 becomes 0.425 and is
    // stored as 13926. Pure silence takes scale 0, which avoids dividing by zero.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    const float scale = peak > 0 ? 0.85f / peak : 0.0f;
    std::vector<short> out;
    out.reserve(samples.size());
    for (float s : samples)
        out.push_back(static_cast<short>(std::lround(std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

std::string riffWave(const std::vector<short>& pcm) {
    std::string data;
    // WAVE numbers are little-endian; writing them byte by byte gives the same file on any host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    data += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One second, 22050 samples, has 44100 data bytes and stores
    // 44136 here.
    u32(36 + bytes);
    data += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, then bytes per sample and bits per sample.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    data += "data";
    u32(bytes);
    for (short v : pcm) u16(static_cast<std::uint16_t>(v));
    return data;
}

// MPEG-2 layer III through LAME, variable bit rate. The first frame is LAME's information frame,
// which records the encoder's delay (the samples it adds in front) and padding (those it adds at
// the end), so that a decoder that honours it (mpg123, and SDL_mixer through it) gives back
// exactly the samples put in: a looped sound has no gap at its joint.
std::string mpegAudio(const std::vector<short>& pcm, const std::string& what, int& delay, int& padding) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error(what + ": the MP3 encoder does not start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    // Equal input and output rates keep LAME from resampling, which would change the number of
    // samples.
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_VBR(lame.get(), vbr_mtrh);
    lame_set_VBR_quality(lame.get(), 4.0f);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // No ID3 tag may come first, since the information frame is later copied over the very start
    // of the output.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error(what + ": the MP3 encoder refuses its settings");
    // LAME's worst case is 1.25 bytes per sample plus 7200, with another 7200 for the flush. For
    // 22050 samples that is 27562 + 14400 = 41962 bytes.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
    const int encoded = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                           static_cast<int>(out.size()));
    if (encoded < 0) throw std::runtime_error(what + ": MP3 encoding failed (" + std::to_string(encoded) + ")");
    const int flushed = lame_encode_flush(lame.get(), out.data() + encoded, static_cast<int>(out.size()) - encoded);
    if (flushed < 0) throw std::runtime_error(what + ": MP3 encoding failed (" + std::to_string(flushed) + ")");
    out.resize(static_cast<std::size_t>(encoded + flushed));
    // The information frame was written empty in front; now that the counts are known, it is
    // filled in.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error(what + ": no MP3 information frame");
    std::memcpy(out.data(), tag, tagSize);
    // The padding is known only after the flush, so both counts are read at the end.
    delay = lame_get_encoder_delay(lame.get());
    padding = lame_get_encoder_padding(lame.get());
    return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

}  // namespace

// The returned facts hold the sample count and two paths, each relative to its own root. The
// synthesiser runs once, so the sound and its reference come from identical samples.
SoundFacts writeSound(const fs::path& root, const Registry::Sound& sound, const fs::path& referenceRoot) {
    const std::string what = sound.dir + "/" + sound.name;
    const std::vector<float> samples = sound.synth();
    if (samples.empty()) throw std::runtime_error(what + ": no samples");
    const std::vector<short> pcm = pcm16(samples);
    SoundFacts facts;
    facts.samples = pcm.size();
    const fs::path file = root / sound.dir / sound.name;
    const bool mpeg = file.extension() == ".mp3";
    // mpegAudio fills in delay and padding through its reference parameters; for a WAVE they keep
    // their initial values.
    writeFile(file, mpeg ? mpegAudio(pcm, what, facts.delay, facts.padding) : riffWave(pcm), what);
    facts.path = relativeName(root, file);
    // The samples as synthesised, for the tests that decode the sound and compare.
    const fs::path reference = referenceRoot / "pcm" / sound.dir / (sound.name + ".wav");
    writeFile(reference, riffWave(pcm), what + " (reference)");
    facts.reference = relativeName(referenceRoot, reference);
    return facts;
}

// The content is written byte for byte, with nothing added at the end.
std::vector<std::string> writeText(const fs::path& root, const Registry::Text& text) {
    const fs::path file = root / text.dir / text.name;
    writeFile(file, text.content, text.dir + "/" + text.name);
    return {relativeName(root, file)};
}

}  // namespace qab
