// The settings store's file image, fed arbitrary bytes: decoding never reads past them, and an
// image that decodes encodes back to exactly the same bytes (a writer and a reader that agree on
// every file they accept).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/StoreFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qe::Result<qe::storefile::Entries> decoded = qe::storefile::decode(bytes);
    if (!decoded) {
        if (decoded.error().message.empty()) std::abort();
        return 0;
    }
    std::string image;
    if (!qe::storefile::encode(*decoded, image)) std::abort();
    if (image != bytes) std::abort();
    return 0;
}
