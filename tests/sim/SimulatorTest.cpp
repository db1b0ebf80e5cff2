// The simulator's commands run in-process against a small test application: what each command does
// to the game, what the dumps write, and which commands fail with which message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/asset/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "tools/sim/EmptyApplication.h"
#include "tools/sim/Simulator.h"

using namespace quillo::sim;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Handed to the simulator in SetUp and the base of the clock checks: after a wait of 2 and a sleep
// of 3600 the clock must read kStart + 3602.
constexpr std::time_t kStart = 1767225600;

// A node that describes itself like a label.
class TextNode : public qe::Node {
public:
    // The node goes to autorelease before it is returned, so a caller adds it to a parent and
    // doesn't delete it.
    static TextNode* create(std::string text) {
        auto* node = new TextNode;
        node->text_ = std::move(text);
        node->autorelease();
        return node;
    }
    const char* className() const override { return "TextNode"; }
    // Setting the text is what gives this node a "text" key in the tree dump; plain nodes leave it
    // unset and have no such key.
    void describe(qe::NodeDescription& out) const override { out.text = text_; }

private:
    std::string text_;
};

// What a touch listener on the scene saw, as "began x,y" / "moved x,y" / "ended x,y".
struct TouchLog {
    std::vector<std::string> lines;
    void note(const char* what, qe::Touch* t) {
        // The casts drop fractions, so the tests use touches that fall on whole coordinates.
        lines.push_back(std::string(what) + " " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                        std::to_string(static_cast<int>(t->getLocation().y)));
    }
};

// The test application: a scene with a few named nodes and a touch listener on it.
class TestApp : public EmptyApplication {
public:
    // The log belongs to the fixture and must outlive the application, whose listener writes to it
    // through this pointer.
    explicit TestApp(TouchLog* touches) : touches_(touches) {}
    bool applicationDidFinishLaunching() override {
        EmptyApplication::applicationDidFinishLaunching();
        qe::Scene* scene = qe::Scene::create();
        qe::Node* back = qe::Node::create();
        // Three nodes share the name "bt", at z 1, 5 and 9, so that press has to choose between
        // them.
        back->setName("bt");
        back->setContentSize({100, 100});
        back->setPosition(0, 0);
        scene->addChild(back, 1);
        qe::Node* front = qe::Node::create();
        front->setName("bt");
        front->setTag(7);
        front->setContentSize({40, 20});
        // Position and size put the centre at 300 + 20 and 500 + 10, the point 320,510 that the
        // press tests expect.
        front->setPosition(300, 500);
        scene->addChild(front, 5);
        qe::Node* hidden = qe::Node::create();
        hidden->setName("bt");
        // It has the highest z of the three, so a search that ignored visibility would pick it.
        hidden->setVisible(false);
        hidden->setContentSize({10, 10});
        hidden->setPosition(600, 1000);
        scene->addChild(hidden, 9);
        TextNode* label = TextNode::create("Hello");
        label->setName("label");
        // Added last but with the lowest z, so a dump in the order of adding would put it in the
        // wrong place.
        scene->addChild(label, -1);
        auto* listener = qe::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](qe::Touch* t, qe::Event*) {
            touches_->note("began", t);
            // Claims the touch; a listener that returns false here gets no moved or ended for it.
            return true;
        };
        listener->onTouchMoved = [this](qe::Touch* t, qe::Event*) { touches_->note("moved", t); };
        listener->onTouchEnded = [this](qe::Touch* t, qe::Event*) { touches_->note("ended", t); };
        // The listener hangs on the scene and not on a node, so the log also shows touches that
        // hit none of the named nodes.
        qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
        qe::Director::getInstance().replaceScene(scene);
        return true;
    }

private:
    TouchLog* touches_;
};

