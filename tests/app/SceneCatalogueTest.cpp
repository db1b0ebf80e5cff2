// The scene catalogue: which readers the launch registers and in what order, that every class the
// game's layout files name has its reader, how a class is made from a layout file, and that only
// the root of the file asked for runs didLoadFromCSB.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/layout/LayoutData.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "rooms/Room1.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Test-only catalogue classes: an owner whose file places a part twice, once as a nested file and
// once as a node of the part's class.
class CatalogueOwner : public qe::ui::Layout, public qe::HandlerOwner {
public:
    // Goes through the same creation template as the game's own classes, so the fixture exercises
    // that path too.
    static CatalogueOwner* create() { return catalogue::create<CatalogueOwner>(); }
    const char* className() const override { return "CatalogueOwner"; }
    void didLoadFromCSB() override {
        ++loads;
        // Taken at the moment of the call, because counting the children later would not show
        // whether they were there in time.
        partsOnLoad = static_cast<int>(getChildren().size());
    }
    int loads = 0;
    int partsOnLoad = 0;  // children already there when didLoadFromCSB ran
};

// Counts its own didLoadFromCSB calls, which tells a part placed inside another file (0) from one
// opened as a root (1).
class CataloguePart : public qe::ui::Layout, public qe::HandlerOwner {
public:
    static CataloguePart* create() { return catalogue::create<CataloguePart>(); }
    const char* className() const override { return "CataloguePart"; }
    void didLoadFromCSB() override { ++loads; }
    int loads = 0;
};

// A class whose engine base refuses to initialise.
class RefusesInit : public qe::Node {
public:
    static RefusesInit* create() { return catalogue::create<RefusesInit>(); }
    RefusesInit() = default;
    ~RefusesInit() override { ++destroyed; }
    bool init() override { return false; }
    // Static because the object is already gone when the test wants to know whether it was
    // destroyed.
    static inline int destroyed = 0;
};

class SceneCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        qe::Director::reset();
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        files.setSearchPaths(std::vector<std::string>(quillo::assets::kSearchDirectories.begin(),
                                                      quillo::assets::kSearchDirectories.end()));
        // As the launch leaves it: missing files are reported by whoever asked for them.
        files.setPopupNotify(false);
        // The registry is shared by the whole process, so it is emptied first; readers left by
        // another test would upset the checks of order and content.
        qe::ReaderRegistry::clear();
        SceneCatalogue::registerReaders();
    }
    // Undoes the shared settings made in SetUp. Clearing the registry also removes readers that a
    // derived fixture added.
    void TearDown() override {
        qe::ReaderRegistry::clear();
        qe::Director::reset();
        qe::FileUtils::getInstance().setSearchPaths({});
        qe::FileUtils::getInstance().setPopupNotify(true);
    }

    // Layout files of the test's own, in a directory searched first.
    void writeLayout(const std::string& name, const std::string& text) {
        // The directory goes to the front of the search paths, so a test's file wins over a built
        // one of the same name. It is added on the first call only; the check for an empty list
        // comes first because front() needs an element.
        qe::test::writeBytes(layouts_.path() / name, text);
        qe::FileUtils& files = qe::FileUtils::getInstance();
        if (files.getSearchPaths().empty() || files.getSearchPaths().front() != layouts_.path().string())
            files.addSearchPath(layouts_.path().string(), true);
    }

private:
    gametest::FreshStore store_;
    qe::test::TempDir layouts_;
};

