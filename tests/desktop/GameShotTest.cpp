// The game's own screens drawn offscreen at 640 x 1136, as `shot` draws them: a fresh installation
// launched on the headless backend, its loading screen, the naming scene with a typed name, and the
// living room. The pictures are checked for what a player must see there, by regions.
//
// Every screen looked at here is built: a screen or a part of one that is missing fails its test.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "desktop/support/OffscreenFixture.h"
#include "engine/app/ApplicationFactory.h"
#include "engine/asset/TextureCache.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/LocalTime.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"
#include "engine/ui/TextField.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"

namespace qe::test {
namespace {

// The pig's body: a light pink, clearly redder than it is green or blue.
bool pigPink(Color4B c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b > 130 && c.b < 215 && c.r - c.g > 40; }

Node* findByClass(Node* root, std::string_view className) {
    if (!root) return nullptr;
    if (className == root->className()) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByClass(child, className)) return found;
    return nullptr;
}

void forEachOfClass(Node* root, std::string_view className, const std::function<void(Node*)>& visit) {
    if (className == root->className()) visit(root);
    for (Node* child : root->getChildren()) forEachOfClass(child, className, visit);
}

Rect worldBox(const Node* node) {
    const Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

class GameShotTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        host_ = std::make_shared<RecordingHost>();
        previousHost_ = HostBridge::install(host_);
        SettingsStore::closeShared();
        SettingsStore::openShared(data_.path());
        DataManager::resetInstance();
        FileUtils::getInstance().setWritablePath(data_.path());
        HeadlessConfig config;
        config.startTime = instantFromLocal({.year = 2026, .month = 6, .day = 5, .hour = 10});
        backend_ = std::make_unique<HeadlessBackend>(config);
        app_ = createQuilloApplication();
        ASSERT_TRUE(backend_->launch(*app_));
        backend_->runFrame();
    }
    void TearDown() override {
        Director::reset();
        TextureCache::getInstance().cancelAsyncLoads();
        app_.reset();
        backend_.reset();
        HostBridge::install(previousHost_);
        SettingsStore::closeShared();
        DataManager::resetInstance();
        OffscreenTest::TearDown();
    }

    Scene* running() const { return Director::getInstance().getRunningScene(); }
    bool showing(std::string_view className) const { return running() && className == running()->className(); }
    // Runs the game until the named screen is in front (transitions over), or gives up after a
    // minute of game time. Picture decoding is waited for between frames, as a real device would
    // have done it by then.
    bool runUntil(std::string_view className) {
        for (int i = 0; i < 600 && !showing(className); ++i) {
            TextureCache::getInstance().waitForDecodes();
            backend_->runFor(0.1);
        }
        return showing(className);
    }
    // A tap at the middle of a node, delivered by one frame.
    void tap(Node* node) {
        const Size s = node->getContentSize();
        const Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        backend_->touchDown(0, p);
        backend_->touchUp(0, p);
        backend_->runFrame();
    }
    // The share of the node's box on screen that changes when the node is hidden: what it draws.
    double drawnShare(Node* node) {
        const Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
        render();
        std::vector<Color4B> shown;
        for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) shown.push_back(at(x, y));
        node->setVisible(false);
        render();
        node->setVisible(true);
        std::size_t changed = 0, i = 0;
        for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
            for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x)
                if (!near(shown[i++], at(x, y), 24)) ++changed;
        return shown.empty() ? 0.0 : static_cast<double>(changed) / static_cast<double>(shown.size());
    }

    TempDir data_;
    std::shared_ptr<RecordingHost> host_;
    std::shared_ptr<HostBridge> previousHost_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<Application> app_;
};

