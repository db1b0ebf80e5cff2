// Layout files as JSON (docs/layout-format.md). The parser never throws: the JSON library is used
// in its non-throwing mode and every value is type-checked before it is read, so a broken file
// gives one message naming the place and the problem.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/JsonChecks.h"
#include "engine/layout/LayoutData.h"

namespace qe {
namespace {

using json_detail::Json;

// The position of a name is its enum value, and both lookups at the end of the namespace rely on
// it. "Scene" stands at index 1, so it is read as the LayoutNodeType with value 1. Keep this list
// in the order of the enum.
constexpr std::array<const char*, 18> kTypeNames{
    "Node",          "Scene",        "Layer",      "Sprite",        "ImageView", "Button",
    "Text",          "TextField",    "Panel",      "ScrollView",    "PageView",  "LoadingBar",
    "ProgressTimer", "Scale9Sprite", "LayerColor", "LayerGradient", "Label",     "ProjectNode"};
// Compares sizes only, and counts on ProjectNode being the last enumerator. Two names in swapped
// places would still compile and would quietly exchange their types.
static_assert(kTypeNames.size() == static_cast<std::size_t>(LayoutNodeType::ProjectNode) + 1);

// Used in both directions: timeline() turns the index of a match into a TimelineProperty, and
// timelinePropertyName() indexes by the enum. "rotation" at index 2 is therefore the property with
// value 2.
constexpr std::array<const char*, 11> kPropertyNames{"position", "scale",   "rotation", "skew",   "anchor", "opacity",
                                                     "color",    "visible", "picture",  "zOrder", "event"};
// Catches a property added on one side only, as long as Event stays the last enumerator. It does
// not check the order.
static_assert(kPropertyNames.size() == static_cast<std::size_t>(TimelineProperty::Event) + 1);

// Coordinates beyond this are nonsense in a 2D screen and would overflow later arithmetic.
constexpr double kMaxCoordinate = 1.0e7;

// Walks the JSON tree and fills the layout structures. Each reader returns false once an error is
// recorded, so callers chain the calls with || or && and stop at the first failure; the order of
// the calls decides which of several mistakes is reported. After a failure the output may be half
// filled and must be dropped, as parseLayoutFile() does.
class Parser : public json_detail::CheckedReader {
public:
    // --- scalar readers: each returns false (and records the error) on a wrong type ---------------

    bool optFloat(const Json& node, const std::string& where, const char* key, std::optional<float>& out,
                  double lo = -kMaxCoordinate, double hi = kMaxCoordinate) {
        auto it = node.find(key);
        // An absent key counts as success and leaves out untouched. That is how an empty optional
        // comes to mean "not given in the file", as opposed to an explicit 0; the other opt
        // readers follow the same rule.
        if (it == node.end()) return true;
        double v = 0;
        // The value is taken as a double and checked against lo and hi first; only an accepted
        // value is narrowed to float.
        if (!number(*it, where, key, lo, hi, v)) return false;
        out = static_cast<float>(v);
        return true;
    }

    // The default bounds are exactly the range of int, which is what makes the narrowing cast
    // below lossless. A caller that passes its own bounds must stay inside that range.
    bool optInt(const Json& node, const std::string& where, const char* key, std::optional<int>& out,
                long long lo = std::numeric_limits<int>::min(), long long hi = std::numeric_limits<int>::max()) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        long long v = 0;
        if (!integer(*it, where, key, lo, hi, v)) return false;
        out = static_cast<int>(v);
        return true;
    }

    // Goes through optInt() with bounds 0 to 255 instead of casting directly, so 256 is an error
    // and does not wrap around to 0.
    bool optByte(const Json& node, const std::string& where, const char* key, std::optional<std::uint8_t>& out) {
        std::optional<int> v;
        if (!optInt(node, where, key, v, 0, 255)) return false;
        if (v) out = static_cast<std::uint8_t>(*v);
        return true;
    }

    bool optBool(const Json& node, const std::string& where, const char* key, std::optional<bool>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        // Numbers are not taken as truth values: 0 and 1 are refused here.
        if (!it->is_boolean()) return fail(where, quoted(key) + " must be true or false");
        out = it->get<bool>();
        return true;
    }

