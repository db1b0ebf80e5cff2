// Deciphered value texts of every kind: the int, double, bool and date readers take any bytes, and
// a date that parses can be turned into a point in time and back.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/Base64.h"
#include "state/ValueText.h"
#include "state/ZoDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int value = ValueText::toInt(text);
    if (ValueText::toInt(ValueText::fromInt(value)) != value) std::abort();
    double real = ValueText::toDouble(text);
    (void)ValueText::fromDouble(real);
    (void)ValueText::toBool(text);

    ZoDate partial(text);
    if (auto date = ZoDate::parse(text)) {
        if (ZoDate(date->toString()) != *date) std::abort();
        ZoDate later = *date + 3600;
        (void)(later - *date);
        (void)date->toTimeStruct();
    }
    (void)partial.toString();

    if (base64::decode(base64::encode(text)) != text) std::abort();
    return 0;
}
