#pragma once

// The texts that typed values are stored as, before they are enciphered. These texts are part of
// the save format: values written by earlier versions must read back the same.

#include <string>
#include <string_view>

struct ValueText {
    // Decimal digits with "-" before negatives.
    static std::string fromInt(int value);
    // The leading decimal integer after optional white space and sign (the atoi rule); 0 when
    // there is none. Values beyond the int range are held to INT_MIN / INT_MAX instead of wrapping.
    static int toInt(std::string_view text);

    static std::string fromBool(bool value) { return value ? "true" : "false"; }
    // True exactly for the text "true".
    static bool toBool(std::string_view text) { return text == "true"; }

    // At most six significant digits, fixed or exponent notation as printf's "%g" chooses (50 is
    // "50", 100/3 is "33.3333", 0.00001 is "1e-05"), always with "." whatever the locale.
    static std::string fromDouble(double value);
    // The strtod rule: the leading number of the text, 0.0 when there is none.
    static double toDouble(std::string_view text);
};
