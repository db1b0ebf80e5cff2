// The game's Base64 coding on its own, fed arbitrary text and bytes: decoding never reads past its
// input and skips what is not in the alphabet; the one-shot and the incremental coders agree; and
// whatever decodes comes back unchanged through an encode and a decode.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/Base64.h"

namespace {

bool inAlphabet(char c) { return base64::kAlphabet.find(c) != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The input as stored text.
    const std::string bytes = base64::decode(text);
    base64::decode_t incremental(size);
    for (char c : text) incremental(c);
    if (incremental.str() != bytes) std::abort();
    // Three bytes for every four letters of the alphabet, the rest of a final group as two or one.
    std::size_t letters = 0;
    for (char c : text) letters += inAlphabet(c) ? 1 : 0;
    const std::size_t expected = letters / 4 * 3 + (letters % 4 == 3 ? 2 : letters % 4 == 2 ? 1 : 0);
    if (bytes.size() != expected) std::abort();
    // Letters outside the alphabet are skipped: dropping them changes nothing.
    std::string clean;
    for (char c : text)
        if (inAlphabet(c)) clean += c;
    if (base64::decode(clean) != bytes) std::abort();
    // What decoded encodes to text that decodes back to it.
    if (base64::decode(base64::encode(bytes)) != bytes) std::abort();

    // The input as bytes to store.
    const std::string encoded = base64::encode(data, size);
    if (encoded.size() != (size + 2) / 3 * 4) std::abort();
    base64::encode_t encoder(size);
    for (std::size_t i = 0; i < size; ++i) encoder(data[i]);
    if (encoder.str() != encoded) std::abort();
    for (char c : encoded)
        if (!inAlphabet(c) && c != '=') std::abort();
    if (base64::decode(encoded) != text) std::abort();
    return 0;
}
