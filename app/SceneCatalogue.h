#pragma once

// The catalogue of the game's screen classes: every class that a layout file may name, registered
// with the layout loader under its name followed by "Reader", and the one way the game opens a
// layout file.
//
// How a class joins the catalogue (rooms, dialogs, shop pages, mini-games all follow it):
//
//   1. The class derives from its kind of engine node (qe::Scene for a whole screen, a widget such
//      as qe::ui::Layout for what is added on top of a scene) and from qe::HandlerOwner, and has a
//      public default constructor and
//
//          static Room1* create() { return catalogue::create<Room1>(); }
//
//      Its own fields start zero or empty by their initialisers. create() runs the engine base's
//      init (a catalogue class does not override init) and hands the object to the deferred-release
//      pool; when init fails it destroys the object and gives null. Containers that a class sets
//      up from the start (a room's lists) are ordinary member initialisers.
//   2. The class overrides didLoadFromCSB: the loader calls it once the whole file has been built,
//      before the node is shown, and only on the root of the file asked for. A class used as a node
//      inside another file is looked up by its owner there, and its own didLoadFromCSB does not run.
//      Buttons reach the class through onLocateClickCallback / onLocateTouchCallback by the handler
//      names written in the layout file.
//   3. One line in SceneCatalogue.cpp's reader table registers it:
//
//          {"Room1Reader", &catalogue::GameReader<Room1>::getInstance},
//
//      registerReaders registers the readers in the catalogue's fixed order (kCatalogueOrder below)
//      whatever the order of the table.
//
// Opening a screen: SceneCatalogue::createScene("Room1.csb") for a scene that is run or replaced,
// SceneCatalogue::createNode("Alert.csb") for a node added to the running scene.

#include <array>
#include <string_view>

#include "engine/layout/CSLoader.h"
#include "engine/layout/LayoutData.h"
#include "engine/layout/ReaderRegistry.h"

namespace qe {
class Node;
class Scene;
}  // namespace qe

namespace catalogue {

// The create() of a catalogue class T.
template <typename T>
T* create() {
    T* node = new T();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// The reader of a catalogue class: a process-wide singleton without state of its own. It makes
// the object with T::create() and applies the layout node's stored generic and type properties
// (name, position, size, anchor, scale, visibility, tag, ...); the loader then adds the node's
// children.
template <typename T>
class GameReader final : public qe::NodeReader {
public:
    static qe::NodeReader* getInstance() {
        static GameReader instance;
        return &instance;
    }
    qe::Node* createNodeWithLayoutData(const qe::LayoutNodeData& data) override {
        return qe::createFromLayoutData<T>(data);
    }

private:
    GameReader() = default;
};

// Every reader name of the game, in the order the launch registers them.
inline constexpr std::array<std::string_view, 26> kCatalogueOrder = {
    "PlaySceneReader",     "HeroReader",          "AlertReader",      "Room1Reader",      "ShooterminiReader",
    "StickHeroReader",     "StickHeroGameReader", "GameMiniVCReader", "Room3Reader",      "Room2Reader",
    "Room4Reader",         "Room3_TamReader",     "StoreVCReader",    "FoodVCReader",     "ClothesVCReader",
    "ClothesVC_PetReader", "InforVCReader",       "DailyVCReader",    "EventVCReader",    "ShareVCReader",
    "LevelVCReader",       "LoadingSceneReader",  "AddNameVCReader",  "GameOverVCReader", "SizeUpVCReader",
    "EditNameReader",
};

}  // namespace catalogue

class SceneCatalogue {
public:
    // Registers every reader whose class this build has, in the catalogue's order. Safe to call
    // again (a relaunch): a name registered again keeps its one reader.
    static void registerReaders();
    // Builds the node tree of a layout file found through the search paths; the root's
    // didLoadFromCSB has run. Null, with one log line, when the file is missing or malformed.
    static qe::Node* createNode(std::string_view file);
    // The same for a file whose root is a scene; null, with one log line, when it is not one.
    static qe::Scene* createScene(std::string_view file);
};
