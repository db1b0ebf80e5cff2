#pragma once

// The parsed content of a layout file (docs/layout-format.md describes the text): a tree of node
// descriptions and a timeline. Readers of custom classes receive one LayoutNodeData and hand it to
// CSLoader::applyNodeProperties after creating their object.
//
// Every property is optional: a property the file leaves out keeps the created node's own default
// (a sprite's anchor is its centre, a panel's its corner, and so on).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "engine/scene/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace qe {

// The kinds of node a layout file can describe ("type" in the file).
enum class LayoutNodeType {
    Node,
    Scene,
    Layer,
    Sprite,
    ImageView,
    Button,
    Text,
    TextField,
    Panel,
    ScrollView,
    PageView,
    LoadingBar,
    ProgressTimer,
    Scale9Sprite,
    LayerColor,
    LayerGradient,
    Label,
    ProjectNode,  // another layout file placed here
};

// The name of a type as the file writes it ("Panel"), and back.
const char* layoutNodeTypeName(LayoutNodeType type);
std::optional<LayoutNodeType> layoutNodeTypeFromName(std::string_view name);

struct LayoutTextData {
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<Color4B> color;
    std::optional<Size> areaSize;  // wrap width and box height (0 = follows the text)
    std::optional<TextHAlignment> hAlign;
    std::optional<TextVAlignment> vAlign;
    // A rim round the glyphs (colour and width) and a moved copy under the text (colour and
    // offset), for texts that must read on busy pictures.
    std::optional<Color4B> outlineColor;
    std::optional<float> outlineSize;
    std::optional<Color4B> shadowColor;
    std::optional<Vec2> shadowOffset;
};

struct LayoutNodeData {
    LayoutNodeType type = LayoutNodeType::Node;
    std::string customClass;  // "" for a plain engine node; else the reader is customClass + "Reader"
    std::string name;
    // Where the node sits in the file ("root/panel/Button_1"), for log lines.
    std::string path;

    // --- generic properties ----------------------------------------------------------------------
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Size> size;
    std::optional<Vec2> anchor;
    std::optional<Vec2> scale;
    std::optional<float> rotation;  // degrees, clockwise
    std::optional<Vec2> skew;
    std::optional<bool> visible;
    std::optional<Color3B> color;
    std::optional<std::uint8_t> opacity;
    std::optional<int> zOrder;
    std::optional<bool> cascadeOpacity;
    std::optional<bool> cascadeColor;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<ui::LayoutRule> layout;
    std::string userData;  // free text for the game's readers

    // --- widgets ---------------------------------------------------------------------------------
    std::string callbackName;
    std::string callbackType;  // "Click" (default) or "Touch"
    std::optional<bool> touchEnabled;
    std::optional<bool> swallowTouches;
    std::optional<bool> enabled;
    std::optional<bool> bright;

    // --- pictures --------------------------------------------------------------------------------
    std::optional<std::string> picture;  // sprites, images, bars, timers, nine-slices
    std::optional<std::string> normal;   // buttons
    std::optional<std::string> pressed;
    std::optional<std::string> disabled;
    std::optional<bool> scale9;
    std::optional<Rect> capInsets;      // x from the left, y from the top, of the picture
    std::optional<bool> pressedAction;  // buttons grow when pressed
    std::optional<float> zoomScale;

    // --- texts -----------------------------------------------------------------------------------
    LayoutTextData text;   // texts, labels, text fields
    LayoutTextData title;  // buttons
    std::optional<std::string> placeholder;
    std::optional<Color4B> placeholderColor;
    std::optional<int> maxLength;
    std::optional<bool> password;

    // --- panels ----------------------------------------------------------------------------------
    std::optional<ui::Layout::BackGroundColorType> backgroundType;
    std::optional<Color3B> backgroundColor;
    std::optional<Color3B> backgroundEndColor;
    std::optional<std::uint8_t> backgroundOpacity;
    std::optional<Vec2> backgroundVector;
    std::optional<std::string> backgroundImage;
    std::optional<bool> clipping;

    // --- scroll and page views -------------------------------------------------------------------
    std::optional<ui::ScrollView::Direction> direction;
    std::optional<Size> innerSize;
    std::optional<bool> bounce;
    std::optional<bool> inertia;
    std::optional<float> scrollThreshold;

    // --- bars and timers -------------------------------------------------------------------------
    std::optional<float> percent;
    std::optional<bool> barFromRight;  // loading bar filled from the right
    std::optional<bool> radial;        // progress timer type
    std::optional<Vec2> midpoint;
    std::optional<Vec2> barChangeRate;
    std::optional<bool> reverse;

    // --- layers ----------------------------------------------------------------------------------
    std::optional<Color4B> startColor;  // gradient layers
    std::optional<Color4B> endColor;
    std::optional<Vec2> vector;

    // --- nested files ----------------------------------------------------------------------------
    std::string file;  // ProjectNode: the layout file placed here

    std::vector<LayoutNodeData> children;
};

// A timeline: keyframes per node and property, and named frame ranges.
struct TimelineKey {
    int frame = 0;
    // One of these carries the value, by the track's property.
    float number = 0;
    Vec2 pair;
    Color3B color;
    bool flag = false;
    std::string text;
    // How the value moves from this key to the next: "linear" (default), "step" (holds), or an
    // ease ("quadIn", "quadOut", "quadInOut", "sineIn", "sineOut", "sineInOut", "backOut",
    // "bounceOut", "elasticOut").
    std::string ease;
};

// The eases a key may name, and the eased fraction of `t` (0 to 1) by one of them. "step" holds
// the value (0 until the next key); "" and "linear" are straight lines.
bool isTimelineEase(std::string_view name);
float timelineEase(std::string_view name, float t);

enum class TimelineProperty {
    Position,
    Scale,
    Rotation,
    Skew,
    Anchor,
    Opacity,
    Color,
    Visible,
    Picture,
    ZOrder,
    Event
};
const char* timelinePropertyName(TimelineProperty property);

struct TimelineTrack {
    // The node: a path of child names from the root ("panel/Button_1"; "" is the root). A single
    // name that is not a direct child is looked for anywhere under the root.
    std::string target;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // sorted by frame
};

struct TimelineSequence {
    std::string name;
    int start = 0;
    int end = 0;  // inclusive
};

struct TimelineData {
    float fps = 60.0f;
    int duration = 0;  // frames; the last frame of the whole timeline
    std::vector<TimelineSequence> sequences;
    std::vector<TimelineTrack> tracks;
};

struct LayoutFile {
    LayoutNodeData root;
    TimelineData timeline;
};

// Parses the text of a layout file; `file` names it in a failure. A failure says where and what
// (position "root/panel", message "\"position\" must be [x, y]").
using LayoutParseResult = Result<std::shared_ptr<const LayoutFile>>;
LayoutParseResult parseLayoutFile(std::string_view text, std::string_view file = {});

// Limits that keep a hostile or broken file from exhausting the stack or the memory.
inline constexpr int kLayoutMaxDepth = 64;         // nesting of nodes
inline constexpr int kLayoutMaxNestedFiles = 8;    // ProjectNode inside ProjectNode
inline constexpr int kTimelineMaxFrame = 1000000;  // frames

}  // namespace qe