    bool optString(const Json& node, const std::string& where, const char* key, std::optional<std::string>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        if (!it->is_string()) return fail(where, quoted(key) + " must be a string");
        out = it->get<std::string>();
        return true;
    }

    // For fields that are plain strings with a default: if the key is absent, out keeps what it
    // held before the call. node() uses this to preset the type. The caller cannot tell an absent
    // key from one that repeats the default.
    bool string(const Json& node, const std::string& where, const char* key, std::string& out) {
        std::optional<std::string> v;
        if (!optString(node, where, key, v)) return false;
        if (v) out = std::move(*v);
        return true;
    }

    // Takes the value itself and not the object around it, so that optPair() and the timeline keys
    // can share it. out is written only after both numbers have passed, so a bad y does not leave
    // a new x behind.
    bool pairValue(const Json& j, const std::string& where, const char* key, Vec2& out) {
        if (!j.is_array() || j.size() != 2) return fail(where, quoted(key) + " must be [x, y]");
        double x = 0, y = 0;
        if (!number(j[0], where, key, -kMaxCoordinate, kMaxCoordinate, x) ||
            !number(j[1], where, key, -kMaxCoordinate, kMaxCoordinate, y))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    bool optPair(const Json& node, const std::string& where, const char* key, std::optional<Vec2>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        Vec2 v;
        if (!pairValue(*it, where, key, v)) return false;
        out = v;
        return true;
    }

    bool optSize(const Json& node, const std::string& where, const char* key, std::optional<Size>& out) {
        std::optional<Vec2> v;
        if (!optPair(node, where, key, v)) return false;
        if (v) {
            // The pair reader allows negative numbers because positions need them, so the sign is
            // checked here. Zero is allowed: [0, 50] passes and [-1, 50] is refused.
            if (v->x < 0 || v->y < 0) return fail(where, quoted(key) + " must not be negative");
            out = Size{v->x, v->y};
        }
        return true;
    }

    bool optRect(const Json& node, const std::string& where, const char* key, std::optional<Rect>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        if (!it->is_array() || it->size() != 4) return fail(where, quoted(key) + " must be [x, y, width, height]");
        // Collected in a local array first, so out stays as it was if, say, the fourth number is
        // bad.
        std::array<double, 4> v{};
        for (std::size_t i = 0; i < 4; ++i)
            if (!number((*it)[i], where, key, -kMaxCoordinate, kMaxCoordinate, v[i])) return false;
        out = Rect{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                   static_cast<float>(v[3])};
        return true;
    }

    // [r, g, b] or [r, g, b, a], each 0 to 255.
    bool colorValue(const Json& j, const std::string& where, const char* key, Color4B& out, bool allowAlpha) {
        // The length test also protects the loop below: it keeps j.size() at 4 or less, which is
        // the size of the array written to.
        bool shapeOk = j.is_array() && (j.size() == 3 || (allowAlpha && j.size() == 4));
        if (!shapeOk)
            return fail(where,
                        quoted(key) + (allowAlpha ? " must be [r, g, b] or [r, g, b, a]" : " must be [r, g, b]"));
        // Alpha starts at 255 and is overwritten only by a fourth element, so [10, 20, 30] becomes
        // 10, 20, 30, 255, fully opaque.
        std::array<long long, 4> c{255, 255, 255, 255};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!integer(j[i], where, key, 0, 255, c[i])) return false;
        out = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]),
               static_cast<std::uint8_t>(c[3])};
        return true;
    }

    bool optColor3(const Json& node, const std::string& where, const char* key, std::optional<Color3B>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        Color4B c;
        // Alpha is switched off, so a four-part color is reported as an error and its last part is
        // not silently dropped. The 255 that colorValue() fills in for alpha is left out of the
        // result.
        if (!colorValue(*it, where, key, c, false)) return false;
        out = Color3B{c.r, c.g, c.b};
        return true;
    }

    bool optColor4(const Json& node, const std::string& where, const char* key, std::optional<Color4B>& out) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        Color4B c;
        if (!colorValue(*it, where, key, c, true)) return false;
        out = c;
        return true;
    }

    template <typename E, std::size_t N>
    bool optEnum(const Json& node, const std::string& where, const char* key,
                 const std::array<std::pair<const char*, E>, N>& table, std::optional<E>& out) {
        // Names are compared exactly, including case. An absent key returns before the search and
        // leaves out empty, so the table needs no entry for "not set".
        std::optional<std::string> s;
        if (!optString(node, where, key, s)) return false;
        if (!s) return true;
        for (const auto& [name, value] : table) {
            if (*s == name) {
                out = value;
                return true;
            }
        }
        // The message is built from the same table that is searched, so a new entry shows up in
        // the error text by itself. The separator is skipped for the first name only.
        std::string choices;
        for (const auto& entry : table) choices += (choices.empty() ? "" : ", ") + quoted(entry.first);
        return fail(where, quoted(key) + " must be one of " + choices);
    }

    // --- nodes -----------------------------------------------------------------------------------

    bool text(const Json& node, const std::string& where, LayoutTextData& out, const char* colorKey) {
        static constexpr std::array<std::pair<const char*, TextHAlignment>, 3> hAligns{
            {{"left", TextHAlignment::Left}, {"center", TextHAlignment::Center}, {"right", TextHAlignment::Right}}};
        static constexpr std::array<std::pair<const char*, TextVAlignment>, 3> vAligns{
            {{"top", TextVAlignment::Top}, {"center", TextVAlignment::Center}, {"bottom", TextVAlignment::Bottom}}};
        // Serves both the text of a node and the "title" object inside it. The color key is a
        // parameter because a node already uses plain "color" for its own three-part color, so its
        // text color has to go by another name, while a title has no such clash. The && chain
        // stops at the first bad field.
        return optString(node, where, "text", out.text) && optString(node, where, "font", out.font) &&
               optFloat(node, where, "fontSize", out.fontSize, 0, 10000) &&
               optColor4(node, where, colorKey, out.color) && optSize(node, where, "areaSize", out.areaSize) &&
               optEnum(node, where, "hAlign", hAligns, out.hAlign) &&
               optEnum(node, where, "vAlign", vAligns, out.vAlign) &&
               optColor4(node, where, "outlineColor", out.outlineColor) &&
               optFloat(node, where, "outlineSize", out.outlineSize, 0, 64) &&
               optColor4(node, where, "shadowColor", out.shadowColor) &&
               optPair(node, where, "shadowOffset", out.shadowOffset);
    }

    bool layoutRule(const Json& j, const std::string& where, ui::LayoutRule& rule) {
        if (!j.is_object()) return fail(where, "\"layout\" must be an object");
        using H = ui::LayoutRule::HorizontalEdge;
        using V = ui::LayoutRule::VerticalEdge;
        static constexpr std::array<std::pair<const char*, H>, 4> hEdges{
            {{"none", H::None}, {"left", H::Left}, {"right", H::Right}, {"center", H::Center}}};
        static constexpr std::array<std::pair<const char*, V>, 4> vEdges{
            {{"none", V::None}, {"bottom", V::Bottom}, {"top", V::Top}, {"center", V::Center}}};
        // Everything is read into optionals before the rule is touched. The precedence between a
        // pair and its single values is then set by the code below and not by the order of keys in
        // the file.
        std::optional<Vec2> percentPosition, percentSize;
        std::optional<float> px, py, pw, ph, left, right, top, bottom;
        std::optional<H> hEdge;
        std::optional<V> vEdge;
        std::optional<bool> stretchW, stretchH;
        // Problems inside the object are reported one level deeper, for example at "root/layout".
        std::string at = where + "/layout";
        if (!optPair(j, at, "percentPosition", percentPosition) || !optFloat(j, at, "percentX", px) ||
            !optFloat(j, at, "percentY", py) || !optPair(j, at, "percentSize", percentSize) ||
            !optFloat(j, at, "percentWidth", pw) || !optFloat(j, at, "percentHeight", ph) ||
            !optEnum(j, at, "horizontalEdge", hEdges, hEdge) || !optEnum(j, at, "verticalEdge", vEdges, vEdge) ||
            !optFloat(j, at, "leftMargin", left) || !optFloat(j, at, "rightMargin", right) ||
            !optFloat(j, at, "topMargin", top) || !optFloat(j, at, "bottomMargin", bottom) ||
            !optBool(j, at, "stretchWidth", stretchW) || !optBool(j, at, "stretchHeight", stretchH))
            return false;
        // The pair is applied first so that a single axis can override it. With percentPosition
        // [0.5, 0.5] and percentX 0.25 the result is x 0.25 and y 0.5, with both axes switched on.
        // Swapping these blocks would let the pair win.
        if (percentPosition) {
            rule.usePercentX = rule.usePercentY = true;
            rule.positionPercent = *percentPosition;
        }
        // On its own this switches on the x axis only; the y flag and the y value stay as
        // LayoutRule set them.
        if (px) {
            rule.usePercentX = true;
            rule.positionPercent.x = *px;
        }
        if (py) {
            rule.usePercentY = true;
            rule.positionPercent.y = *py;
        }
        // Same precedence as for the position: the pair first, then width or height alone on top
        // of it.
        if (percentSize) {
            rule.usePercentWidth = rule.usePercentHeight = true;
            rule.sizePercent = *percentSize;
        }
        if (pw) {
            rule.usePercentWidth = true;
            rule.sizePercent.x = *pw;
        }
        if (ph) {
            rule.usePercentHeight = true;
            rule.sizePercent.y = *ph;
        }
        // From here on the fields are assigned whether or not the key was given, so absent keys
        // mean no edge, zero margins and no stretching, whatever LayoutRule starts with.
        rule.horizontalEdge = hEdge.value_or(H::None);
        rule.verticalEdge = vEdge.value_or(V::None);
        rule.leftMargin = left.value_or(0);
        rule.rightMargin = right.value_or(0);
        rule.topMargin = top.value_or(0);
        rule.bottomMargin = bottom.value_or(0);
        rule.stretchWidth = stretchW.value_or(false);
        rule.stretchHeight = stretchH.value_or(false);
        return true;
    }

    // Reads one node and, through recursion, its whole subtree. The keys of every kind of node are
    // read whatever the type is: a scroll "direction" on a "Sprite" is still checked and stored,
    // and it is up to the user of the data to pick what fits. Keys that no reader asks for are
    // ignored. where is the path used in messages, and depth is 0 for the root.
    bool node(const Json& j, const std::string& where, int depth, LayoutNodeData& out) {
        // Tested before anything else, so the recursion ends here. A node at exactly
        // kLayoutMaxDepth is still accepted, and with the root at 0 a tree can have
        // kLayoutMaxDepth + 1 levels.
        if (depth > kLayoutMaxDepth) return fail(where, "nodes nested deeper than " + std::to_string(kLayoutMaxDepth));
        if (!j.is_object()) return fail(where, "a node must be an object");

        // Preset for a node without "type"; string() leaves it alone when the key is absent. A
        // type that is present but unknown is an error and does not fall back to this.
        std::string typeName = "Node";
        if (!string(j, where, "type", typeName)) return false;
        auto type = layoutNodeTypeFromName(typeName);
        if (!type) return fail(where, "unknown node type " + quoted(typeName));
        out.type = *type;
        if (!string(j, where, "class", out.customClass) || !string(j, where, "name", out.name)) return false;
        // Keeps the same path that error messages use, so the place of the node in the file is
        // still known after the JSON is gone.
        out.path = where;

        // Generic properties.
        std::optional<float> uniformScale;
        // "scale" may be one number or a pair: 2 becomes {2, 2}. Reading the optional is valid
        // here because the key is known to exist, so optFloat() either fills it or returns false.
        // Anything that is not a number goes to optPair(), which accepts an absent key and reports
        // a wrong shape.
        if (auto it = j.find("scale"); it != j.end() && it->is_number()) {
            if (!optFloat(j, where, "scale", uniformScale)) return false;
            out.scale = Vec2{*uniformScale, *uniformScale};
        } else if (!optPair(j, where, "scale", out.scale)) {
            return false;
        }
        if (!optInt(j, where, "tag", out.tag) || !optPair(j, where, "position", out.position) ||
            !optSize(j, where, "size", out.size) || !optPair(j, where, "anchor", out.anchor) ||
            !optFloat(j, where, "rotation", out.rotation) || !optPair(j, where, "skew", out.skew) ||
            !optBool(j, where, "visible", out.visible) || !optColor3(j, where, "color", out.color) ||
            !optByte(j, where, "opacity", out.opacity) || !optInt(j, where, "zOrder", out.zOrder) ||
            !optBool(j, where, "cascadeOpacity", out.cascadeOpacity) ||
            !optBool(j, where, "cascadeColor", out.cascadeColor) || !optBool(j, where, "flipX", out.flipX) ||
            !optBool(j, where, "flipY", out.flipY) || !string(j, where, "userData", out.userData))
            return false;
        // The optional rule is set whenever the key is present. Even an empty object gives the
        // node a rule, one with no edges and zero margins, which differs from a node with no
        // "layout" at all.
        if (auto it = j.find("layout"); it != j.end()) {
            ui::LayoutRule rule;
            if (!layoutRule(*it, where, rule)) return false;
            out.layout = rule;
        }

        // Widgets.
        if (!string(j, where, "callback", out.callbackName) || !string(j, where, "callbackType", out.callbackType))
            return false;
        // Leaving the key out is fine. A given value must match exactly, so "click" is refused.
        if (!out.callbackType.empty() && out.callbackType != "Click" && out.callbackType != "Touch")
            return fail(where, "\"callbackType\" must be \"Click\" or \"Touch\"");
        if (!optBool(j, where, "touchEnabled", out.touchEnabled) ||
            !optBool(j, where, "swallowTouches", out.swallowTouches) || !optBool(j, where, "enabled", out.enabled) ||
            !optBool(j, where, "bright", out.bright))
            return false;

        // Pictures.
        if (!optString(j, where, "picture", out.picture) || !optString(j, where, "normal", out.normal) ||
            !optString(j, where, "pressed", out.pressed) || !optString(j, where, "disabled", out.disabled) ||
            !optBool(j, where, "scale9", out.scale9) || !optRect(j, where, "capInsets", out.capInsets) ||
            !optBool(j, where, "pressedAction", out.pressedAction) ||
            !optFloat(j, where, "zoomScale", out.zoomScale, -10, 10))
            return false;

        // Texts.
        if (!text(j, where, out.text, "textColor")) return false;
        // Reads the same set of fields as the text of the node, but from the nested object, with
        // the key "color" and with paths such as "root/title".
        if (auto it = j.find("title"); it != j.end()) {
            if (!it->is_object()) return fail(where, "\"title\" must be an object");
            if (!text(*it, where + "/title", out.title, "color")) return false;
        }
        if (!optString(j, where, "placeholder", out.placeholder) ||
            !optColor4(j, where, "placeholderColor", out.placeholderColor) ||
            !optInt(j, where, "maxLength", out.maxLength, 0, 100000) || !optBool(j, where, "password", out.password))
            return false;

        // Panels.
        if (auto it = j.find("background"); it != j.end()) {
            // Has to come before the readers below, which look up keys in the value and expect an
            // object.
            if (!it->is_object()) return fail(where, "\"background\" must be an object");
            using T = ui::Layout::BackGroundColorType;
            static constexpr std::array<std::pair<const char*, T>, 3> types{
                {{"none", T::None}, {"solid", T::Solid}, {"gradient", T::Gradient}}};
            // A background that is not an object is reported at the node itself; a bad field
            // inside it is reported at this longer path.
            std::string at = where + "/background";
            if (!optEnum(*it, at, "type", types, out.backgroundType) ||
                !optColor3(*it, at, "color", out.backgroundColor) ||
                !optColor3(*it, at, "endColor", out.backgroundEndColor) ||
                !optByte(*it, at, "opacity", out.backgroundOpacity) ||
                !optPair(*it, at, "vector", out.backgroundVector) || !optString(*it, at, "image", out.backgroundImage))
                return false;
        }
        if (!optBool(j, where, "clipping", out.clipping)) return false;

        // Scroll and page views.
        using D = ui::ScrollView::Direction;
        static constexpr std::array<std::pair<const char*, D>, 4> directions{
            {{"none", D::None}, {"vertical", D::Vertical}, {"horizontal", D::Horizontal}, {"both", D::Both}}};
        if (!optEnum(j, where, "direction", directions, out.direction) ||
            !optSize(j, where, "innerSize", out.innerSize) || !optBool(j, where, "bounce", out.bounce) ||
            !optBool(j, where, "inertia", out.inertia) ||
            !optFloat(j, where, "scrollThreshold", out.scrollThreshold, 0, kMaxCoordinate))
            return false;

        // Bars and timers.
        static constexpr std::array<std::pair<const char*, bool>, 2> barDirections{{{"left", false}, {"right", true}}};
        // Two-way choices are stored as a bool through the enum reader: "radial" gives true, "bar"
        // gives false. An absent key still leaves the optional empty, so there are three states to
        // handle.
        static constexpr std::array<std::pair<const char*, bool>, 2> progressTypes{{{"bar", false}, {"radial", true}}};
        // The range is wider than 0 to 100, so 150 or -20 gets through. Code that uses the
        // percentage cannot assume it lies within the bar.
        if (!optFloat(j, where, "percent", out.percent, -1.0e6, 1.0e6) ||
            !optEnum(j, where, "barDirection", barDirections, out.barFromRight) ||
            !optEnum(j, where, "progressType", progressTypes, out.radial) ||
            !optPair(j, where, "midpoint", out.midpoint) || !optPair(j, where, "barChangeRate", out.barChangeRate) ||
            !optBool(j, where, "reverse", out.reverse))
            return false;

        // Layers and nested files.
        if (!optColor4(j, where, "startColor", out.startColor) || !optColor4(j, where, "endColor", out.endColor) ||
            !optPair(j, where, "vector", out.vector) || !string(j, where, "file", out.file))
            return false;
        // Can be tested only now, when both the type and "file" have been read. Other types may
        // carry a "file" too; it is stored without complaint.
        if (out.type == LayoutNodeType::ProjectNode && out.file.empty())
            return fail(where, "a \"ProjectNode\" needs a \"file\"");

        // No "children" key means a leaf. Children are stored in file order.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"children\" must be an array");
            out.children.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                std::string childName;
                // The name is looked at ahead of the recursive call because it is part of the path
                // that call reports errors with. Nothing is reported here: if the child is not an
                // object or its name is not a string, the index stands in and node() raises the
                // error.
                if (c.is_object())
                    if (auto n = c.find("name"); n != c.end() && n->is_string()) childName = n->get<std::string>();
                // A child called "ok" under the root gets "root/ok"; a second child without a name
                // gets "root/#1", counted from zero among all the children.
                std::string at = where + "/" + (childName.empty() ? "#" + std::to_string(i) : childName);
                LayoutNodeData child;
                // The child is built in a local and appended only on success. Moving it afterwards
                // hands over its own subtree without copying it.
                if (!node(c, at, depth + 1, child)) return false;
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

    // --- timeline --------------------------------------------------------------------------------

    bool keyValue(const Json& key, const std::string& where, TimelineProperty property, TimelineKey& out) {
        // A key without a value is an error, unlike most fields in this parser, because there is
        // no sensible default to move towards.
        auto it = key.find("value");
        if (it == key.end()) return fail(where, "a key needs a \"value\"");
        const Json& v = *it;
        double d = 0;
        long long n = 0;
        Color4B c;
        // The property decides both the expected JSON type and which field of the key is filled:
        // pair, number, color, flag or text. The others keep their defaults, so a reader of the
        // key has to go by the property of its track. There is no default label, which lets
        // compilers warn when a new property is not handled.
        switch (property) {
            case TimelineProperty::Scale:
                // The same shorthand as for the scale of a node: 1.5 is stored as {1.5, 1.5}.
                if (v.is_number()) {
                    if (!number(v, where, "value", -kMaxCoordinate, kMaxCoordinate, d)) return false;
                    out.pair = {static_cast<float>(d), static_cast<float>(d)};
                    return true;
                }
                return pairValue(v, where, "value", out.pair);
            case TimelineProperty::Position:
            case TimelineProperty::Skew:
            case TimelineProperty::Anchor:
                return pairValue(v, where, "value", out.pair);
            case TimelineProperty::Rotation:
                if (!number(v, where, "value", -kMaxCoordinate, kMaxCoordinate, d)) return false;
                out.number = static_cast<float>(d);
                return true;
            case TimelineProperty::Opacity:
                // Read as a number and kept as a float, so a key may hold 127.5, whereas the
                // opacity of a node goes through the integer reader.
                if (!number(v, where, "value", 0, 255, d)) return false;
                out.number = static_cast<float>(d);
                return true;
            case TimelineProperty::Color:
                // Three parts only, as the key stores no alpha.
                if (!colorValue(v, where, "value", c, false)) return false;
                out.color = {c.r, c.g, c.b};
                return true;
            case TimelineProperty::Visible:
                if (!v.is_boolean()) return fail(where, "\"value\" must be true or false");
                out.flag = v.get<bool>();
                return true;
            case TimelineProperty::Picture:
            case TimelineProperty::Event:
                if (!v.is_string()) return fail(where, "\"value\" must be a string");
                out.text = v.get<std::string>();
                return true;
            case TimelineProperty::ZOrder:
                if (!integer(v, where, "value", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
                    return false;
                out.number = static_cast<float>(n);
                return true;
        }
        // Reached only if property holds a value that is none of the enumerators.
        return fail(where, "unknown property");
    }

    // Reads the two lists, sequences and tracks, and works out the total length while doing so.
    // Both lists may be absent, which leaves them empty.
    bool timeline(const Json& j, TimelineData& out) {
        const std::string where = "timeline";
        if (!j.is_object()) return fail(where, "the timeline must be an object");
        std::optional<float> fps;
        std::optional<int> duration;
        if (!optFloat(j, where, "fps", fps, 1, 1000) || !optInt(j, where, "duration", duration, 0, kTimelineMaxFrame))
            return false;
        // After this fps is either 60 or a value from 1 to 1000, so dividing by it later cannot
        // mean dividing by zero.
        out.fps = fps.value_or(60.0f);
        // The given duration is a minimum. Every sequence end and every key can push it up: a
        // duration of 30 with a key at frame 45 ends as 45, while a duration of 100 with the same
        // key stays 100.
        int lastFrame = duration.value_or(0);

        if (auto it = j.find("sequences"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"sequences\" must be an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& s = (*it)[i];
                std::string at = where + "/sequences/#" + std::to_string(i);
                if (!s.is_object()) return fail(at, "a sequence must be an object");
                TimelineSequence seq;
                std::optional<int> start, end;
                if (!string(s, at, "name", seq.name) || !optInt(s, at, "start", start, 0, kTimelineMaxFrame) ||
                    !optInt(s, at, "end", end, 0, kTimelineMaxFrame))
                    return false;
                if (seq.name.empty()) return fail(at, "a sequence needs a \"name\"");
                // Both are optionals so that a missing frame can be told from frame 0, which is a
                // valid start.
                if (!start || !end) return fail(at, "a sequence needs \"start\" and \"end\"");
                // Equal frames are allowed, so a sequence from 10 to 10 passes.
                if (*end < *start) return fail(at, "\"end\" comes before \"start\"");
                seq.start = *start;
                seq.end = *end;
                lastFrame = std::max(lastFrame, seq.end);
                out.sequences.push_back(std::move(seq));
            }
        }

        if (auto it = j.find("tracks"); it != j.end()) {
            if (!it->is_array()) return fail(where, "\"tracks\" must be an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& t = (*it)[i];
                std::string at = where + "/tracks/#" + std::to_string(i);
                if (!t.is_object()) return fail(at, "a track must be an object");
                TimelineTrack track;
                std::string propertyName;
                // The target is only checked for being a string. It is not compared with the node
                // tree, which this method does not see.
                if (!string(t, at, "target", track.target) || !string(t, at, "property", propertyName)) return false;
                // Also covers a track without "property": the name then stays empty, matches
                // nothing in the table and is reported as unknown.
                auto found = std::find_if(kPropertyNames.begin(), kPropertyNames.end(),
                                          [&](const char* n) { return propertyName == n; });
                if (found == kPropertyNames.end()) return fail(at, "unknown property " + quoted(propertyName));
                // The distance from the start of the table is the enum value. This must be known
                // before the keys are read, because keyValue() chooses the type of each value by
                // it.
                track.property = static_cast<TimelineProperty>(found - kPropertyNames.begin());
                auto keys = t.find("keys");
                // The array has to be there but may be empty, so a finished track can have no keys
                // at all.
                if (keys == t.end() || !keys->is_array()) return fail(at, "a track needs \"keys\" (an array)");
                for (std::size_t k = 0; k < keys->size(); ++k) {
                    const Json& key = (*keys)[k];
                    std::string kat = at + "/keys/#" + std::to_string(k);
                    if (!key.is_object()) return fail(kat, "a key must be an object");
                    TimelineKey out2;
                    std::optional<int> frame;
                    if (!optInt(key, kat, "frame", frame, 0, kTimelineMaxFrame)) return false;
                    // Frame 0 is valid, so absence is tested on the optional and not on the
                    // number.
                    if (!frame) return fail(kat, "a key needs a \"frame\"");
                    out2.frame = *frame;
                    if (!keyValue(key, kat, track.property, out2) || !string(key, kat, "ease", out2.ease)) return false;
                    // If "ease" is absent, the default of TimelineKey goes through this test as
                    // well.
                    if (!isTimelineEase(out2.ease)) return fail(kat, "unknown ease " + quoted(out2.ease));
                    lastFrame = std::max(lastFrame, out2.frame);
                    track.keys.push_back(std::move(out2));
                }
                // Keys may be written in any order, but afterwards each track is ascending by
                // frame. The sort is stable, so keys on the same frame keep their file order:
                // frames 10, 0, 10 become 0, then the first 10, then the second.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
                out.tracks.push_back(std::move(track));
            }
        }
        out.duration = lastFrame;
        return true;
    }
};

}  // namespace

// Indexes without a range check, so type must be one of the enumerators.
const char* layoutNodeTypeName(LayoutNodeType type) { return kTypeNames[static_cast<std::size_t>(type)]; }

// The reverse of layoutNodeTypeName(). The match is exact, including case, and an unknown name
// gives an empty optional for the caller to report, as node() does.
std::optional<LayoutNodeType> layoutNodeTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i]) return static_cast<LayoutNodeType>(i);
    return std::nullopt;
}