// A scene whose pieces a drag could pick up, or not: a panel (a widget that takes no touches
// itself) that listens to touches holds a soap bar (found), a button with a picture in it, a
// backdrop as large as the screen, a piece drawn see-through and a hidden one (none of them
// found); a layer that does not listen holds a sponge (not found) and a shower head, a widget that
// takes touches and lets them through (found); a lone knob has a listener of its own (found).
class DragApp : public EmptyApplication {
public:
    bool applicationDidFinishLaunching() override {
        EmptyApplication::applicationDidFinishLaunching();
        qe::Scene* scene = qe::Scene::create();
        qe::EventDispatcher& events = qe::Director::getInstance().getEventDispatcher();
        // Makes a node one that listens to touches, with a listener that claims whatever begins.
        // What happens to the touch afterwards doesn't matter for finding drag starts.
        auto listen = [&](qe::Node* node) {
            auto* listener = qe::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](qe::Touch*, qe::Event*) { return true; };
            events.addEventListenerWithSceneGraphPriority(listener, node);
        };
        // Returns the node so that a caller can go on to hide it, fade it or give it a listener in
        // the same expression.
        auto piece = [](qe::Node* parent, qe::Node* node, qe::Vec2 at, qe::Size size) {
            node->setContentSize(size);
            node->setPosition(at);
            parent->addChild(node);
            return node;
        };
        qe::Node* bath = qe::ui::Widget::create();
        // With the anchor at the lower left the panel covers 0,0 to 640,1136, so the positions of
        // its children are also scene positions.
        bath->setAnchorPoint({0, 0});
        bath->setContentSize({640, 1136});
        scene->addChild(bath);
        listen(bath);
        // Centre 100 + 30 and 300 + 20, so this is the start at 130,320.
        piece(bath, qe::Node::create(), {100, 300}, {60, 40});  // the soap
        auto* button = qe::ui::Widget::create();
        // It takes touches and, unlike the shower head below, isn't told to let them through.
        // Neither it nor the picture inside it counts as a start.
        button->setTouchEnabled(true);
        piece(button, qe::Node::create(), {10, 10}, {20, 20});
        piece(bath, button, {300, 300}, {60, 40});
        piece(bath, qe::Node::create(), {0, 0}, {640, 1136});  // the backdrop
        piece(bath, qe::Node::create(), {400, 300}, {60, 40})->setOpacity(0);
        piece(bath, qe::Node::create(), {500, 300}, {60, 40})->setVisible(false);
        // As large as the panel but without a listener, so the sponge differs from the soap in the
        // parent that would have to move it.
        qe::Node* room = piece(scene, qe::Node::create(), {0, 0}, {640, 1136});
        piece(room, qe::Node::create(), {100, 700}, {60, 40});  // the sponge
        auto* shower = qe::ui::Widget::create();
        shower->setAnchorPoint({0, 0});
        shower->setTouchEnabled(true);
        // This setting is what separates it from the button: the widget takes touches but lets
        // them through. Its centre is 300 + 20 and 700 + 20.
        shower->setSwallowTouches(false);
        // A piece inside the shower head, which isn't reported as a start of its own beside it.
        piece(shower, qe::Node::create(), {10, 10}, {20, 20});
        piece(room, shower, {300, 700}, {40, 40});
        // Neither its parent nor the node itself is a widget; its own listener is the reason it is
        // found, at 500 + 10 and 900 + 10.
        listen(piece(scene, qe::Node::create(), {500, 900}, {20, 20}));  // the knob
        qe::Director::getInstance().replaceScene(scene);
        return true;
    }
};

// A minimal text field that the type and erase commands write to once it is attached to the input
// dispatcher.
class TextSink : public qe::TextInputTarget {
public:
    void insertText(std::string_view utf8) override {
        text += utf8;
        // Counts calls and not bytes, which tells one call per character from one call with the
        // whole text.
        ++inserts;
    }
    void deleteBackward() override {
        // Removes one byte, so the text has to end in an ASCII character when a test erases.
        if (!text.empty()) text.pop_back();
    }
    std::string text;
    int inserts = 0;
};

