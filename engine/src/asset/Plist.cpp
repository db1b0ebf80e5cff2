/*
 * Reads XML property lists into a tree of PlistValue and parses the brace notation that atlases
 * use for points, sizes and rectangles. parsePlist lets pugixml build the document, then a
 * Converter walks it recursively and stops at the first problem, which is returned with its place
 * in the text. Readers of the tree need no type checks: the as... methods convert between scalar
 * kinds where that makes sense and otherwise give the fallback, and a lookup that misses gives a
 * shared null value, so lookups can be chained.
 */
#include "engine/asset/Plist.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "core/TextPosition.h"

namespace qe {
namespace {

// Deeper nesting than any real atlas or particle file; stops hostile files from exhausting the
// stack.
constexpr int kMaxDepth = 64;

// Allocated once and not freed, so references handed out by operator[] stay valid even while
// static objects are being destroyed.
const PlistValue& nullValue() {
    static const PlistValue* value = new PlistValue;
    return *value;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Accepts the text only when the whole of it, apart from surrounding blanks, is one decimal number
// that fits 64 bits. "12.0" is refused because parsing stops at the dot, and callers then try
// toReal.
std::optional<std::int64_t> toInteger(std::string_view s) {
    s = trim(s);
    // from_chars does not accept a leading plus sign, so it is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> toReal(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also understands "inf" and "nan"; the isfinite test turns those into a failure,
    // so callers get finite numbers only.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads the XML elements into values, keeping the first problem found with its place.
class Converter {
public:
    explicit Converter(std::string_view text) : text_(text) {}

    ParseError error;

    bool fail(const pugi::xml_node& node, std::string message) {
        // The library places an element at its name; the element starts at the '<' before it.
        const std::ptrdiff_t offset = node.offset_debug() - 1;
        if (offset >= 0) error.position = lineAndColumn(text_, static_cast<std::size_t>(offset));
        error.message = std::move(message);
        return false;
    }

    // Fills out and returns true, or records the error and returns false. Each recursive call
    // passes a false straight up, so the error describes the innermost element that failed and is
    // not overwritten on the way out.
    bool convert(const pugi::xml_node& node, int depth, PlistValue& out) {
        // The top value has depth 0 and each array or dict adds one, so a value at depth 65 is
        // refused.
        if (depth > kMaxDepth) return fail(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        const std::string_view name = node.name();
        if (name == "string" || name == "data" || name == "date") {
            out = PlistValue::fromString(node.text().get());
        } else if (name == "integer") {
            auto v = toInteger(node.text().get());
            if (!v) {
                // Some exporters write "12.0" inside <integer>.
                auto r = toReal(node.text().get());
                // Casting a double beyond the 64-bit range is undefined. The limit of 9.0e18 lies
                // a little below the real maximum of about 9.22e18, so what passes can be cast; a
                // fraction is cut off, making "12.7" into 12.
                if (!r || std::fabs(*r) > 9.0e18) return fail(node, "bad integer " + element(node));
                v = static_cast<std::int64_t>(*r);
            }
            out = PlistValue::fromInteger(*v);
        } else if (name == "real") {
            auto v = toReal(node.text().get());
            if (!v) return fail(node, "bad real " + element(node));
            out = PlistValue::fromReal(*v);
        } else if (name == "true" || name == "false") {
            out = PlistValue::fromBool(name == "true");
        } else if (name == "array") {
            PlistValue::Array items;
            for (const pugi::xml_node& child : node.children()) {
                // Stray text between the elements also appears as a child node; it carries no
                // value and is skipped.
                if (child.type() != pugi::node_element) continue;
                PlistValue item;
                if (!convert(child, depth + 1, item)) return false;
                items.push_back(std::move(item));
            }
            out = PlistValue::fromArray(std::move(items));
        } else if (name == "dict") {
            PlistValue::Dict dict;
            std::string key;
            // Tracks the strict alternation of key and value. A separate flag is needed because an
            // empty key is legal, so key.empty() could not tell "no key yet" from "the key is
            // empty".
            bool haveKey = false;
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                if (std::string_view(child.name()) == "key") {
                    if (haveKey) return fail(child, "key \"" + key + "\" without a value");
                    key = child.text().get();
                    haveKey = true;
                    continue;
                }
                if (!haveKey) return fail(child, "value without a key " + element(child));
                PlistValue item;
                if (!convert(child, depth + 1, item)) return false;
                // When a key occurs twice, the later value replaces the earlier one.
                dict.insert_or_assign(std::move(key), std::move(item));
                // The key may have been moved from, which leaves its content unspecified, so it is
                // reset before reuse.
                key.clear();
                haveKey = false;
            }
            if (haveKey) return fail(node, "key \"" + key + "\" without a value at the end of <dict>");
            out = PlistValue::fromDict(std::move(dict));
        } else {
            return fail(node, "unknown element " + element(node));
        }
        return true;
    }

private:
    static std::string element(const pugi::xml_node& node) {
        // Appended piece by piece: GCC 12 at -O3 misreads `"<" + std::string(...)` as an overlapping copy.
        std::string out = "<";
        out.append(node.name());
        out.append(">");
        return out;
    }

    std::string_view text_;
};

// Splits "{a,b}" into two numbers; `text` must be exactly one brace pair.
std::optional<std::pair<float, float>> parsePair(std::string_view text) {
    // For "{12, 34}" the braces come off, the comma splits the rest into "12" and " 34", and
    // toReal trims the blank. "{1,2,3}" fails because "2,3" is not one whole number.
    text = trim(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto a = toReal(text.substr(0, comma));
    auto b = toReal(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{static_cast<float>(*a), static_cast<float>(*b)};
}

}  // namespace

PlistValue PlistValue::fromString(std::string s) {
    PlistValue v;
    v.value_ = std::move(s);
    return v;
}
PlistValue PlistValue::fromInteger(std::int64_t i) {
    PlistValue v;
    v.value_ = i;
    return v;
}
PlistValue PlistValue::fromReal(double d) {
    PlistValue v;
    v.value_ = d;
    return v;
}
PlistValue PlistValue::fromBool(bool b) {
    PlistValue v;
    v.value_ = b;
    return v;
}
PlistValue PlistValue::fromArray(Array a) {
    PlistValue v;
    // The container sits behind a shared pointer, so copying a PlistValue shares the items instead
    // of duplicating the tree. Dictionaries are held the same way.
    v.value_ = std::make_shared<Array>(std::move(a));
    return v;
}
PlistValue PlistValue::fromDict(Dict d) {
    PlistValue v;
    v.value_ = std::make_shared<Dict>(std::move(d));
    return v;
}

// Scalars are written out as text; arrays, dictionaries and the null value give the fallback.
std::string PlistValue::asString(std::string fallback) const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value_)) {
        char buffer[64];
        // Writes the shortest text that reads back as the same double, independent of the locale:
        // 0.5 gives "0.5" and 3.0 gives "3".
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return ec == std::errc{} ? std::string(buffer, end) : fallback;
    }
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&value_)) return toReal(*s).value_or(fallback);
    return fallback;
}