// Like layoutNodeTypeName(), this needs a real enumerator, as the index is not checked.
const char* timelinePropertyName(TimelineProperty property) {
    return kPropertyNames[static_cast<std::size_t>(property)];
}

// Runs the whole job: JSON text, then the node tree, then the timeline. Every way out with an
// error goes through inFile(), so each message carries the file name.
LayoutParseResult parseLayoutFile(std::string_view text, std::string_view file) {
    Result<Json> doc = json_detail::parseJson(text);
    if (!doc) return LayoutParseResult(doc.error()).inFile(file);
    if (!doc->is_object()) return LayoutParseResult::failure({}, "the file must be a JSON object").inFile(file);
    auto root = doc->find("root");
    if (root == doc->end()) return LayoutParseResult::failure({}, "the file has no \"root\" node").inFile(file);
    // Filled in through this local pointer. If a step fails, the pointer goes out of scope and the
    // half-built layout goes with it.
    auto layout = std::make_shared<LayoutFile>();
    Parser parser;
    bool ok = parser.node(*root, "root", 0, layout->root);
    // The timeline is optional and is read only after the tree has succeeded, so an error in the
    // tree is the one that gets reported.
    if (ok)
        if (auto tl = doc->find("timeline"); tl != doc->end()) ok = parser.timeline(*tl, layout->timeline);
    if (!ok) return LayoutParseResult(parser.error).inFile(file);
    // From here on the layout is handed out as const. The only mutable pointer is moved from, so
    // the holders of the result can share it without one changing it for another.
    return std::shared_ptr<const LayoutFile>(std::move(layout));
}

}  // namespace qe
