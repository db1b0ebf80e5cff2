#include "state/ValueText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>

std::string ValueText::fromInt(int value) { return std::to_string(value); }

int ValueText::toInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::int64_t{INT_MAX} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string ValueText::fromDouble(double value) {
    // to_chars with general format and precision 6 is printf's "%g" in the C locale, which is also
    // what a default-formatted output stream writes.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

double ValueText::toDouble(std::string_view text) {
    // strtod needs a terminated string; the deciphered text may hold anything.
    std::string terminated(text);
    return std::strtod(terminated.c_str(), nullptr);
}
