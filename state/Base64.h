#pragma once

// The Base64 coding of stored values. The alphabet is the game's own: the usual 62 letters and
// digits, then "_" for 62 and "-" for 63 (neither the standard "+/" nor the URL-safe "-_"), with "="
// padding to whole groups of four characters. Values written by earlier versions use exactly this
// alphabet, so it must never change.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base64 {

inline constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
static_assert(kAlphabet.size() == 64);

// Incremental encoder: fed one byte at a time; `str` gives the text so far, with the last partial
// group finished and padded (the encoder can be fed further afterwards).
class encode_t {
public:
    // `expectedBytes` only reserves room for the text.
    explicit encode_t(std::size_t expectedBytes = 0);

    void operator()(std::uint8_t byte);
    std::string str() const;

private:
    std::string text_;
    std::uint32_t bits_ = 0;  // up to two pending bytes, the first in the high bits
    int pending_ = 0;
};

// Incremental decoder: fed one character at a time. Characters outside the alphabet ("=", line
// breaks, "+", "/", anything else) are skipped. Each four characters give three bytes; a final
// group of two or three characters gives one or two bytes; a lone final character and any
// leftover bits are dropped.
class decode_t {
public:
    explicit decode_t(std::size_t expectedChars = 0);

    void operator()(char c);
    // The bytes decoded so far (as a string of bytes).
    std::string str() const;

private:
    std::string bytes_;
    std::uint32_t bits_ = 0;
    int pending_ = 0;  // characters of the current group seen so far, 0 to 3
};

std::string encode(std::string_view bytes);
std::string encode(const std::uint8_t* bytes, std::size_t length);
std::string decode(std::string_view text);

}  // namespace base64
