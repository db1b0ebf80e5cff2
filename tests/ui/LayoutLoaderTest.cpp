// The layout loader: node trees from files, readers of custom classes, handler binding through the
// owner, didLoadFromCSB on the root only, nested files, search paths and bad input.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/layout/CSLoader.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/support/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui/support/UiFixture.h"

namespace qe::test {
namespace {

// The dialog of Dialog.csb: maps "onOK" and "onCancel" but not "onTapOutside".
class TestDialog : public ui::Layout, public HandlerOwner {
public:
    static TestDialog* create() { return createWithInit<TestDialog>(); }
    const char* className() const override { return "TestDialog"; }

    // Every name is noted before it is matched, so a test can tell "never asked" from "asked and
    // not mapped". The empty function returned at the end stands for an unmapped name. The
    // callbacks hold `this`, so the dialog has to outlive the buttons that keep them.
    ui::Widget::ClickCallback onLocateClickCallback(const std::string& name) override {
        asked.push_back(name);
        if (name == "onOK") return [this](Ref*) { pressed.push_back("onOK"); };
        if (name == "onCancel") return [this](Ref*) { pressed.push_back("onCancel"); };
        return {};
    }
    void didLoadFromCSB() override {
        ++loads;
        // The whole tree is there when this runs.
        foundPetButtonOnLoad = findChildRecursive("petButton") != nullptr;
    }

    // `asked` fills while the loader binds handlers, `pressed` only when a button is tapped.
    std::vector<std::string> asked;
    std::vector<std::string> pressed;
    int loads = 0;
    bool foundPetButtonOnLoad = false;
};

// The class of Pet.csb, used inside Dialog.csb: maps "onPet" as a touch handler only.
class TestPet : public ui::Layout, public HandlerOwner {
public:
    static TestPet* create() { return createWithInit<TestPet>(); }
    const char* className() const override { return "TestPet"; }

    // The click look-up is not overridden, so "onPet" can be found only by asking for a touch
    // callback as well.
    ui::Widget::TouchCallback onLocateTouchCallback(const std::string& name) override {
        if (name == "onPet") return [this](Ref*, ui::TouchEventType type) { touches.push_back(type); };
        return {};
    }
    void didLoadFromCSB() override { ++loads; }