// Position of a reader in the catalogue. An unknown name gives the size of the catalogue, so "rank
// less than size" doubles as the membership test in the checks below.
std::size_t rank(std::string_view name) {
    const auto& order = catalogue::kCatalogueOrder;
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

TEST_F(SceneCatalogueTest, ReadersAreRegisteredInTheCatalogueOrderOnce) {
    std::vector<std::string> names = qe::ReaderRegistry::registeredNames();
    for (const char* name : {"AlertReader", "Room1Reader", "Room4Reader", "LoadingSceneReader", "AddNameVCReader"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Strictly rising ranks prove two things at once: the order is right, and no reader appears
    // twice, as a repeat would have an equal rank. Gaps are allowed, so a catalogue name without a
    // registered reader does not fail here.
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_LT(rank(names[i]), catalogue::kCatalogueOrder.size()) << names[i] << " is not in the catalogue";
        if (i > 0) {
            EXPECT_LT(rank(names[i - 1]), rank(names[i])) << names[i - 1] << " before " << names[i];
        }
    }
    // A relaunch registers the same readers again, not twice.
    SceneCatalogue::registerReaders();
    EXPECT_EQ(qe::ReaderRegistry::registeredNames(), names);
}

TEST_F(SceneCatalogueTest, TheCatalogueNamesEachReaderOnce) {
    // A set drops duplicates, so a name listed twice would make it smaller than the catalogue.
    std::set<std::string_view> seen(catalogue::kCatalogueOrder.begin(), catalogue::kCatalogueOrder.end());
    EXPECT_EQ(seen.size(), catalogue::kCatalogueOrder.size());
    for (std::string_view name : catalogue::kCatalogueOrder) EXPECT_TRUE(name.ends_with("Reader")) << name;
}

// Every custom class of every built layout file.
void collectClasses(const qe::LayoutNodeData& node, const std::string& file,
                    std::vector<std::pair<std::string, std::string>>& out) {
    // Visits a node before its children and stores each class with its file and node path, so that
    // a failure can say where the class is used. Nodes without a custom class add nothing, but
    // their children are still searched.
    if (!node.customClass.empty()) out.emplace_back(node.customClass, file + ": " + node.path);
    for (const qe::LayoutNodeData& child : node.children) collectClasses(child, file, out);
}

TEST_F(SceneCatalogueTest, EveryClassTheGamesLayoutsNameHasItsReader) {
    std::vector<std::pair<std::string, std::string>> classes;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLO_ASSET_ROOT)) {
        if (entry.path().extension() != ".csb") continue;
        ++files;
        qe::LayoutParseResult parsed = qe::parseLayoutFile(qe::test::readBytes(entry.path()));
        ASSERT_TRUE(parsed) << entry.path() << ": " << parsed.error().describe();
        collectClasses((*parsed)->root, entry.path().filename().string(), classes);
    }
    // Guards against an empty pass: with no layout files found, the loop below would have nothing
    // to check.
    EXPECT_GE(files, 3);
    for (const auto& [cls, where] : classes) {
        // Two separate conditions: the name must be listed in the catalogue, and a reader must
        // really be registered under it. The reader's name is the class name with "Reader" added.
        EXPECT_LT(rank(cls + "Reader"), catalogue::kCatalogueOrder.size())
            << cls << " (" << where << ") is not in the catalogue";
        EXPECT_TRUE(qe::ReaderRegistry::hasReader(cls + "Reader")) << cls << " (" << where << ") has no reader";
    }
}

TEST_F(SceneCatalogueTest, LoadingALayoutTwiceGivesTwoObjectsEachLoadedOnce) {
    // Stored before the scenes are made, as the label is expected to show the name once loading is
    // done.
    DataManager::getInstance()->setStringWithKey(keys::kNamePet, "Bacon");
    // The loading scene has put the living room's atlas in the frame cache by the time it opens.
    ASSERT_TRUE(qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Pet2_Button.plist"));
    // Both scenes are held at the same time, so the second cannot pass by reusing the first one's
    // memory.
    qe::RefPtr<qe::Scene> first(SceneCatalogue::createScene("Room1.csb"));
    qe::RefPtr<qe::Scene> second(SceneCatalogue::createScene("Room1.csb"));
    auto* a = dynamic_cast<Room1*>(first.get());
    auto* b = dynamic_cast<Room1*>(second.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->didLoadCount(), 1);
    EXPECT_EQ(b->didLoadCount(), 1);
    // Each has its own tree, looked up by its own didLoadFromCSB.
    auto* nameA = a->getChildByName<qe::ui::Text>("lbName");
    auto* nameB = b->getChildByName<qe::ui::Text>("lbName");
    ASSERT_NE(nameA, nullptr);
    ASSERT_NE(nameB, nullptr);
    EXPECT_NE(nameA, nameB);
    EXPECT_EQ(nameA->getString(), "Bacon");
    // Changing one label and reading the other shows that the two trees share no text node.
    nameA->setString("changed");
    EXPECT_EQ(nameB->getString(), "Bacon");
    EXPECT_EQ(a->getName(), "Room1");
}

class WithFixtureClasses : public SceneCatalogueTest {
protected:
    void SetUp() override {
        // The base must run first: it clears the registry, which would throw away the two readers
        // registered below.
        SceneCatalogueTest::SetUp();
        qe::ReaderRegistry::registerReader("CatalogueOwnerReader",
                                           catalogue::GameReader<CatalogueOwner>::getInstance());
        qe::ReaderRegistry::registerReader("CataloguePartReader", catalogue::GameReader<CataloguePart>::getInstance());
        writeLayout("CataloguePart.csb", R"({"root": {"type": "Panel", "class": "CataloguePart", "name": "part"}})");
        // The same class is placed twice: "nested" through its own file and "inline" as a node of
        // this file. The inline one gets values that are easy to tell from defaults, which the
        // property test reads back.
        writeLayout("CatalogueOwner.csb", R"({"root": {
            "type": "Panel", "class": "CatalogueOwner", "name": "owner", "size": [200, 100],
            "children": [
              {"type": "ProjectNode", "name": "nested", "file": "CataloguePart.csb", "position": [10, 20]},
              {"type": "Panel", "class": "CataloguePart", "name": "inline", "tag": 7, "position": [30, 40],
               "size": [50, 60], "anchor": [0.5, 0.5], "scale": 2, "visible": false}
            ]}})");
    }
};