TEST_F(GameShotTest, LoadingScreenShowsThePigTheTitleAndTheBar) {
    ASSERT_TRUE(showing("LoadingScene")) << "the launch opens the loading scene (Loading.csb)";
    render();
    Node* pet = running()->findChildRecursive("pet");
    ASSERT_NE(pet, nullptr);
    const Rect petBox = pet->getParent()->getNodeToWorldTransform().applyToRect(pet->getBoundingBox());
    EXPECT_GT(share(petBox, pigPink), 0.3) << "the pig's pink at the pet's place";
    // The upper third (title, sky) holds no pig.
    EXPECT_LT(share({0, 900, 640, 236}, pigPink), 0.25);
    for (const char* name : {"Image_1"}) {
        Node* node = running()->findChildRecursive(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_GT(drawnShare(node), 0.3) << name << " is drawn";
    }
}

TEST_F(GameShotTest, NamingSceneShowsTheTypedName) {
    ASSERT_TRUE(runUntil("AddNameVC")) << "the loading scene opens the naming scene (AddNameVC.csb)";
    Node* field = running()->findChildRecursive("nameTextField");
    Node* label = running()->findChildRecursive("nameLabel");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(label, nullptr);
    tap(field);
    ASSERT_NE(ImeDispatcher::shared().attached(), nullptr) << "a tap on the field opens the keyboard";
    for (const char* ch : {"P", "i", "n", "k", "y"}) {
        backend_->insertText(ch);
        backend_->runFrame();
    }
    // The name label blinks; it is looked at while it shows.
    label->setVisible(true);
    label->setOpacity(255);
    render();
    if (const char* dir = std::getenv("QUILLO_TEST_SHOTS")) {
        std::string error;
        picture_->savePng(std::string(dir) + "/naming.png", error);
    }
    EXPECT_GT(drawnShare(label), 0.05) << "the typed name is drawn";
    Node* pig = running()->findChildRecursive("pig");
    ASSERT_NE(pig, nullptr);
    const Rect pigBox = pig->getParent()->getNodeToWorldTransform().applyToRect(pig->getBoundingBox());
    EXPECT_GT(share(pigBox, pigPink), 0.2) << "the pig's pink at the pig's place";
}

// A wider window: the loading scene and the naming scene lay themselves out at the new width, and
// a tap still finds the name field where it is drawn.
TEST_F(GameShotTest, LoadingAndNamingFollowANewWindowWidth) {
    ASSERT_TRUE(showing("LoadingScene"));
    app_->frameSizeChanged({900, 1136});
    EXPECT_EQ(Director::getInstance().getVisibleSize(), Size(900, 1136));
    Node* background = running()->getChildByName("background");
    ASSERT_NE(background, nullptr);
    EXPECT_NEAR(worldBox(background).midX(), 450.0f, 1.0f) << "the loading picture is centred again";

    ASSERT_TRUE(runUntil("AddNameVC"));
    app_->frameSizeChanged({1000, 1136});
    EXPECT_EQ(running()->getContentSize(), Size(1000, 1136));
    Node* panel = running()->findChildRecursive("nameBG");
    Node* field = running()->findChildRecursive("nameTextField");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_NEAR(worldBox(panel).midX(), 500.0f, 1.0f) << "the name panel is centred at the new width";
    tap(field);
    EXPECT_NE(ImeDispatcher::shared().attached(), nullptr) << "the field's touch zone moved with it";
}

// A computer's keyboard types the name without a click on the box; once the name is confirmed the
// year panel takes no typing.
TEST_F(GameShotTest, NamingTakesTypingWithoutAClickButTheYearPanelDoesNot) {
    ASSERT_TRUE(runUntil("AddNameVC"));
    auto* field = dynamic_cast<ui::TextField*>(running()->findChildRecursive("nameTextField"));
    ASSERT_NE(field, nullptr);
    for (const char* ch : {"P", "i", "g"}) EXPECT_TRUE(ImeDispatcher::shared().typeText(ch)) << ch;
    backend_->runFrame();
    EXPECT_EQ(field->getString(), "Pig");
    Node* nameOk = running()->findChildRecursive("btNameOk");
    ASSERT_NE(nameOk, nullptr);
    tap(nameOk);
    backend_->runFor(1.0);
    EXPECT_EQ(ImeDispatcher::shared().attached(), nullptr);
    EXPECT_FALSE(ImeDispatcher::shared().typeText("x"));
    EXPECT_EQ(field->getString(), "Pig");
}

TEST_F(GameShotTest, LivingRoomShowsThePetAndTheNeedBars) {
    ASSERT_TRUE(runUntil("AddNameVC")) << "the loading scene opens the naming scene (AddNameVC.csb)";
    Node* field = running()->findChildRecursive("nameTextField");
    ASSERT_NE(field, nullptr);
    tap(field);
    for (const char* ch : {"P", "i", "n", "k", "y"}) {
        backend_->insertText(ch);
        backend_->runFrame();
    }
    backend_->insertText("\n");
    backend_->runFrame();
    Node* nameOk = running()->findChildRecursive("btNameOk");
    ASSERT_NE(nameOk, nullptr);
    tap(nameOk);
    backend_->runFor(1.0);
    Node* ageOk = running()->findChildRecursive("btAgeOk");
    ASSERT_NE(ageOk, nullptr);
    tap(ageOk);
    ASSERT_TRUE(runUntil("Room1")) << "the naming scene leads into the living room (Room1.csb)";
    backend_->runFor(1.0);
    render();
    if (const char* dir = std::getenv("QUILLO_TEST_SHOTS")) {
        std::string error;
        picture_->savePng(std::string(dir) + "/living-room.png", error);
    }

    Node* name = running()->findChildRecursive("lbName");
    ASSERT_NE(name, nullptr);
    EXPECT_GT(drawnShare(name), 0.05) << "the pet's name is drawn";

    ASSERT_NE(findByClass(running(), "PetAnimation"), nullptr) << "the living room shows the pet (PetAnimation)";
    // The pet stands at (0.5 W, 0.4 H).
    EXPECT_GT(share({220, 354, 200, 200}, pigPink), 0.25) << "the pig's pink at the pet's place";

    // The need bars sit on the four room buttons.
    std::string missing;
    for (const char* button : {"bt_room1", "bt_room2", "bt_room3", "bt_room4"}) {
        Node* node = running()->findChildRecursive(button);
        if (!node) {
            missing += std::string(" ") + button;
            continue;
        }
        // The bar is the progress timer drawn over the button, wherever the room keeps it.
        const Rect buttonBox = worldBox(node);
        Node* timer = nullptr;
        forEachOfClass(running(), "ProgressTimer", [&](Node* candidate) {
            if (!timer && buttonBox.intersectsRect(worldBox(candidate))) timer = candidate;
        });
        ASSERT_NE(timer, nullptr) << "the need bar on " << button;
        EXPECT_GT(drawnShare(timer), 0.05) << "the need bar on " << button << " is drawn";
    }
    ASSERT_TRUE(missing.empty()) << "the living room's room buttons with need bars:" << missing;
}

}  // namespace
}  // namespace qe::test
