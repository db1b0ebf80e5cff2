/*
 * Turns a sorted map of string pairs into one checksummed byte image and back, working only on
 * memory. encode sizes the payload, writes the entries, then fills in the header, whose checksum
 * needs the finished payload. decode goes the other way and trusts nothing until the magic,
 * version, length and checksum have passed in that order. Both run the checksum over the same two
 * ranges, so a change to one side must be matched in the other.
 */
#include "store/StoreFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qe::storefile {
namespace {

constexpr char kMagic[8] = {'Q', 'S', 'T', 'O', 'R', 'E', '\r', '\n'};

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Shifts rather than a memory copy keep the stored order little-endian on any host.
void putU32(char* at, std::uint32_t v) {
    at[0] = static_cast<char>(v & 0xFFu);
    at[1] = static_cast<char>((v >> 8) & 0xFFu);
    at[2] = static_cast<char>((v >> 16) & 0xFFu);
    at[3] = static_cast<char>((v >> 24) & 0xFFu);
}

// Reading through unsigned char matters: a byte such as 0x80 in a signed char would sign-extend
// and set all the higher bits.
std::uint32_t getU32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

// The inversion on entry undoes the one on exit, so passing a previous result as crc continues
// that checksum as if the two buffers were one.
std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc) {
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// An entry "a" = "bc" takes 4 + 1 + 4 + 2 = 11 payload bytes, giving an image of 35. The map
// iterates in key order, which supplies the increasing keys that decode insists on.
bool encode(const Entries& entries, std::string& out) {
    std::size_t payload = 0;
    for (const auto& [key, value] : entries) {
        payload += 8 + key.size() + value.size();
        // Refusing here, before out is touched, keeps the caller's buffer intact. The limit also
        // ensures that the sizes cast to 32 bits below fit.
        if (payload > kMaxFileSize - kHeaderSize) return false;
    }

    // resize() on a string that already has the capacity does not allocate; every byte is
    // overwritten below, so the fill value does not matter.
    out.resize(kHeaderSize + payload);
    char* base = out.data();
    char* p = base + kHeaderSize;
    for (const auto& [key, value] : entries) {
        putU32(p, static_cast<std::uint32_t>(key.size()));
        std::memcpy(p + 4, key.data(), key.size());
        p += 4 + key.size();
        putU32(p, static_cast<std::uint32_t>(value.size()));
        std::memcpy(p + 4, value.data(), value.size());
        p += 4 + value.size();
    }

    std::memcpy(base, kMagic, sizeof kMagic);
    putU32(base + 8, kVersion);
    putU32(base + 12, static_cast<std::uint32_t>(entries.size()));
    putU32(base + 16, static_cast<std::uint32_t>(payload));
    std::uint32_t crc = crc32(base + 8, 12);
    crc = crc32(base + kHeaderSize, payload, crc);
    putU32(base + 20, crc);
    return true;
}

Result<Entries> decode(std::string_view bytes) {
    using R = Result<Entries>;
    if (bytes.empty()) return R::failure({}, "empty file");
    // Only the bytes present are compared, so a short file that starts correctly is reported as
    // truncated rather than as bad magic.
    if (std::memcmp(bytes.data(), kMagic, std::min(bytes.size(), sizeof kMagic)) != 0)
        return R::failure("header", "bad magic");
    if (bytes.size() < kHeaderSize) return R::failure("header", "truncated header");
    const char* base = bytes.data();
    if (getU32(base + 8) != kVersion) return R::failure("header", "unknown format version");
    const std::uint32_t count = getU32(base + 12);
    const std::uint32_t payload = getU32(base + 16);
    // The subtraction cannot wrap after the header size check. Equality is needed because the
    // checksum below reads payload bytes.
    if (bytes.size() - kHeaderSize != payload) return R::failure("header", "length mismatch");
    std::uint32_t crc = crc32(base + 8, 12);
    crc = crc32(base + kHeaderSize, payload, crc);
    if (crc != getU32(base + 20)) return R::failure("header", "checksum mismatch");

    // The checksum matched, but the entries are still read defensively: a wrong writer must not
    // make the reader run off the end.
    std::string_view rest = bytes.substr(kHeaderSize);
    // Takes one length-prefixed field off the front of rest. The length is compared with what
    // remains, not added to a position, so a huge value cannot overflow.
    auto take = [&rest](std::string_view& field) {
        if (rest.size() < 4) return false;
        const std::uint32_t length = getU32(rest.data());
        rest.remove_prefix(4);
        if (length > rest.size()) return false;
        field = rest.substr(0, length);
        rest.remove_prefix(length);
        return true;
    };
    auto at = [&](std::uint32_t i, std::size_t offset) {
        return "entry " + std::to_string(i + 1) + " at offset " + std::to_string(offset);
    };
    Entries out;
    std::string_view previous;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Measured before the fields are taken, so an error points at the start of its entry; the
        // first is at offset 24.
        const std::size_t offset = bytes.size() - rest.size();
        std::string_view key, value;
        if (!take(key) || !take(value)) return R::failure(at(i, offset), "entry runs past the end");
        // The strict comparison rejects duplicates as well as disorder, and makes the end hint
        // below always right.
        if (i > 0 && !(previous < key)) return R::failure(at(i, offset), "keys out of order");
        out.emplace_hint(out.end(), std::string(key), std::string(value));
        previous = key;
    }
    if (!rest.empty())
        return R::failure("offset " + std::to_string(bytes.size() - rest.size()), "bytes after the last entry");
    return out;
}

}  // namespace qe::storefile
