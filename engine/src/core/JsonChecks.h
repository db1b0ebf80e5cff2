#pragma once

// The checked reading of JSON values shared by the layout and animation parsers. The JSON
// library runs in its non-throwing mode; each reader checks type and range before it reads, and
// the first problem found is kept, with its place, for the one log line of a broken file.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/TextPosition.h"
#include "engine/core/Result.h"

namespace qe::json_detail {

using Json = nlohmann::json;

// Finds where a text stops being JSON. Only run on a text the parser has already refused: the
// parser's own non-throwing mode says that it failed, not where.
class SyntaxLocator final : public nlohmann::json_sax<Json> {
public:
    std::size_t offset = 0;  // characters read when the parser gave up

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        offset = position;
        return false;
    }
};

// The JSON document in `text`, or "not valid JSON" with the place where it stops being JSON.
inline Result<Json> parseJson(std::string_view text) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_discarded()) return doc;
    SyntaxLocator locator;
    (void)Json::sax_parse(text.begin(), text.end(), &locator);
    // The parser counts the characters it has read, the last of them the one it stopped at.
    const std::size_t index = locator.offset > 0 ? locator.offset - 1 : 0;
    return Result<Json>::failure(lineAndColumn(text, index), "not valid JSON");
}

class CheckedReader {
public:
    // The first problem found; its message is empty while there is none.
    ParseError error;

    bool failed() const { return !error.message.empty(); }

    // Records the problem (the first one only) and returns false, so a reader can `return fail(...)`.
    bool fail(const std::string& where, const std::string& what) {
        if (!failed()) {
            error.position = where.empty() ? std::string("file") : where;
            error.message = what;
        }
        return false;
    }

    static std::string quoted(const std::string& key) { return "\"" + key + "\""; }

    bool number(const Json& j, const std::string& where, const char* key, double lo, double hi, double& out) {
        if (!j.is_number()) return fail(where, quoted(key) + " must be a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) return fail(where, quoted(key) + " is out of range");
        out = v;
        return true;
    }

    bool integer(const Json& j, const std::string& where, const char* key, long long lo, long long hi, long long& out) {
        if (!j.is_number_integer()) return fail(where, quoted(key) + " must be a whole number");
        long long v = 0;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
                return fail(where, quoted(key) + " is out of range");
            v = static_cast<long long>(u);
        } else {
            v = j.get<std::int64_t>();
        }
        if (v < lo || v > hi) return fail(where, quoted(key) + " is out of range");
        out = v;
        return true;
    }
};

}  // namespace qe::json_detail
