#pragma once

// PNG and JPEG decoding to straight RGBA8, row 0 at the top. Safe to call from any thread: it
// touches no engine state (the texture cache's worker uses it, and so does the main thread for
// synchronous loads).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qe {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Null, with the reason in `error`, when the file cannot be read or is not a picture.
std::optional<DecodedImage> decodeImageFile(const std::string& path, std::string* error = nullptr);

// Frees what the decoder keeps per thread (the image library's error text). A thread that decoded
// calls it before it ends; the main thread need not.
void releaseDecoderThreadState();

// Writes a picture (screenshots, test fixtures). False, with the reason in `error`, on failure.
bool writePngFile(const std::string& path, const DecodedImage& image, std::string* error = nullptr);
// `quality` 0 to 100.
bool writeJpegFile(const std::string& path, const DecodedImage& image, int quality, std::string* error = nullptr);

}  // namespace qe