TEST_F(WithFixtureClasses, OnlyTheRootOfTheFileAskedForRunsDidLoadFromCSB) {
    qe::RefPtr<qe::Node> root(SceneCatalogue::createNode("CatalogueOwner.csb"));
    auto* owner = dynamic_cast<CatalogueOwner*>(root.get());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->loads, 1);
    // The whole tree was there when it ran.
    EXPECT_EQ(owner->partsOnLoad, 2);
    auto* nested = owner->getChildByName<CataloguePart>("nested");
    auto* inlined = owner->getChildByName<CataloguePart>("inline");
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(inlined, nullptr);
    // Being the root of its own file is not enough: "nested" is one, but that file was pulled in
    // by another and was not the one asked for.
    EXPECT_EQ(nested->loads, 0);
    EXPECT_EQ(inlined->loads, 0);

    // Opened on its own, the part's file runs its root's.
    qe::RefPtr<qe::Node> alone(SceneCatalogue::createNode("CataloguePart.csb"));
    auto* part = dynamic_cast<CataloguePart*>(alone.get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->loads, 1);
}

TEST_F(WithFixtureClasses, TheReaderAppliesTheNodesStoredProperties) {
    qe::RefPtr<qe::Node> root(SceneCatalogue::createNode("CatalogueOwner.csb"));
    ASSERT_TRUE(root);
    auto* inlined = root->getChildByName<CataloguePart>("inline");
    ASSERT_NE(inlined, nullptr);
    // Each expected value is the one written for "inline" in the fixture's layout text, so the two
    // have to be changed together.
    EXPECT_EQ(inlined->getTag(), 7);
    EXPECT_EQ(inlined->getPosition(), (qe::Vec2{30, 40}));
    EXPECT_EQ(inlined->getContentSize(), (qe::Size{50, 60}));
    EXPECT_EQ(inlined->getAnchorPoint(), (qe::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(inlined->getScaleX(), 2.0f);
    EXPECT_FALSE(inlined->isVisible());
    // The nested file's root takes its slot's name and position.
    auto* nested = root->getChildByName<CataloguePart>("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getPosition(), (qe::Vec2{10, 20}));
}

TEST_F(WithFixtureClasses, CreateSceneRefusesARootThatIsNotAScene) {
    qe::LogCapture log;
    // The file itself loads, as the tests above show; it is refused because its root is a panel
    // and not a scene.
    EXPECT_EQ(SceneCatalogue::createScene("CatalogueOwner.csb"), nullptr);
    EXPECT_TRUE(log.contains("CatalogueOwner.csb")) << log.text();
    EXPECT_EQ(log.lineCount(), 1);
}

TEST_F(SceneCatalogueTest, AMissingLayoutGivesNothingAndOneLine) {
    qe::LogCapture log;
    EXPECT_EQ(SceneCatalogue::createNode("NoSuchScreen.csb"), nullptr);
    EXPECT_EQ(SceneCatalogue::createScene("NoSuchScreen.csb"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchScreen.csb")) << log.text();
    // One line for each of the two calls, so createScene does not add a second message of its own
    // for a missing file.
    EXPECT_EQ(log.lineCount(), 2);
}

TEST(CatalogueCreate, GivesAPooledObjectOrNothingWhenInitFails) {
    // The counter is static and keeps its value when the tests are repeated in one process.
    RefusesInit::destroyed = 0;
    EXPECT_EQ(RefusesInit::create(), nullptr);
    // Exactly one destruction: the failed object is neither leaked nor released twice.
    EXPECT_EQ(RefusesInit::destroyed, 1);

    qe::RefPtr<CataloguePart> part(CataloguePart::create());
    ASSERT_TRUE(part);
    // One reference held here, one by the deferred-release pool until the frame ends.
    EXPECT_EQ(part->referenceCount(), 2u);
    // Creating an object does not run didLoadFromCSB; that belongs to loading a layout file.
    EXPECT_EQ(part->loads, 0);
}

TEST(CatalogueReader, IsOneInstancePerClass) {
    // The first check shows that repeated calls give the same reader, the second that two classes
    // do not share one.
    EXPECT_EQ(catalogue::GameReader<Room1>::getInstance(), catalogue::GameReader<Room1>::getInstance());
    EXPECT_NE(catalogue::GameReader<Room1>::getInstance(), catalogue::GameReader<CataloguePart>::getInstance());
}

}  // namespace
