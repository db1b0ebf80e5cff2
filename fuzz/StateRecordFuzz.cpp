// Stored texts as they come out of the settings store, damaged or made up: the Base64 decoder and
// the record framing must never read past their input, and whatever deciphers must go through the
// typed readers. A value written and read back must come back unchanged.
//
// Input: one byte choosing the storage key's length (0 to 40), that many key bytes, then the
// stored text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/Aes256.h"
#include "state/Base64.h"
#include "state/DataManager.h"
#include "state/ValueText.h"
#include "state/ZoDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t keyLength = std::min<std::size_t>(data[0] % 41, size - 1);
    std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    std::string_view stored(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

    std::string plain;
    bool intact = DataManager::decodeValue(key, stored, plain);
    if (!intact && !plain.empty()) std::abort();
    (void)ValueText::toInt(plain);
    (void)ValueText::toDouble(plain);
    (void)ValueText::toBool(plain);
    if (auto date = ZoDate::parse(plain)) (void)(*date + 0).toString();

    // The stored text read as a plain value: it must survive a write and a read.
    std::string again;
    if (!DataManager::decodeValue(key, DataManager::encodeValue(key, stored), again) || again != stored) std::abort();

    // The raw record through the incremental decoder in uneven pieces gives the one-shot result.
    std::string record = base64::decode(stored);
    Aes256 aes(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    ByteArray pieces;
    aes.decrypt_start(record.size());
    for (std::size_t at = 0; at < record.size(); at += 7) {
        std::size_t n = std::min<std::size_t>(7, record.size() - at);
        aes.decrypt_continue(reinterpret_cast<const std::uint8_t*>(record.data() + at), n, pieces);
    }
    aes.decrypt_end(pieces);
    if (std::string(pieces.begin(), pieces.end()) != plain || aes.damaged() == intact) std::abort();
    return 0;
}
