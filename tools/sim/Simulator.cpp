/*
 * Carries out parsed script commands against an engine running on a headless backend, and writes
 * what the game shows, stores and plays as JSON lines. Each command enters through execute, which
 * first checks that the application is launched and in a fitting state, then hands over to a
 * method. Input commands queue events on the backend and then run a frame, because the queued
 * input is delivered by that frame. The queries walk the running scene from the Director, and
 * press, the touch targets and the drag starts build on the same tree walks and box arithmetic.
 * Problems come back as a failed Outcome with a message.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "tools/sim/Utf8.h"

namespace quillo::sim {
namespace {

using Json = nlohmann::ordered_json;

// The one finger the script's touch commands use.
constexpr int kTouchId = 0;

Outcome failure(std::string message) { return Outcome{false, false, std::move(message)}; }

// Texts from the game (names, labels, stored values) may hold bytes that are not UTF-8; they are
// written with U+FFFD in their place rather than failing the dump.
std::string dumpLine(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Three decimals: enough for design points, and the lines stay stable and readable.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Visits `node` and its subtree in drawing order (children below z 0, the node, the rest), the way
// the renderer does; a transition draws its two scenes first. Hidden subtrees are skipped when
// `visibleOnly` is set.
template <typename Fn>
void forEachInDrawingOrder(qe::Node& node, bool visibleOnly, Fn&& fn) {
    // Leaving here drops the whole subtree, so a visible child of a hidden parent is not visited
    // either.
    if (visibleOnly && !node.isVisible()) return;
    if (auto* transition = dynamic_cast<qe::TransitionScene*>(&node)) {
        // The scene that is not on top goes first, so that for a caller keeping the last match the
        // scene in front wins.
        qe::Scene* first = transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
        qe::Scene* second = transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
        if (first) forEachInDrawingOrder(*first, visibleOnly, fn);
        if (second) forEachInDrawingOrder(*second, visibleOnly, fn);
    }
    // The split below stops at the first child with z 0 or more, which is right only when the
    // children are in z order. With z values -1, 0, 2 the first child is visited before the node
    // and the other two after it.
    node.sortAllChildren();
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        forEachInDrawingOrder(*children[i], visibleOnly, fn);
    fn(node);
    for (; i < children.size(); ++i) forEachInDrawingOrder(*children[i], visibleOnly, fn);
}

// Visible nodes in the order the scene holds them, a transition's two scenes first (the order the
// in-process soak has always used: it decides which target a seed picks).
template <typename Fn>
void forEachVisible(qe::Node& node, Fn&& fn) {
    // Unlike the drawing order walk, this one sorts nothing and visits a node before all its
    // children, even those with a negative z.
    if (!node.isVisible()) return;
    if (auto* transition = dynamic_cast<qe::TransitionScene*>(&node)) {
        if (transition->getOutScene()) forEachVisible(*transition->getOutScene(), fn);
        if (transition->getInScene()) forEachVisible(*transition->getInScene(), fn);
    }
    fn(node);
    for (qe::Node* child : node.getChildren()) forEachVisible(*child, fn);
}

// The node's bounding box as the player sees it: its content rectangle through every parent's
// transform, in design points (origin bottom left), from its lowest corner `lo` to `hi`.
struct WorldBox {
    qe::Vec2 lo, hi;
};
// All four corners are needed because a parent may rotate or flip the node. A 100 by 50 node
// turned by 90 degrees gives a box 50 wide and 100 high, which two opposite corners would not give
// at every angle. Starting from the first corner rather than from zero keeps the origin out of a
// box that does not contain it.
WorldBox worldBox(const qe::Node& node) {
    const qe::Size& s = node.getContentSize();
    const qe::Vec2 corners[] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    const qe::Vec2 first = node.convertToWorldSpace(corners[0]);
    WorldBox box{first, first};
    for (const qe::Vec2& c : corners) {
        const qe::Vec2 p = node.convertToWorldSpace(c);
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    }
    return box;
}

// The same box as [x, y, width, height].
Json boxJson(const qe::Node& node) {
    const auto [lo, hi] = worldBox(node);
    return Json::array({rounded(lo.x), rounded(lo.y), rounded(hi.x - lo.x), rounded(hi.y - lo.y)});
}

// Builds the JSON of a node and, by recursion, of all below it. Hidden nodes are included and
// marked by "visible", while "text", "picture", "animation" and "children" appear only when there
// is something to put in them.
Json nodeJson(qe::Node& node) {
    Json j;
    j["class"] = node.className();
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["z"] = node.getLocalZOrder();
    j["visible"] = node.isVisible();
    j["position"] = Json::array({rounded(node.getPositionX()), rounded(node.getPositionY())});
    j["size"] = Json::array({rounded(node.getContentSize().width), rounded(node.getContentSize().height)});
    j["opacity"] = node.getOpacity();
    j["box"] = boxJson(node);
    qe::NodeDescription description;
    node.describe(description);
    if (!description.text.empty()) j["text"] = description.text;
    if (!description.picture.empty()) j["picture"] = description.picture;
    if (!description.animation.empty()) j["animation"] = description.animation;
    // A transition's two scenes get keys of their own, "out" and "in", and either is left out when
    // the transition does not hold it.
    if (auto* transition = dynamic_cast<qe::TransitionScene*>(&node)) {
        if (transition->getOutScene()) j["out"] = nodeJson(*transition->getOutScene());
        if (transition->getInScene()) j["in"] = nodeJson(*transition->getInScene());
    }
    node.sortAllChildren();
    if (!node.getChildren().empty()) {
        Json children = Json::array();
        for (qe::Node* child : node.getChildren()) children.push_back(nodeJson(*child));
        j["children"] = std::move(children);
    }
    return j;
}

// A sound's file as the game named it, and where it was found below the assets.
void addFile(Json& j, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    j["file"] = p.filename().string();
    const fs::path& root = qe::FileUtils::getInstance().resourceRoot();
    // With an error code the path functions report failure here instead of throwing. The path is
    // then kept as given, as it is for a file outside the root: below /a/assets,
    // /a/assets/sfx/x.mp3 becomes sfx/x.mp3, but /a/other/x.mp3 would start with ".." and stays
    // whole. The empty test must come before begin() is read.
    std::error_code ec;
    fs::path relative = root.empty() ? p : fs::relative(p, root, ec);
    if (ec || relative.empty() || relative.begin()->string() == "..") relative = p;
    j["path"] = relative.generic_string();
}

}  // namespace

// The backend reads its start time from options_, since the parameter has been moved from by then;
// options_ must therefore stay declared before backend_. The stage is 640 by 1136 design points.
Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)),
      backend_(std::make_unique<qe::HeadlessBackend>(qe::HeadlessConfig{options_.startTime, {640, 1136}})) {
    // A button's handler name comes from its layout file (a panel with a click handler counts too).
    if (!options_.handlerName) {
        options_.handlerName = [](const qe::Node& node) {
            auto* widget = dynamic_cast<const qe::ui::Widget*>(&node);
            return widget ? widget->getCallbackName() : std::string();
        };
    }
}

// Defined here, where the included engine headers make the owned types complete, as a unique_ptr
// needs in order to delete them.
Simulator::~Simulator() = default;

std::ostream& Simulator::out() { return options_.out ? *options_.out : std::cout; }

void Simulator::frame() {
    // One frame of game time: the frame that delivers the queued input.
    backend_->runFor(qe::Director::getInstance().getAnimationInterval());
}

// Works in two passes: the first switch refuses commands whose preconditions do not hold, the
// second carries them out. A command missing from the first list, such as wait, host or a dump,
// runs even before launch, so a new command that needs the application must be added to both.
Outcome Simulator::execute(const Command& command) {
    using K = CommandKind;
    const std::string_view name = commandName(command.kind);
    switch (command.kind) {
        case K::Tap:
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::Drag:
        case K::Press:
        case K::Type:
        case K::Erase:
        case K::KeyBack:
        case K::Background:
        case K::Foreground:
        case K::Set:
            if (!application_) return failure(std::string(name) + ": nothing is running (launch first)");
            // Background passes this test so that its own case below can answer with "already in
            // the background"; set passes because it changes a stored value and needs no touch or
            // key.
            if (backend_->isInBackground() && command.kind != K::Foreground && command.kind != K::Background &&
                command.kind != K::Set)
                return failure(std::string(name) + ": the application is in the background (foreground first)");
            break;
        default:
            break;
    }

    switch (command.kind) {
        case K::Launch:
            return launch();
        case K::Wait:
            // Wait runs the game's frames for that long, whereas sleep moves the clock in one jump
            // and may go backwards.
            backend_->runFor(command.seconds);
            return {};
        case K::Sleep:
            backend_->jump(command.seconds);
            return {};
        case K::Background:
            if (backend_->isInBackground()) return failure("background: already in the background");
            backend_->enterBackground();
            return {};
        case K::Foreground:
            if (!backend_->isInBackground()) return failure("foreground: not in the background");
            backend_->enterForeground();
            return {};
        case K::Quit:
            // The second flag tells the caller to end the script; no other outcome built in this
            // file sets it.
            return Outcome{true, true, {}};
        case K::Tap:
            return tap(command.from);
        case K::TouchDown:
            // The finger stays down after this command. Later moves and the release use the same
            // touch id, so they continue this touch, and wait commands may stand between them.
            backend_->touchDown(kTouchId, command.from);
            frame();
            return {};
        case K::TouchMove:
            backend_->touchMove(kTouchId, command.from);
            frame();
            return {};
        case K::TouchUp:
            backend_->touchUp(kTouchId, command.from);
            frame();
            return {};
        case K::Drag:
            return drag(command);
        case K::Press:
            return press(command.text);
        case K::Type:
            return type(command.text);
        case K::Erase:
            return erase();
        case K::KeyBack:
            backend_->keyPress(qe::KeyCode::Back);
            backend_->keyRelease(qe::KeyCode::Back);
            frame();
            return {};
        case K::Host:
            return host(command);
        case K::Set:
            return set(command);
        case K::DumpTree:
            out() << treeJson() << '\n' << std::flush;
            return {};
        case K::DumpStore:
            return dumpStore(false);
        case K::DumpStoreRaw:
            return dumpStore(true);
        case K::DumpHost:
            return dumpHost();
        case K::DumpTargets:
            return dumpTargets();
        case K::DumpAudio:
            return dumpAudio();
        case K::Shot:
            return shot(command.text);
    }
    return failure("unhandled command");
}

// Can succeed only once for a Simulator, because application_ stays set afterwards and a second
// launch is refused.
Outcome Simulator::launch() {
    if (application_) return failure("launch: the application has already launched");
    if (!options_.makeApplication) return failure("launch: no application in this build");
    std::unique_ptr<qe::Application> app = options_.makeApplication();
    if (!app) return failure("launch: the application could not be made");
    // Ownership moves to the member before the backend is given a reference, so the application
    // outlives this call.
    application_ = std::move(app);
    if (!backend_->launch(*application_)) return failure("launch: the application did not start");
    // The first frame puts the first scene on the stage.
    frame();
    return {};
}

// Down and up are queued together and delivered by the same frame, so a tap takes one frame of
// game time.
Outcome Simulator::tap(qe::Vec2 point) {
    backend_->touchDown(kTouchId, point);
    backend_->touchUp(kTouchId, point);
    frame();
    return {};
}

Outcome Simulator::drag(const Command& command) {
    double interval = qe::Director::getInstance().getAnimationInterval();
    // Turns the duration into whole frames, at least one. At 60 frames a second, 0.5 seconds gives
    // 30 steps: the down in frame 1, moves in frames 2 to 30 and the up in frame 31. An interval
    // of zero would divide by zero and counts as one step.
    long steps = interval > 0 ? std::lround(command.seconds / interval) : 1;
    if (steps < 1) steps = 1;
    // Down in the first frame, a move in each frame after, up in the frame `seconds` later.
    backend_->touchDown(kTouchId, command.from);
    frame();
    for (long i = 1; i < steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        backend_->touchMove(kTouchId, qe::Vec2::lerp(command.from, command.to, t));
        frame();
    }
    // The loop ends one step short of the target, at 29/30 in the example above. This last move
    // puts the finger exactly on the end point before it is lifted, both in the same frame.
    backend_->touchMove(kTouchId, command.to);
    backend_->touchUp(kTouchId, command.to);
    frame();
    return {};
}

// Finds the node that a press name means, or null when no scene runs or nothing visible matches.
// Each match overwrites the one before, which leaves the front-most.
qe::Node* Simulator::findPressable(std::string_view name) const {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // The last match in drawing order is the one in front.
    const PressTarget target = splitPressTarget(name);
    qe::Node* byName = nullptr;
    qe::Node* byHandler = nullptr;
    forEachInDrawingOrder(*scene, true, [&](qe::Node& node) {
        // A tag narrows the search for names and handlers alike. With "#7" any node tagged 7 will
        // do; with "ok#7" the node must also be called "ok" or have "ok" as its handler.
        if (target.tag && node.getTag() != *target.tag) return;
        if (target.tag && target.name.empty()) {
            byName = &node;
            return;
        }
        if (node.getName() == target.name) byName = &node;
        if (options_.handlerName && options_.handlerName(node) == target.name) byHandler = &node;
    });
    // A node's own name wins over a handler name, even when the node with the handler is drawn in
    // front.
    return byName ? byName : byHandler;
}

// Lists the visible widgets that take touches, each with its centre and, where one exists, a name
// that press resolves to that very widget.
std::vector<TouchTarget> Simulator::touchTargets() const {
    std::vector<TouchTarget> targets;
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return targets;
    forEachVisible(*scene, [&](qe::Node& node) {
        auto* widget = dynamic_cast<qe::ui::Widget*>(&node);
        if (!widget || !widget->isTouchEnabled()) return;
        const qe::Size& size = node.getContentSize();
        qe::Vec2 centre = node.convertToWorldSpace({size.width / 2, size.height / 2});
        // Drops centres that are not numbers or lie far outside the 640 by 1136 stage. The finite
        // tests are needed because every comparison with NaN is false and would let it through.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || std::abs(centre.x) > 2000 ||
            std::abs(centre.y) > 3000)
            return;
        TouchTarget target{centre, {}};
        // `press` takes the front-most node of a name: use the name only where it means this node.
        for (const std::string& name : {node.getName(), widget->getCallbackName()}) {
            // Asks the same search that press uses. Of two buttons called "ok" only the front one
            // gets that name; the other falls back to its callback name if that leads to it, and
            // otherwise is listed by its centre alone.
            if (!name.empty() && findPressable(name) == &node) {
                target.press = name;
                break;
            }
        }
        targets.push_back(std::move(target));
    });
    return targets;
}

namespace {

// Collects the drag starts under `node`; `listening`: some node above listens to touches.
void collectDragStarts(qe::Node& node, bool listening, std::vector<DragStart>& out) {
    // A widget that takes touches is a touch target, with all it holds; one that lets the touches
    // through to what lies under it (a piece its layer drags about) is a drag start as well.
    auto* widget = dynamic_cast<qe::ui::Widget*>(&node);
    // A touch-enabled widget that swallows touches ends the walk here with its whole subtree, as a
    // hidden node does. One that does not swallow them is recorded below, but its children are not
    // visited.
    const bool target = widget && widget->isTouchEnabled();
    if (!node.isVisible() || (target && widget->isSwallowTouches())) return;
    const bool own = target || qe::Director::getInstance().getEventDispatcher().hasLiveTouchListener(&node);
    // The flag is passed by value, so it reaches the nodes below this one but not its siblings.
    listening = listening || own;
    // A fully transparent node is not recorded, yet its children are still visited.
    if (listening && node.getDisplayedOpacity() > 0) {
        const auto [lo, hi] = worldBox(node);
        const float area = (hi.x - lo.x) * (hi.y - lo.y);
        const qe::Vec2 centre = (lo + hi) * 0.5f;
        const qe::Size screen = qe::Director::getInstance().getVisibleSize();
        // Keeps boxes with a real area, a centre on the screen and at most a quarter of its size,
        // which leaves out full-screen layers that listen for their children. On a 640 by 1136
        // screen the limit is 181760 square points: a 400 by 400 box passes, a 500 by 400 one does
        // not.
        if (std::isfinite(area) && area > 0 && area <= screen.width * screen.height / 4 && centre.x >= 0 &&
            centre.y >= 0 && centre.x <= screen.width && centre.y <= screen.height)
            out.push_back({centre, own});
    }
    if (target) return;
    for (qe::Node* child : node.getChildren()) collectDragStarts(*child, listening, out);
}

}  // namespace

std::vector<DragStart> Simulator::dragStarts() const {
    std::vector<DragStart> out;
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    // Touches wait while a transition runs.
    if (!scene || dynamic_cast<qe::TransitionScene*>(scene)) return out;
    collectDragStarts(*scene, false, out);
    return out;
}

// Names what is showing: the running scene's class first, then "Scene/Child" for each visible
// direct child whose class ends in "VC" or is "Alert". A child of class MenuVC in a scene of class
// Scene gives "Scene/MenuVC". During a transition only the transition's own class is listed, and
// without a scene the list is empty.
std::vector<std::string> Simulator::screens() const {
    std::vector<std::string> out;
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return out;
    const std::string name(scene->className());
    out.push_back(name);
    if (dynamic_cast<qe::TransitionScene*>(scene)) return out;
    for (qe::Node* child : scene->getChildren()) {
        std::string_view cls = child->className();
        if (child->isVisible() && (cls.size() > 2 && (cls.substr(cls.size() - 2) == "VC" || cls == "Alert")))
            out.push_back(name + "/" + std::string(cls));
    }
    return out;
}

// Puts all that can be acted on now into one line. A target is [x, y], with a third element when
// press can reach it by name. "grips" repeats those of the "drags" whose node takes touches itself
// rather than through a node above it.
std::string Simulator::targetsJson() const {
    Json j;
    j["screens"] = screens();
    j["background"] = backend_->isInBackground();
    j["text"] = qe::ImeDispatcher::shared().attached() != nullptr;
    Json targets = Json::array();
    for (const TouchTarget& t : touchTargets()) {
        Json target = Json::array({rounded(t.centre.x), rounded(t.centre.y)});
        if (!t.press.empty()) target.push_back(t.press);
        targets.push_back(std::move(target));
    }
    j["targets"] = std::move(targets);
    Json drags = Json::array();
    Json grips = Json::array();
    for (const DragStart& d : dragStarts()) {
        drags.push_back(Json::array({rounded(d.centre.x), rounded(d.centre.y)}));
        if (d.grip) grips.push_back(Json::array({rounded(d.centre.x), rounded(d.centre.y)}));
    }
    j["drags"] = std::move(drags);
    j["grips"] = std::move(grips);
    return dumpLine(j);
}

Outcome Simulator::dumpTargets() {
    out() << targetsJson() << "\n";
    out().flush();
    return {};
}

// Presses by touching the centre of the node found, so the game gets an ordinary tap and no
// handler is called directly. The name is split again only to word the error message.
Outcome Simulator::press(const std::string& name) {
    qe::Node* node = findPressable(name);
    if (!node) {
        const PressTarget target = splitPressTarget(name);
        if (target.tag && target.name.empty())
            return failure("press: no visible node with tag " + std::to_string(*target.tag));
        if (target.tag)
            return failure("press: no visible node or button called " + quoteInput(target.name) + " with tag " +
                           std::to_string(*target.tag));
        return failure("press: no visible node or button called " + quoteInput(name));
    }
    const qe::Size& size = node->getContentSize();
    // The scene sits at the origin, so its space is design points.
    qe::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    return tap(centre);
}

Outcome Simulator::set(const Command& command) {
    if (!options_.setValue) return failure("set: the game's stored values are not in this build");
    std::string error;
    if (!options_.setValue(command.text, command.value, error)) return failure("set: " + error);
    return {};
}

// Needs a text field attached before the first character. Each character costs a frame, so a text
// of four characters moves the game on by four frames, and an empty text runs none.
Outcome Simulator::type(const std::string& text) {
    if (!qe::ImeDispatcher::shared().attached()) return failure("type: no text field is taking text (tap one first)");
    // As a keyboard would: one character a frame.
    for (const std::string& character : splitUtf8(text)) {
        backend_->insertText(character);
        frame();
    }
    return {};
}

Outcome Simulator::erase() {
    if (!qe::ImeDispatcher::shared().attached()) return failure("erase: no text field is taking text (tap one first)");
    backend_->deleteBackward();
    frame();
    return {};
}

Outcome Simulator::host(const Command& command) {
    if (!options_.callHost) return failure("host: the host bridge is not in this build");
    std::string error;
    // An empty error from the callback means that the name is unknown, which gets a message of its
    // own; any other error is passed on as an excerpt.
    if (!options_.callHost(command.text, command.number, error))
        return failure("host: " + (error.empty() ? "no callback " + quoteInput(command.text) : excerpt(error)));
    return {};
}

// Writes the whole store as one object. Starting from an explicit object makes an empty store come
// out as {} rather than null. A value that does not decode keeps its key with null, so it can be
// told from an empty string.
Outcome Simulator::dumpStore(bool raw) {
    if (!raw && !options_.decodeStoreValue)
        return failure("dump store: the game's store coding is not in this build (dump store --raw works)");
    Json j = Json::object();
    for (const auto& [key, stored] : qe::SettingsStore::shared().entries()) {
        if (raw) {
            j[key] = stored;
        } else if (std::optional<std::string> plain = options_.decodeStoreValue(key, stored)) {
            j[key] = *plain;
        } else {
            j[key] = nullptr;  // does not decode
        }
    }
    out() << dumpLine(j) << '\n' << std::flush;
    return {};
}

// The host's calls come first and the message boxes after them, so the output does not show how
// the two were interleaved in time.
Outcome Simulator::dumpHost() {
    // Without a host bridge nothing can have called the host; the system's message boxes are the
    // engine's own and are written either way.
    if (options_.takeHostCalls)
        for (const std::string& line : options_.takeHostCalls()) out() << line << '\n';
    for (const qe::MessageBoxText& box : backend_->takeMessageBoxes()) {
        Json j;
        j["messageBox"] = {{"title", box.title}, {"text", box.text}};
        out() << dumpLine(j) << '\n';
    }
    out() << std::flush;
    return {};
}

// Writes one line for each recorded sound event except preloads, and succeeds with no output when
// the audio engine has no recorder.
Outcome Simulator::dumpAudio() {
    qe::RecordingAudioBackend* recorder = qe::AudioEngine::getInstance().recorder();
    if (!recorder) return {};
    using Kind = qe::AudioRecord::Kind;
    for (const qe::AudioRecord& record : recorder->take()) {
        if (record.kind == Kind::PreloadEffect) continue;  // loads, neither starts nor stops
        Json j;
        j["kind"] = qe::audioRecordKindName(record.kind);
        switch (record.kind) {
            case Kind::PlayEffect:
                addFile(j, record.file);
                j["id"] = record.id;
                j["loop"] = record.loop;
                break;
            case Kind::StopEffect:
                j["id"] = record.id;
                break;
            case Kind::PlayMusic:
                addFile(j, record.file);
                j["loop"] = record.loop;
                break;
            case Kind::EffectsVolume:
            case Kind::MusicVolume:
                j["volume"] = rounded(record.value);
                break;
            // The remaining kinds carry no details and are written with their "kind" alone.
            default:
                break;
        }
        out() << dumpLine(j) << '\n';
    }
    out() << std::flush;
    return {};
}

Outcome Simulator::shot(const std::string& file) {
    if (!options_.screenshot) return failure("shot: no renderer yet");
    std::string error;
    if (!options_.screenshot(file, error)) return failure("shot: " + excerpt(error));
    return {};
}

// Without a running scene the result is the JSON word null, so a tree dump still writes one valid
// line.
std::string Simulator::treeJson() const {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return "null";
    return dumpLine(nodeJson(*scene));
}

}  // namespace quillo::sim