// Runs commands in this process. The director, the store and the input dispatcher are shared by
// the whole process, so SetUp and TearDown have to bring them back to a known state around each
// test.
class SimulatorCommands : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director::reset();
        // The path depends on the process alone, so tests in one run use the same directory one
        // after the other, and it has to be emptied first.
        data = fs::temp_directory_path() / ("quillo-sim-test-" + std::to_string(::getpid()));
        fs::remove_all(data);
        // Opened before a simulator exists, because some tests write to the shared store before
        // their first command.
        qe::SettingsStore::openShared(data);
        // Only a default: a test may replace it, as the drag test does, as long as no command has
        // run yet.
        options.makeApplication = [this] { return std::make_unique<TestApp>(&touches); };
        options.startTime = kStart;
        options.out = &output;
    }
    void TearDown() override {
        // The dispatcher lives on between tests, so a field left attached would receive the next
        // test's typing.
        qe::ImeDispatcher::shared().detach(qe::ImeDispatcher::shared().attached());
        // The simulator goes first, while the director and the store it worked with are still
        // there. The store is closed before its directory is deleted.
        sim.reset();
        qe::Director::reset();
        qe::SettingsStore::closeShared();
        fs::remove_all(data);
    }
    Simulator& simulator() {
        // Built at the first command and not in SetUp, so that a test can still change the
        // options. A change after that needs sim.reset() first, which makes the next call build a
        // new simulator.
        if (!sim) sim = std::make_unique<Simulator>(options);
        return *sim;
    }
    // Parses and runs one line; fails the test on a parse error.
    Outcome run(std::string_view line) {
        LineResult parsed = parseLine(line, 1);
        EXPECT_FALSE(parsed.error) << line << ": " << parsed.error.value_or("");
        // A line without a command, such as one that failed to parse, becomes a failed outcome, as
        // there is nothing to execute.
        if (!parsed.command) return Outcome{false, false, "no command"};
        return simulator().execute(*parsed.command);
    }
    void ok(std::string_view line) {
        Outcome o = run(line);
        EXPECT_TRUE(o.ok) << line << ": " << o.error;
    }
    std::string failureOf(std::string_view line) {
        // Returns the message so that a test can compare it exactly or search it for a part. A
        // command that succeeds is itself recorded as a test failure.
        Outcome o = run(line);
        EXPECT_FALSE(o.ok) << line;
        return o.error;
    }
    // The lines written since the last call.
    std::vector<std::string> takeOutput() {
        std::vector<std::string> lines;
        std::istringstream in(output.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Empties the stream, so the next call returns just what later commands write. The lines
        // were read from a copy and aren't affected.
        output.str("");
        return lines;
    }

    fs::path data;
    TouchLog touches;
    std::ostringstream output;
    SimulatorOptions options;
    // Declared last, so it would be destroyed before the options, the output and the touch log it
    // was set up with.
    std::unique_ptr<Simulator> sim;
};

TEST_F(SimulatorCommands, LaunchShowsTheFirstSceneAndStartsTheClockAtTheGivenTime) {
    ok("launch");
    EXPECT_NE(qe::Director::getInstance().getRunningScene(), nullptr);
    // Launching runs a frame, but 1/120 s isn't enough to move the clock to the next whole second.
    EXPECT_EQ(qe::Clock::shared().now(), kStart);
    EXPECT_DOUBLE_EQ(qe::Director::getInstance().getAnimationInterval(), 1.0 / 120.0);
    EXPECT_EQ(failureOf("launch"), "launch: the application has already launched");
}

TEST_F(SimulatorCommands, DragStartsAreThePiecesOfWhatListensToTouches) {
    // Takes effect because no command has run yet, so the simulator isn't built.
    options.makeApplication = [] { return std::make_unique<DragApp>(); };
    ok("launch");
    ok("wait 0.1");
    const std::vector<DragStart> starts = simulator().dragStarts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].centre, (qe::Vec2{130, 320})) << "the soap";
    // A grip is a start that handles touches itself. The soap has no listener and is moved by the
    // panel around it, so it isn't one.
    EXPECT_FALSE(starts[0].grip) << "a piece its layer moves";
    EXPECT_EQ(starts[1].centre, (qe::Vec2{320, 720})) << "the shower head";
    EXPECT_TRUE(starts[1].grip) << "it takes touches itself";
    EXPECT_EQ(starts[2].centre, (qe::Vec2{510, 910})) << "the knob";
    EXPECT_TRUE(starts[2].grip) << "a listener of its own";
    ok("dump targets");
    const std::vector<std::string> lines = takeOutput();
    ASSERT_EQ(lines.size(), 1u);
    const Json targets = Json::parse(lines[0]);
    // The dump lists the same points as dragStarts, with the grips again in a list of their own:
    // three drags, and the two of them after the soap.
    EXPECT_EQ(targets["drags"], Json::parse("[[130.0, 320.0], [320.0, 720.0], [510.0, 910.0]]"));
    EXPECT_EQ(targets["grips"], Json::parse("[[320.0, 720.0], [510.0, 910.0]]"));
}

