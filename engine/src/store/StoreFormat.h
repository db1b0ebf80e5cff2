#pragma once

// The byte layout of the settings store file, apart from the file handling so that it can be
// tested and fuzzed on its own.
//
// All integers little-endian.
//   offset  size  field
//   0       8     magic "QSTORE\r\n" (the CR LF catches a text-mode copy)
//   8       4     format version (1)
//   12      4     number of entries
//   16      4     payload length in bytes (everything after the header)
//   20      4     CRC-32 (IEEE) of bytes 8..19 followed by the payload
//   24      ...   payload: per entry, u32 key length, key bytes, u32 value length, value bytes;
//                 keys strictly increasing in byte order (so no duplicates)

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace qe::storefile {

inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::uint32_t kVersion = 1;
// Larger files are refused unread: the game stores about fifty short values.
inline constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;

using Entries = std::map<std::string, std::string, std::less<>>;

std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

// Replaces `out` with the file image of `entries` (one allocation at most; the capacity is reused).
// Returns false, leaving `out` alone, when the image would be larger than kMaxFileSize.
bool encode(const Entries& entries, std::string& out);

// Parses a file image. A failure gives where ("header", "entry 3 at offset 120") and a short
// reason ("bad magic", "checksum mismatch", ...). Never reads past `bytes`.
Result<Entries> decode(std::string_view bytes);

}  // namespace qe::storefile
