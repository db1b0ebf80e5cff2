#pragma once

// The checked reading of JSON values shared by the layout and animation parsers. The JSON
// library runs in its non-throwing mode; each reader checks type and range before it reads, and
// the first problem found is kept as "place: what" for the one log line of a broken file.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace qe::json_detail {

using Json = nlohmann::json;

class CheckedReader {
public:
    // The first problem found; empty while there is none.
    std::string error;

    // Records the problem (the first one only) and returns false, so a reader can `return fail(...)`.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = (where.empty() ? std::string("file") : where) + ": " + what;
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