TEST_F(SimulatorCommands, InputBeforeLaunchIsAnError) {
    for (const char* line :
         {"tap 1 1", "touch down 1 1", "press bt", "type x", "erase", "key back", "background", "drag 0 0 1 1 0.1"}) {
        EXPECT_NE(failureOf(line).find("launch first"), std::string::npos) << line;
    }
}

TEST_F(SimulatorCommands, DumpTreeWritesTheSceneInDrawingOrder) {
    ok("dump tree");
    // Even without a scene the dump writes a line, the JSON value null, so each dump can be
    // matched to its output.
    EXPECT_EQ(takeOutput(), std::vector<std::string>{"null"}) << "no scene before launch";
    ok("launch");
    ok("dump tree");
    std::vector<std::string> lines = takeOutput();
    ASSERT_EQ(lines.size(), 1u);
    Json tree = Json::parse(lines[0]);
    EXPECT_EQ(tree["class"], "Scene");
    EXPECT_EQ(tree["size"], Json::parse("[640.0, 1136.0]"));
    const Json& children = tree["children"];
    // The hidden node is counted too: the dump shows it with "visible" false and doesn't leave it
    // out.
    ASSERT_EQ(children.size(), 4u);
    // Drawing order: z -1, 1, 5, 9.
    EXPECT_EQ(children[0]["class"], "TextNode");
    EXPECT_EQ(children[0]["text"], "Hello");
    EXPECT_EQ(children[0]["z"], -1);
    EXPECT_EQ(children[2]["tag"], 7);
    EXPECT_EQ(children[2]["position"], Json::parse("[300.0, 500.0]"));
    EXPECT_EQ(children[2]["size"], Json::parse("[40.0, 20.0]"));
    EXPECT_EQ(children[2]["opacity"], 255);
    EXPECT_EQ(children[3]["visible"], false);
    EXPECT_FALSE(children[2].contains("text")) << "only nodes with a text have one";
    EXPECT_FALSE(children[2].contains("children"));
}

TEST_F(SimulatorCommands, DumpTreeShowsBothScenesOfATransition) {
    ok("launch");
    qe::Director::getInstance().replaceScene(qe::TransitionFade::create(1.0f, qe::Scene::create()));
    // A tenth of a second into a fade of one second, so both scenes are still held by the
    // transition. The old one is recognised by its four children; the new one is empty.
    ok("wait 0.1");
    ok("dump tree");
    Json tree = Json::parse(takeOutput().at(0));
    EXPECT_EQ(tree["class"], "TransitionFade");
    EXPECT_EQ(tree["out"]["children"].size(), 4u);
    EXPECT_EQ(tree["in"]["class"], "Scene");
}

TEST_F(SimulatorCommands, TapDeliversDownAndUpInOneFrame) {
    ok("launch");
    std::uint64_t frames = qe::Director::getInstance().getTotalFrames();
    ok("tap 10 20");
    // Both events share a single frame, unlike touch down and touch up, which take a frame each.
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 1);
    EXPECT_EQ(touches.lines, (std::vector<std::string>{"began 10,20", "ended 10,20"}));
}

TEST_F(SimulatorCommands, TouchCommandsAreSeparateFrames) {
    ok("launch");
    ok("touch down 1 2");
    ok("touch move 3 4");
    ok("touch up 5 6");
    EXPECT_EQ(touches.lines, (std::vector<std::string>{"began 1,2", "moved 3,4", "ended 5,6"}));
}

TEST_F(SimulatorCommands, DragMovesEveryFrameAndEndsAfterItsDuration) {
    ok("launch");
    std::uint64_t frames = qe::Director::getInstance().getTotalFrames();
    // 0.025 s at 120 frames a second are three moves, each a third of the way: 40,80, then 80,160,
    // then 120,240. The touch ends where the last move left it, and the whole drag takes one frame
    // more than the moves.
    ok("drag 0 0 120 240 0.025");  // three frames at 120 a second
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 4);
    EXPECT_EQ(touches.lines,
              (std::vector<std::string>{"began 0,0", "moved 40,80", "moved 80,160", "moved 120,240", "ended 120,240"}));
}

TEST_F(SimulatorCommands, PressTapsTheCentreOfTheFrontMostVisibleNode) {
    ok("launch");
    ok("press bt");
    // The node at z 5 (300,500 sized 40x20) is in front; the one at z 9 is hidden.
    EXPECT_EQ(touches.lines, (std::vector<std::string>{"began 320,510", "ended 320,510"}));
    EXPECT_EQ(failureOf("press nothing"), "press: no visible node or button called \"nothing\"");
}