    std::vector<ui::TouchEventType> touches;
    int loads = 0;
};

// A reader singleton of the game's kind, remembering what the loader gave it.
class RecordingReader : public NodeReader {
public:
    // Notes the name and path first, then builds the node with the same template that the function
    // readers use, so the result differs in no way from an ordinary TestPet.
    Node* createNodeWithLayoutData(const LayoutNodeData& data) override {
        names.push_back(data.name);
        paths.push_back(data.path);
        return createFromLayoutData<TestPet>(data);
    }
    std::vector<std::string> names;
    std::vector<std::string> paths;
};

class LayoutLoaderTest : public UiTest {
protected:
    // Called by the tests that need the custom classes and not from SetUp, because others rely on
    // a reader being absent or register one of their own.
    void registerReaders() {
        ReaderRegistry::registerReader("TestDialogReader", createFromLayoutData<TestDialog>);
        ReaderRegistry::registerReader("TestPetReader", createFromLayoutData<TestPet>);
    }
};

TEST_F(LayoutLoaderTest, BuildsTheTreeWithTheStoredProperties) {
    registerReaders();
    // The RefPtr holds the tree for the length of the test; the tests that put the dialog into a
    // scene leave that to the scene.
    RefPtr<Node> root = CSLoader::createNode("Dialog.csb");
    ASSERT_TRUE(root);
    // One cast checks two things: it gives null when the child is absent as well as when it has
    // another class. ASSERT_NE stops the test before the pointer is used.
    auto* image = dynamic_cast<ui::ImageView*>(root->getChildByName("Image_1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), (Vec2{320, 568}));
    EXPECT_EQ(image->getContentSize(), (Size{400, 300}));
    EXPECT_EQ(image->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(image->getTag(), 77);
    EXPECT_EQ(image->getColor(), (Color3B{250, 240, 230}));
    EXPECT_EQ(image->getOpacity(), 200);
    EXPECT_EQ(image->getLocalZOrder(), 3);
    // The two scales differ, as do the coordinates, the sides of the size and the colour channels,
    // so swapped values would not pass.
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(image->getRotation(), 12.0f);

    auto* cancel = dynamic_cast<ui::Button*>(image->getChildByName("Button_1_0"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible());
    auto* ok = dynamic_cast<ui::Button*>(image->getChildByName("Button_1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), "Yes");
    EXPECT_FLOAT_EQ(ok->getTitleFontSize(), 24.0f);
    EXPECT_EQ(ok->getTitleColor(), (Color3B{1, 2, 3}));

    auto* text = dynamic_cast<ui::Text*>(image->getChildByName("label_message"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_FLOAT_EQ(text->getFontSize(), 30.0f);
    EXPECT_EQ(text->getTextColor(), (Color4B{10, 20, 30, 255}));
    // Only that the text was measured at all; the exact width depends on the font found.
    EXPECT_GT(text->getContentSize().width, 0.0f);
}

TEST_F(LayoutLoaderTest, TextsTakeTheirOutlineAndShadow) {
    RefPtr<Node> root(CSLoader::createNodeFromString(
        R"({"root": {"children": [
              {"type": "Text", "name": "rim", "text": "50%", "outlineColor": [74, 47, 39], "outlineSize": 3,
               "shadowColor": [0, 0, 0, 90], "shadowOffset": [0, -3]},
              {"type": "Text", "name": "defaults", "text": "1", "outlineSize": 2, "shadowOffset": [1, -1]},
              {"type": "Text", "name": "plain", "text": "2"}]}})",
        "Texts.csb"));
    ASSERT_TRUE(root);
    // Uses EXPECT_NE and returns null, since the fatal ASSERT macros return from the function
    // without a value and cannot stand in a lambda that returns one. Each caller checks the label
    // itself.
    auto label = [&](const char* name) {
        auto* text = dynamic_cast<ui::Text*>(root->getChildByName(name));
        EXPECT_NE(text, nullptr) << name;
        return text ? text->getVirtualRenderer() : nullptr;
    };
    Label* rim = label("rim");
    ASSERT_NE(rim, nullptr);
    // The file gives three components, and the missing alpha becomes 255.
    EXPECT_EQ(rim->getOutlineColor(), (Color4B{74, 47, 39, 255}));
    EXPECT_FLOAT_EQ(rim->getOutlineWidth(), 3.0f);
    EXPECT_EQ(rim->getShadowColor(), (Color4B{0, 0, 0, 90}));
    EXPECT_EQ(rim->getShadowOffset(), (Vec2{0, -3}));
    Label* defaults = label("defaults");
    ASSERT_NE(defaults, nullptr);
    // "defaults" states an outline size but no colour and gets opaque black.
    EXPECT_EQ(defaults->getOutlineColor(), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(defaults->getShadowOffset(), (Vec2{1, -1}));
    Label* plain = label("plain");
    ASSERT_NE(plain, nullptr);
    // Without any of these properties there is no outline and no shadow offset.
    EXPECT_FLOAT_EQ(plain->getOutlineWidth(), 0.0f);
    EXPECT_EQ(plain->getShadowOffset(), (Vec2{0, 0}));
}

TEST_F(LayoutLoaderTest, CustomClassesComeFromTheirReaders) {
    registerReaders();
    RefPtr<Node> root = CSLoader::createNode("Dialog.csb");
    ASSERT_NE(dynamic_cast<TestDialog*>(root.get()), nullptr);
    // The nested file's root is its own class, placed under the name and position of its slot.
    auto* pet = dynamic_cast<TestPet*>(root->getChildByName("pet"));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPosition(), (Vec2{50, 900}));
    EXPECT_NE(pet->getChildByName("petButton"), nullptr);
}

TEST_F(LayoutLoaderTest, ReaderSingletonsGetTheStoredNode) {
    registerReaders();
    // Static because the registry keeps the reader's address, which may be used after this test
    // has returned. For the same reason its lists are emptied first, in case the test runs more
    // than once in one process.
    static RecordingReader reader;
    reader.names.clear();
    reader.paths.clear();
    // Takes the place of the function that registerReaders() put under this name.
    ReaderRegistry::registerReader("TestPetReader", &reader);
    RefPtr<Node> root = CSLoader::createNode("Pet.csb");
    ASSERT_NE(dynamic_cast<TestPet*>(root.get()), nullptr);
    EXPECT_EQ(reader.names, (std::vector<std::string>{"TestPet"}));
    EXPECT_EQ(reader.paths, (std::vector<std::string>{"root"}));
    EXPECT_EQ(root->getContentSize(), (Size{200, 200}));
}

TEST_F(LayoutLoaderTest, DidLoadRunsOnTheRootOfTheAskedFileOnly) {
    registerReaders();
    RefPtr<Node> root = CSLoader::createNode("Dialog.csb");
    auto* dialog = dynamic_cast<TestDialog*>(root.get());
    auto* pet = dynamic_cast<TestPet*>(root->getChildByName("pet"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(dialog->loads, 1);
    EXPECT_TRUE(dialog->foundPetButtonOnLoad);
    EXPECT_EQ(pet->loads, 0) << "a class nested inside another file is looked up by its owner";

    // Loaded by itself, the same file's root does get the call.
    RefPtr<Node> alone = CSLoader::createNode("Pet.csb");
    // The count of 1 belongs to a new object; the pet inside the dialog stays at 0.
    EXPECT_EQ(dynamic_cast<TestPet*>(alone.get())->loads, 1);
}

TEST_F(LayoutLoaderTest, LoadingTwiceGivesTwoIndependentObjects) {
    registerReaders();
    RefPtr<Node> first = CSLoader::createNode("Dialog.csb");
    RefPtr<Node> second = CSLoader::createNode("Dialog.csb");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // Comparing the children as well as the roots shows that no subtree is shared between two
    // loads of one file.
    EXPECT_NE(first->getChildByName("Image_1"), second->getChildByName("Image_1"));
    EXPECT_EQ(dynamic_cast<TestDialog*>(first.get())->loads, 1);
    EXPECT_EQ(dynamic_cast<TestDialog*>(second.get())->loads, 1);
    // Moves the first image only; the second must stay where the file put it.
    first->getChildByName("Image_1")->setPosition({1, 1});
    EXPECT_EQ(second->getChildByName("Image_1")->getPosition(), (Vec2{320, 568}));
}

TEST_F(LayoutLoaderTest, ButtonsReachTheirOwnersOperationsByHandlerName) {
    registerReaders();
    Scene* scene = startScene();
    auto* dialog = dynamic_cast<TestDialog*>(CSLoader::createNode("Dialog.csb"));
    ASSERT_NE(dialog, nullptr);
    // The scene takes its reference here; until then the dialog is held only by the autorelease
    // pool. It also has to be in the running scene for the tap to reach it.
    scene->addChild(dialog);
    auto* ok = dynamic_cast<ui::Button*>(dialog->findChildRecursive("Button_1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getCallbackName(), "onOK");
    // The file's own words for name and kind are kept on the button beside the bound function.
    EXPECT_EQ(ok->getCallbackType(), "Click");

    tap(centreOf(ok));
    EXPECT_EQ(dialog->pressed, (std::vector<std::string>{"onOK"}));
}

TEST_F(LayoutLoaderTest, AnUnmappedHandlerNameGivesNoAction) {
    registerReaders();
    // The line about an unmapped handler is looked for with debug logging on. It is switched off
    // again right after the load and before the first ASSERT, so that a failing test does not
    // leave it on for the next ones.
    setDebugLogging(true);
    LogCapture log;
    RefPtr<Node> root = CSLoader::createNode("Dialog.csb");
    setDebugLogging(false);
    auto* backdrop = dynamic_cast<ui::Widget*>(root->getChildByName("backdrop"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getCallbackName(), "onTapOutside") << "the name stays for tools";
    // Neither kind of listener may be set: an empty function from the owner must not be installed
    // as if it were a handler.
    EXPECT_FALSE(backdrop->hasClickEventListener());
    EXPECT_FALSE(backdrop->hasTouchEventListener());
    EXPECT_TRUE(log.contains("onTapOutside"));
    EXPECT_TRUE(log.contains("Dialog.csb"));
}

TEST_F(LayoutLoaderTest, HandlersResolveAgainstTheNearestOwnerAbove) {
    registerReaders();
    Scene* scene = startScene();
    auto* dialog = dynamic_cast<TestDialog*>(CSLoader::createNode("Dialog.csb"));
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    auto* pet = dynamic_cast<TestPet*>(dialog->getChildByName("pet"));
    auto* petButton = dynamic_cast<ui::Button*>(pet->getChildByName("petButton"));
    auto* ownerless = dynamic_cast<ui::Button*>(pet->getChildByName("petOwnerless"));

    // "onPet" belongs to the pet (as a touch handler, found although the file says Click).
    tap(centreOf(petButton));
    // A touch handler hears both ends of the tap, Began and Ended, where a click handler would run
    // once.
    EXPECT_EQ(pet->touches, (std::vector<ui::TouchEventType>{ui::TouchEventType::Began, ui::TouchEventType::Ended}));
    // "onOK" inside the pet: the pet is the nearest owner and does not map it, so nothing happens,
    // not even the dialog's operation of the same name.
    EXPECT_FALSE(ownerless->hasClickEventListener());
    // Tapped as well as inspected, so that a handler reached by some other way would show in
    // `pressed`.
    tap(centreOf(ownerless));
    EXPECT_TRUE(dialog->pressed.empty());
    // The dialog maps "onOK" for its own button. A second entry would mean that the search went on
    // past the pet to the owner above it.
    EXPECT_EQ(std::count(dialog->asked.begin(), dialog->asked.end(), "onOK"), 1) << "asked for Button_1 only";
}

TEST_F(LayoutLoaderTest, AButtonWithoutAnyOwnerHasNoAction) {
    LogCapture log;
    RefPtr<Node> root = CSLoader::createNode("Plain.csb");
    ASSERT_TRUE(root);
    auto* lonely = dynamic_cast<ui::Button*>(root->getChildByName("lonely"));
    ASSERT_NE(lonely, nullptr);
    // With no HandlerOwner above it the button still keeps the name from the file, but nothing is
    // bound to it.
    EXPECT_EQ(lonely->getCallbackName(), "goAnywhere");
    EXPECT_FALSE(lonely->hasClickEventListener());
}

TEST_F(LayoutLoaderTest, MissingReadersAndNestedFilesAreLeftOutQuietly) {
    LogCapture log;
    RefPtr<Node> root = CSLoader::createNode("Plain.csb");
    ASSERT_TRUE(root);
    // A class without a reader is built as its plain type.
    auto* stranger = dynamic_cast<ui::Layout*>(root->getChildByName("stranger"));
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(stranger->getContentSize(), (Size{10, 10}));
    EXPECT_TRUE(log.contains("UnregisteredReader"));
    // A nested file that is not there is left out; the rest is built.
    EXPECT_EQ(root->getChildByName("ghost"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchFile.csb"));
    ASSERT_NE(dynamic_cast<Sprite*>(root->getChildByName("sprite")), nullptr);
    EXPECT_EQ(root->getChildByName("sprite")->getPosition(), (Vec2{5, 6}));
}

TEST_F(LayoutLoaderTest, AReaderThatMakesNothingLeavesItsNodeOut) {
    // The lambda names its return type, since nullptr alone would not give a function returning
    // Node*. This reader belongs to the file's root, so leaving out its node leaves nothing and
    // createNode gives null.
    ReaderRegistry::registerReader("TestDialogReader", [](const LayoutNodeData&) -> Node* { return nullptr; });
    LogCapture log;
    EXPECT_EQ(CSLoader::createNode("Dialog.csb"), nullptr);
    EXPECT_TRUE(log.contains("TestDialogReader"));
}

TEST_F(LayoutLoaderTest, AFileThatPlacesItselfIsCutOff) {
    LogCapture log;
    RefPtr<Node> root = CSLoader::createNode("Loop.csb");
    ASSERT_TRUE(root);
    // The file names itself for the child "again". Only that child is dropped and the root is
    // still built; followed without end, the file would open itself over and over.
    EXPECT_EQ(root->getChildByName("again"), nullptr);
    EXPECT_TRUE(log.contains("places itself"));
}

TEST_F(LayoutLoaderTest, TheFirstSearchDirectoryWins) {
    RefPtr<Node> same = CSLoader::createNode("Same.csb");
    ASSERT_TRUE(same);
    // The root's name tells which directory's copy was read. The second look-up shows that a file
    // absent from the first directory is still found in a later one.
    EXPECT_EQ(same->getName(), "fromFirst");
    RefPtr<Node> later = CSLoader::createNode("OnlySecond.csb");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->getName(), "onlyInSecond");
}

TEST_F(LayoutLoaderTest, AMissingFileGivesNoNodeAndOneLine) {
    LogCapture log;
    EXPECT_EQ(CSLoader::createNode("Nowhere.csb"), nullptr);
    EXPECT_TRUE(log.contains("Nowhere.csb"));
    // Its timeline is empty but usable.
    RefPtr<ActionTimeline> timeline = CSLoader::createTimeline("Nowhere.csb");
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->getSequences().empty());
}

TEST_F(LayoutLoaderTest, AMalformedFileNamesTheFileAndThePlace) {
    LogCapture log;
    EXPECT_EQ(CSLoader::createNode("Broken.csb"), nullptr);
    // The whole file is refused with one line, which names the property at fault besides the file.
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("Broken.csb"));
    EXPECT_TRUE(log.contains("\"position\""));
}

TEST_F(LayoutLoaderTest, AChangedFileIsParsedAgain) {
    TempDir dir;
    // Replaces the search paths, so that the name can be found only in the temporary directory.
    FileUtils::getInstance().setSearchPaths({dir.path().string()});
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the next createNode. Opening it again empties the file first.
    auto write = [&](const std::string& text) { std::ofstream(dir / "Changing.csb") << text; };
    write(R"({"root": {"type": "Node", "name": "one"}})");
    EXPECT_EQ(RefPtr<Node>(CSLoader::createNode("Changing.csb"))->getName(), "one");
    // As long as the first text and written right after it, so the file's size alone cannot tell
    // the loader that something changed.
    write(R"({"root": {"type": "Node", "name": "two"}})");
    EXPECT_EQ(RefPtr<Node>(CSLoader::createNode("Changing.csb"))->getName(), "two");
}

// `what` also becomes the test's name, so it has to stay unique after the characters other than
// letters and digits are replaced.
struct MalformedCase {
    const char* what;
    const char* text;
    const char* expected;  // part of the log line
};

class MalformedLayoutTest : public LayoutLoaderTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedLayoutTest, GivesNoNodeAndOneClearLine) {
    LogCapture log;
    // No file is read; the second argument is only the name that the log line must carry.
    EXPECT_EQ(CSLoader::createNodeFromString(GetParam().text, "Bad.csb"), nullptr);
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("Bad.csb")) << log.text();
    EXPECT_TRUE(log.contains(GetParam().expected)) << log.text();
}

// Each text holds one fault, so that exactly one line is right. Some faults are limits:
// 99999999999 does not fit a 32-bit tag, and 300 is above the opacity's 255. "bad child" expects
// the path root/kid, made of the nodes' names, because the fault lies in a child. The timeline
// cases show that a fault there refuses the node tree too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedLayoutTest,
    ::testing::Values(
        MalformedCase{"not JSON", "{\"root\": {", "not valid JSON"},
        MalformedCase{"not an object", "[1, 2]", "must be a JSON object"},
        MalformedCase{"no root", "{\"timeline\": {}}", "no \"root\""},
        MalformedCase{"unknown type", R"({"root": {"type": "Gizmo"}})", "unknown node type \"Gizmo\""},
        MalformedCase{"bad size", R"({"root": {"size": [1]}})", "\"size\" must be [x, y]"},
        MalformedCase{"negative size", R"({"root": {"size": [-1, 5]}})", "must not be negative"},
        MalformedCase{"tag too big", R"({"root": {"tag": 99999999999}})", "\"tag\" is out of range"},
        MalformedCase{"opacity too big", R"({"root": {"opacity": 300}})", "\"opacity\" is out of range"},
        MalformedCase{"colour of two", R"({"root": {"color": [1, 2]}})", "\"color\" must be [r, g, b]"},
        MalformedCase{"outline too wide", R"({"root": {"type": "Text", "outlineSize": 100}})",
                      "\"outlineSize\" is out of range"},
        MalformedCase{"shadow offset of one", R"({"root": {"type": "Text", "shadowOffset": [2]}})",
                      "\"shadowOffset\" must be [x, y]"},
        MalformedCase{"children not a list", R"({"root": {"children": {}}})", "\"children\" must be an array"},
        MalformedCase{"bad child", R"({"root": {"children": [{"name": "kid", "visible": 1}]}})", "root/kid"},
        MalformedCase{"nested file without a name", R"({"root": {"type": "ProjectNode"}})", "needs a \"file\""},
        MalformedCase{"sequence backwards",
                      R"({"root": {}, "timeline": {"sequences": [{"name": "a", "start": 5, "end": 1}]}})",
                      "before \"start\""},
        MalformedCase{"unknown property", R"({"root": {}, "timeline": {"tracks": [{"property": "size", "keys": []}]}})",
                      "unknown property \"size\""},
        MalformedCase{
            "unknown ease",
            R"({"root": {}, "timeline": {"tracks": [{"property": "rotation", "keys": [{"frame": 1, "value": 2, "ease": "wobbly"}]}]}})",
            "unknown ease"}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "bad
        // size" becomes bad_size. The cast matters because isalnum is undefined for negative char
        // values.
        std::string name;
        for (const char* c = param.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(LayoutLoaderTest, DeepNestingIsRefusedNotFollowed) {
    std::string text = "{\"root\": ";
    // Each of the 200 rounds opens an object and its list of children, and the second loop closes
    // them in reverse. The JSON is valid, so the refusal comes from the depth alone.
    for (int i = 0; i < 200; ++i) text += "{\"children\": [";
    text += "{}";
    for (int i = 0; i < 200; ++i) text += "]}";
    text += "}";
    LogCapture log;
    // The whole tree is refused, not cut at the limit, so no caller gets half a layout.
    EXPECT_EQ(CSLoader::createNodeFromString(text, "Deep.csb"), nullptr);
    EXPECT_TRUE(log.contains("nested deeper")) << log.text();
}

TEST_F(LayoutLoaderTest, ScrollAndPageViewsHoldTheirChildrenInTheirContent) {
    const char* text = R"({"root": {"type": "Node", "children": [
        {"type": "ScrollView", "name": "list", "size": [200, 300], "innerSize": [200, 1000], "bounce": false,
         "children": [{"type": "Panel", "name": "row", "size": [200, 100], "layout": {"percentY": 0.9}}]},
        {"type": "PageView", "name": "pages", "size": [300, 100], "scrollThreshold": 70,
         "children": [{"type": "Panel", "name": "p0"}, {"type": "Panel", "name": "p1"}]}]}})";
    RefPtr<Node> root = CSLoader::createNodeFromString(text, "Views.csb");
    ASSERT_TRUE(root);
    auto* list = dynamic_cast<ui::ScrollView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 1000}));
    // 300 - 1000 = -700: y grows upwards, so the content's lower edge has to lie 700 below the
    // window's for the two top edges to meet.
    EXPECT_EQ(list->getContentOffset(), (Vec2{0, -700})) << "the top of the content shows";
    // Found through the view although its parent is the inner container, so callers need not know
    // about that extra level.
    Node* row = list->getChildByName("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), list->getInnerContainer());
    // 0.9 of the content's height of 1000 is 900; against the window's 300 it would be 270.
    EXPECT_FLOAT_EQ(row->getPositionY(), 900) << "measured against the content, not the window";
    auto* pages = dynamic_cast<ui::PageView*>(root->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getPage(1)->getName(), "p1");
    // The file gives the page no size, so it takes that of the page view.
    EXPECT_EQ(pages->getPage(1)->getContentSize(), (Size{300, 100}));
    EXPECT_FLOAT_EQ(pages->getCustomScrollThreshold(), 70);
}

TEST_F(LayoutLoaderTest, PercentRulesFollowTheParentWhenLaidOutAgain) {
    const char* text = R"({"root": {"type": "Panel", "name": "root", "size": [640, 1136], "children": [
        {"type": "Panel", "name": "cover", "layout": {"percentSize": [1, 1]}},
        {"type": "ImageView", "name": "middle", "size": [100, 100], "layout": {"percentPosition": [0.5, 0.5]}},
        {"type": "ImageView", "name": "corner", "size": [100, 40], "anchor": [0.5, 0.5],
         "layout": {"horizontalEdge": "right", "rightMargin": 10, "verticalEdge": "top", "topMargin": 20}}]}})";
    RefPtr<Node> root = CSLoader::createNodeFromString(text, "Percent.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getChildByName("cover")->getContentSize(), (Size{640, 1136}));
    EXPECT_EQ(root->getChildByName("middle")->getPosition(), (Vec2{320, 568}));
    // The anchor is the centre, so half the size counts besides the margin: 640 - 10 - 50 = 580
    // across and 1136 - 20 - 20 = 1096 up.
    EXPECT_EQ(root->getChildByName("corner")->getPosition(), (Vec2{580, 1096}));

    root->setContentSize({800, 1136});
    // Applies the same rules to the new width: the cover becomes 800 wide, the middle moves to 400
    // and the corner to 800 - 10 - 50 = 740. The height did not change, so neither do the y
    // values.
    ui::Helper::doLayout(root.get());
    EXPECT_EQ(root->getChildByName("cover")->getContentSize(), (Size{800, 1136}));
    EXPECT_EQ(root->getChildByName("middle")->getPosition(), (Vec2{400, 568}));
    EXPECT_EQ(root->getChildByName("corner")->getPosition(), (Vec2{740, 1096}));
}

// A screen's root is often a scene or a plain node rather than a panel, and pictures hang from
// plain nodes: their children's rules are kept and followed all the same.
TEST_F(LayoutLoaderTest, RulesUnderParentsThatAreNoWidgetsFollowThemToo) {
    for (const char* type : {"Scene", "Node", "Sprite"}) {
        // The type is spliced into otherwise equal text, so the three roots differ in their class
        // alone. The children mix widgets, a plain node and a sprite.
        const std::string text = std::string(R"({"root": {"type": ")") + type +
                                 R"(", "name": "root", "size": [640, 1136], "children": [
            {"type": "Button", "name": "button", "size": [100, 100], "layout": {"percentPosition": [0.86, 0.07]}},
            {"type": "Node", "name": "group", "size": [640, 200], "layout": {"percentSize": [1, 0.25]},
             "children": [{"type": "Sprite", "name": "inside", "layout": {"percentPosition": [0.5, 0.5]}}]}]}})";
        RefPtr<Node> root = CSLoader::createNodeFromString(text, "Plain.csb");
        ASSERT_TRUE(root) << type;
        root->setContentSize({1000, 1136});
        ui::Helper::doLayout(root.get());
        EXPECT_FLOAT_EQ(root->getChildByName("button")->getPositionX(), 860) << type;
        Node* group = root->getChildByName("group");
        // The full width of 1000 and a quarter of 1136, which is 284.
        EXPECT_EQ(group->getContentSize(), (Size{1000, 284})) << type;
        // Half of the group's new size, 500 and 142. This comes out only if the group is sized
        // before its own children are placed.
        EXPECT_EQ(group->getChildByName("inside")->getPosition(), (Vec2{500, 142})) << type;
    }
}

}  // namespace
}  // namespace qe::test
