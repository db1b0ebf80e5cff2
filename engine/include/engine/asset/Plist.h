#pragma once

// XML property lists (".plist"): the format of sprite atlases, particle systems and shape files.
// Only the XML flavour is read; <data> and <date> are kept as text.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

namespace qe {

class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue, std::less<>>;

    PlistValue() = default;
    static PlistValue fromString(std::string s);
    static PlistValue fromInteger(std::int64_t v);
    static PlistValue fromReal(double v);
    static PlistValue fromBool(bool v);
    static PlistValue fromArray(Array a);
    static PlistValue fromDict(Dict d);

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isNumber() const {
        return std::holds_alternative<std::int64_t>(value_) || std::holds_alternative<double>(value_);
    }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(value_); }
    bool isDict() const { return std::holds_alternative<std::shared_ptr<Dict>>(value_); }

    // Lenient reads: a number written as a string ("12"), an integer read as a real and the like
    // are converted; anything else gives the fallback.
    std::string asString(std::string fallback = {}) const;
    double asReal(double fallback = 0.0) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // Empty when not an array or dictionary.
    const Array& asArray() const;
    const Dict& asDict() const;

    // The entry of a dictionary, or a null value.
    const PlistValue& operator[](std::string_view key) const;
    bool contains(std::string_view key) const;

private:
    std::variant<std::monostate, std::string, std::int64_t, double, bool, std::shared_ptr<Array>, std::shared_ptr<Dict>>
        value_;
};

// The root object of XML plist text, or where and why the text is malformed; `file` names it in
// a failure. Never throws.
using PlistResult = Result<PlistValue>;
PlistResult parsePlist(std::string_view xml, std::string_view file = {});

// The "{x,y}", "{w,h}" and "{{x,y},{w,h}}" strings of atlases. Null when malformed.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace qe