TEST_F(SimulatorCommands, PressFallsBackToTheButtonsHandlerName) {
    // No node is named goPlay, so the search by name finds nothing and this hook decides. It
    // answers for tag 7, the visible front node; an empty string means that a node has no handler.
    options.handlerName = [](const qe::Node& node) {
        return node.getTag() == 7 ? std::string("goPlay") : std::string();
    };
    ok("launch");
    ok("press goPlay");
    EXPECT_EQ(touches.lines, (std::vector<std::string>{"began 320,510", "ended 320,510"}));
}

TEST_F(SimulatorCommands, TypeSendsOneCharacterAFrameToTheAttachedField) {
    ok("launch");
    // Both commands are tried before a field is attached, as attaching it is what makes them work.
    EXPECT_NE(failureOf("type Pig").find("no text field"), std::string::npos);
    EXPECT_NE(failureOf("erase").find("no text field"), std::string::npos);
    TextSink field;
    qe::ImeDispatcher::shared().attach(&field);
    std::uint64_t frames = qe::Director::getInstance().getTotalFrames();
    ok("type Heo Hồng");
    EXPECT_EQ(field.text, "Heo Hồng");
    // "Heo Hồng" has eight characters but more bytes, as ồ takes several in UTF-8. Eight inserts
    // and eight frames show that a character is sent whole.
    EXPECT_EQ(field.inserts, 8);
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 8);
    ok("erase");
    EXPECT_EQ(field.text, "Heo Hồn");
}

TEST_F(SimulatorCommands, WaitRunsFramesAndSleepOnlyMovesTheClock) {
    ok("launch");
    std::uint64_t frames = qe::Director::getInstance().getTotalFrames();
    ok("wait 2");
    // Two seconds at 120 frames a second.
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 240);
    ok("sleep 3600");
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 240);
    // The hour slept and the two seconds waited both count, while the launch frame's fraction of a
    // second doesn't show.
    EXPECT_EQ(qe::Clock::shared().now(), kStart + 3600 + 2 + 0);
}

TEST_F(SimulatorCommands, BackgroundStopsFramesUntilForeground) {
    ok("launch");
    ok("background");
    EXPECT_EQ(failureOf("background"), "background: already in the background");
    EXPECT_NE(failureOf("tap 1 1").find("in the background"), std::string::npos);
    std::uint64_t frames = qe::Director::getInstance().getTotalFrames();
    // Waiting is allowed in the background, but the game gets no frames from it.
    ok("wait 5");
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames);
    ok("foreground");
    EXPECT_EQ(failureOf("foreground"), "foreground: not in the background");
    ok("wait 1");
    // Exactly the 120 frames of the one second waited, so foreground itself runs none and the
    // background wait isn't made up for.
    EXPECT_EQ(qe::Director::getInstance().getTotalFrames(), frames + 120);
}

TEST_F(SimulatorCommands, DumpStoreRawWritesTheStoredTexts) {
    qe::SettingsStore::shared().setString("kSoXu", "c3RvcmVk");
    qe::SettingsStore::shared().setString("kAgePet", "b3RoZXI=");
    ok("dump store --raw");
    // The keys come out sorted and not in the order they were set, which makes the text of the
    // dump predictable.
    EXPECT_EQ(takeOutput(), std::vector<std::string>{R"({"kAgePet":"b3RoZXI=","kSoXu":"c3RvcmVk"})"});
}

TEST_F(SimulatorCommands, DumpStoreDecodesThroughTheGamesCoding) {
    qe::SettingsStore::shared().setString("kSoXu", "enc:120");
    qe::SettingsStore::shared().setString("kBroken", "????");
    // Without a decoder in the options the plain dump is refused, and the message points to the
    // raw one.
    EXPECT_NE(failureOf("dump store").find("dump store --raw works"), std::string::npos);
    // Returning nullopt marks a value that can't be decoded. The dump then keeps the key and
    // writes null, as for kBroken, and doesn't fail.
    options.decodeStoreValue = [](std::string_view, std::string_view stored) -> std::optional<std::string> {
        if (stored.substr(0, 4) != "enc:") return std::nullopt;
        return std::string(stored.substr(4));
    };
    // The simulator was already built by the failed dump above, so it is dropped for the new one
    // to get the decoder.
    sim.reset();
    ok("dump store");
    EXPECT_EQ(takeOutput(), std::vector<std::string>{R"({"kBroken":null,"kSoXu":"120"})"});
}