// Reals lose their fraction, so 2.9 gives 2 and -2.9 gives -2. Those too large for the cast give
// the fallback, as does NaN, since its comparison is false.
std::int64_t PlistValue::asInteger(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    if (const auto* d = std::get_if<double>(&value_))
        return std::fabs(*d) < 9.0e18 ? static_cast<std::int64_t>(*d) : fallback;
    if (const auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value_)) {
        // Whole integers are tried first because a double cannot hold every 64-bit value exactly;
        // only text such as "12.0" takes the second route.
        if (auto v = toInteger(*s)) return *v;
        if (auto r = toReal(*s); r && std::fabs(*r) < 9.0e18) return static_cast<std::int64_t>(*r);
    }
    return fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i != 0;
    if (const auto* d = std::get_if<double>(&value_)) return *d != 0.0;
    if (const auto* s = std::get_if<std::string>(&value_)) {
        // The match is exact and case-sensitive, so "yes" or "True" gives the fallback.
        if (*s == "true" || *s == "YES" || *s == "1") return true;
        if (*s == "false" || *s == "NO" || *s == "0") return false;
    }
    return fallback;
}

const PlistValue::Array& PlistValue::asArray() const {
    // Stands in for any value that is not an array, so callers can loop over the result without
    // checking the kind first.
    static const Array* empty = new Array;
    if (const auto* a = std::get_if<std::shared_ptr<Array>>(&value_)) return **a;
    return *empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict* empty = new Dict;
    if (const auto* d = std::get_if<std::shared_ptr<Dict>>(&value_)) return **d;
    return *empty;
}

// Neither throws nor inserts: a missing key, or a value that is not a dictionary, gives the shared
// null value. Use contains to tell a missing key from a present one. The reference points into
// this value's dictionary and must not outlive it.
const PlistValue& PlistValue::operator[](std::string_view key) const {
    const Dict& dict = asDict();
    auto it = dict.find(key);
    return it == dict.end() ? nullValue() : it->second;
}

bool PlistValue::contains(std::string_view key) const { return asDict().contains(key); }

PlistResult parsePlist(std::string_view xml, std::string_view file) {
    pugi::xml_document doc;
    // No entity or DOCTYPE expansion beyond the standard ones: pugixml never fetches anything.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        // load_buffer parses a private copy, so xml is still unchanged here and the offset can be
        // turned into a line and column.
        const std::size_t offset = parsed.offset > 0 ? static_cast<std::size_t>(parsed.offset) : 0;
        return PlistResult::failure(lineAndColumn(xml, offset),
                                    std::string("not well-formed XML (") + parsed.description() + ")")
            .inFile(file);
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) return PlistResult::failure({}, "no <plist> element").inFile(file);
    // Only the first element inside <plist> becomes the result; text before it and anything after
    // it are ignored.
    pugi::xml_node top;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() == pugi::node_element) {
            top = child;
            break;
        }
    }
    if (!top) return PlistResult::failure({}, "empty <plist>").inFile(file);
    PlistValue value;
    Converter converter(xml);
    if (!converter.convert(top, 0, value)) return PlistResult(std::move(converter.error)).inFile(file);
    return value;
}

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    auto p = parsePair(text);
    if (!p) return std::nullopt;
    return Vec2{p->first, p->second};
}

std::optional<Size> parsePlistSize(std::string_view text) {
    auto p = parsePair(text);
    if (!p) return std::nullopt;
    return Size{p->first, p->second};
}

std::optional<Rect> parsePlistRect(std::string_view text) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    // For "{{2,3},{10,20}}" inner is "{2,3},{10,20}". The first '}' is at index 4, so the origin
    // comes from "{2,3}" and rest is ",{10,20}", whose part after the comma is the size.
    std::string_view inner = trim(text.substr(1, text.size() - 2));
    // "{x,y},{w,h}": split at the comma between the two brace pairs.
    const std::size_t close = inner.find('}');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = trim(inner.substr(close + 1));
    if (rest.empty() || rest.front() != ',') return std::nullopt;
    auto origin = parsePair(inner.substr(0, close + 1));
    auto size = parsePair(rest.substr(1));
    if (!origin || !size) return std::nullopt;
    return Rect{origin->first, origin->second, size->first, size->second};
}

}  // namespace qe
