#pragma once

// Runs parsed script commands against the game on the headless backend.
//
// Input commands queue their input and run the frame that delivers it, so that what they cause is
// visible to the next command (a tap is one frame, 1/120 s at the game's rate). Dumps write one
// line of JSON each to the output stream. The game's own parts (the store's coding, the host
// bridge, a screenshot renderer) are reached through the hooks in SimulatorOptions, so that the
// runner depends on the engine only; a missing hook makes its command fail with a message, or dump
// nothing.

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/Script.h"

namespace qe {
class Application;
class HeadlessBackend;
class Node;
}  // namespace qe

namespace quillo::sim {

struct SimulatorOptions {
    // Makes the application object at `launch`.
    std::function<std::unique_ptr<qe::Application>()> makeApplication;
    std::time_t startTime = 0;    // the wall clock at the start
    std::ostream* out = nullptr;  // where dumps go (standard output when null)

    // dump store: the plain text of one stored value, or nothing when it does not decode.
    std::function<std::optional<std::string>(std::string_view key, std::string_view stored)> decodeStoreValue;
    // host NAME [INT]: calls the host callback; false and `error` when there is no such callback.
    std::function<bool(std::string_view name, std::optional<int> value, std::string& error)> callHost;
    // dump host: the host calls made since the previous take, one JSON text each.
    std::function<std::vector<std::string>()> takeHostCalls;
    // press NAME: the layout handler name of a button, empty for a node that is not a button.
    // Defaults to the handler name a widget got from its layout file.
    std::function<std::string(const qe::Node&)> handlerName;
    // set KEY VALUE: stores VALUE under KEY as the game would, typed by the game's key catalogue;
    // false and `error` for an unknown key or a value of the wrong type.
    std::function<bool(std::string_view key, std::string_view value, std::string& error)> setValue;
    // shot FILE.png: draws the running scene into the file; false and `error` when it cannot.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

// Something on the screen that takes touches.
struct TouchTarget {
    qe::Vec2 centre;    // design points
    std::string press;  // a name `press` finds this very node by, or empty (then it is tapped)
};

// Where a drag could pick something up.
struct DragStart {
    qe::Vec2 centre;    // design points
    bool grip = false;  // the piece takes touches itself (a listener of its own, or a widget that
                        // lets its touches through): what a player reaches for first
};

struct Outcome {
    bool ok = true;
    bool quit = false;  // the script asked the process to end now
    std::string error;  // when !ok: what went wrong, without the line prefix
};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    Outcome execute(const Command& command);

    qe::HeadlessBackend& backend() { return *backend_; }
    bool isLaunched() const { return application_ != nullptr; }

    // The running scene as one line of JSON ("null" when there is none).
    std::string treeJson() const;
    // The front-most visible node called `name`, or else the front-most visible button whose
    // handler name is `name`; null when there is neither. "#TAG" is the front-most visible node
    // with that tag, "NAME#TAG" the front-most one with that name (or handler name) and tag.
    qe::Node* findPressable(std::string_view name) const;

    // The visible widgets that take touches, in the order the scene holds them (a transition's
    // two scenes first), wherever they are, whatever screen this is.
    std::vector<TouchTarget> touchTargets() const;
    // Where a drag could pick something up: the centres of the visible, drawn pieces (nothing
    // larger than a quarter of the screen) of the nodes that listen to touches themselves, the
    // pieces' own listeners included, and of the widgets that take touches but let them through
    // to what lies under them; nothing in a widget that keeps its touches (a button). A soap bar or
    // a shower head that a layer moves under the finger is found here without its name.
    std::vector<DragStart> dragStarts() const;
    // The screens showing, by class: the running scene (a transition's own class while one
    // runs), and "Scene/Layer" for each visible layer on it made from a layout of its own (a
    // dialog ending in VC, an alert).
    std::vector<std::string> screens() const;
    // What a player could do now, as one line of JSON: the screens, whether the game is in the
    // background, whether typed text goes somewhere, the touch targets and the drag starts.
    std::string targetsJson() const;

private:
    Outcome launch();
    Outcome tap(qe::Vec2 point);
    Outcome drag(const Command& command);
    Outcome press(const std::string& name);
    Outcome type(const std::string& text);
    Outcome erase();
    Outcome host(const Command& command);
    Outcome dumpStore(bool raw);
    Outcome dumpHost();
    Outcome dumpAudio();
    Outcome dumpTargets();
    Outcome shot(const std::string& file);
    Outcome set(const Command& command);
    void frame();
    std::ostream& out();

    SimulatorOptions options_;
    std::unique_ptr<qe::HeadlessBackend> backend_;
    std::unique_ptr<qe::Application> application_;
};

}  // namespace quillo::sim