TEST_F(SimulatorCommands, DumpAudioWritesWhatStartedOrStoppedSinceTheLastOne) {
    fs::path root = data / "assets";
    fs::create_directories(root / "sounds");
    // One byte is enough, as the test needs a file that can be found and not one that can be
    // heard.
    std::ofstream(root / "sounds" / "fx_button.mp3") << "x";
    qe::FileUtils& files = qe::FileUtils::getInstance();
    // The file lookup is shared by the process, so its root and search paths are kept here and put
    // back at the end.
    fs::path oldRoot = files.resourceRoot();
    std::vector<std::string> oldPaths = files.getSearchPaths();
    files.setResourceRoot(root);
    files.setSearchPaths({"sounds"});

    ok("launch");
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    audio.preloadEffect("fx_button.mp3");
    int id = audio.playEffect("fx_button.mp3");
    audio.stopEffect(id);
    audio.setEffectsVolume(0.0f);
    ok("dump audio");
    std::vector<std::string> lines = takeOutput();
    // Play, stop and volume give a line each; the preload before them gives none.
    ASSERT_EQ(lines.size(), 3u);
    Json play = Json::parse(lines[0]);
    EXPECT_EQ(play["kind"], "play");
    EXPECT_EQ(play["file"], "fx_button.mp3");
    // "file" is the name the game asked for, and "path" is where the search paths led, relative to
    // the resource root.
    EXPECT_EQ(play["path"], "sounds/fx_button.mp3");
    EXPECT_EQ(play["id"], id);
    EXPECT_EQ(play["loop"], false);
    EXPECT_EQ(Json::parse(lines[1]), Json::parse(R"({"kind":"stop","id":)" + std::to_string(id) + "}"));
    EXPECT_EQ(Json::parse(lines[2]), Json::parse(R"({"kind":"effectsVolume","volume":0.0})"));
    ok("dump audio");
    EXPECT_TRUE(takeOutput().empty()) << "each dump shows only what came after the previous one";

    files.setResourceRoot(oldRoot);
    files.setSearchPaths(oldPaths);
}

TEST_F(SimulatorCommands, HostAndShotWithoutTheirPartsFailClearly) {
    ok("launch");
    EXPECT_EQ(failureOf("host onVideoDone 1"), "host: the host bridge is not in this build");
    EXPECT_EQ(failureOf("shot room.png"), "shot: no renderer yet");
    // Without a bridge there are simply no calls to list, so the dump succeeds with no output
    // where calling the host fails.
    ok("dump host");
    EXPECT_TRUE(takeOutput().empty());
}

TEST_F(SimulatorCommands, HostHooksAreCalledWithTheScriptsArguments) {
    std::vector<std::string> calls;
    // The hook reports failure by returning false with its text in error; the command puts "host:
    // " in front of that text.
    options.callHost = [&](std::string_view name, std::optional<int> value, std::string& error) {
        if (name != "onReward") {
            error = "no callback \"" + std::string(name) + "\"";
            return false;
        }
        // A missing argument must arrive as no value and not as 0, hence the "none" for the second
        // call.
        calls.push_back(std::string(name) + "=" + (value ? std::to_string(*value) : "none"));
        return true;
    };
    options.takeHostCalls = [&] { return std::vector<std::string>{R"({"method":"startRecord"})"}; };
    ok("launch");
    ok("host onReward 5");
    ok("host onReward");
    EXPECT_EQ(failureOf("host onOther"), "host: no callback \"onOther\"");
    EXPECT_EQ(calls, (std::vector<std::string>{"onReward=5", "onReward=none"}));
    ok("dump host");
    EXPECT_EQ(takeOutput(), std::vector<std::string>{R"({"method":"startRecord"})"});
}

TEST_F(SimulatorCommands, QuitAsksTheProcessToEnd) {
    // Works before launch. The command doesn't end the process itself: it succeeds and sets a flag
    // for the caller to act on, so the test can go on to check it.
    Outcome o = run("quit");
    EXPECT_TRUE(o.ok);
    EXPECT_TRUE(o.quit);
}

}  // namespace
