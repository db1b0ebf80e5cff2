/*
 * Converts bytes to Base64 text and back, one input item at a time. Each coder shifts its input
 * into a small bit accumulator and emits a whole group when that is full, three bytes to four
 * characters or the reverse. The closing partial group is worked out in the const `str` methods on
 * a copy, so the accumulator keeps its state. The free functions run a coder over a whole buffer.
 */
#include "state/Base64.h"

#include <array>

namespace base64 {
namespace {

constexpr std::uint8_t kNotInAlphabet = 0xff;

// Inverts the alphabet at compile time. Real values stop at 63, so the 0xff marker can't be
// mistaken for one.
constexpr std::array<std::uint8_t, 256> makeReverse() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kNotInAlphabet;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kReverse = makeReverse();

}  // namespace

// Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
encode_t::encode_t(std::size_t expectedBytes) { text_.reserve((expectedBytes + 2) / 3 * 4); }

void encode_t::operator()(std::uint8_t byte) {
    // The first byte ends up highest. The bytes 4d 61 6e split into 19, 22, 5 and 46, which is
    // "TWFu".
    bits_ = (bits_ << 8) | byte;
    if (++pending_ < 3) return;
    text_ += kAlphabet[(bits_ >> 18) & 0x3f];
    text_ += kAlphabet[(bits_ >> 12) & 0x3f];
    text_ += kAlphabet[(bits_ >> 6) & 0x3f];
    text_ += kAlphabet[bits_ & 0x3f];
    bits_ = 0;
    pending_ = 0;
}

// With the single byte 4d pending, the indices are 19 and 16, giving "TQ==".
std::string encode_t::str() const {
    std::string out;
    out.reserve(text_.size() + 4);
    out = text_;
    if (pending_ == 1) {
        // 8 bits: two characters, the second carrying the last 2 bits, then "==".
        out += kAlphabet[(bits_ >> 2) & 0x3f];
        out += kAlphabet[(bits_ << 4) & 0x3f];
        out += "==";
    } else if (pending_ == 2) {
        // 16 bits: three characters, the third carrying the last 4 bits, then "=".
        out += kAlphabet[(bits_ >> 10) & 0x3f];
        out += kAlphabet[(bits_ >> 4) & 0x3f];
        out += kAlphabet[(bits_ << 2) & 0x3f];
        out += '=';
    }
    return out;
}

// The extra 2 covers a partial last group, which adds at most two bytes.
decode_t::decode_t(std::size_t expectedChars) { bytes_.reserve(expectedChars / 4 * 3 + 2); }

void decode_t::operator()(char c) {
    // The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
    std::uint8_t value = kReverse[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet) return;
    bits_ = (bits_ << 6) | value;
    if (++pending_ < 4) return;
    bytes_ += static_cast<char>((bits_ >> 16) & 0xff);
    bytes_ += static_cast<char>((bits_ >> 8) & 0xff);
    bytes_ += static_cast<char>(bits_ & 0xff);
    bits_ = 0;
    pending_ = 0;
}

std::string decode_t::str() const {
    std::string out = bytes_;
    if (pending_ == 2) {
        // 12 bits: one byte, 4 bits left over.
        out += static_cast<char>((bits_ >> 4) & 0xff);
    } else if (pending_ == 3) {
        // 18 bits: two bytes, 2 bits left over.
        out += static_cast<char>((bits_ >> 10) & 0xff);
        out += static_cast<char>((bits_ >> 2) & 0xff);
    }
    return out;
}

std::string encode(const std::uint8_t* bytes, std::size_t length) {
    encode_t encoder(length);
    for (std::size_t i = 0; i < length; ++i) encoder(bytes[i]);
    return encoder.str();
}

std::string encode(std::string_view bytes) {
    return encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string decode(std::string_view text) {
    decode_t decoder(text.size());
    for (char c : text) decoder(c);
    return decoder.str();
}

}  // namespace base64
