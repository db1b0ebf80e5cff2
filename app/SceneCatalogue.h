#pragma once

// The catalogue of the game's screen classes: every class that a layout file may name, registered
// with the layout loader under its name followed by "Reader", and the one way the game opens a
// layout file.
//
// How a class joins the catalogue (rooms, dialogs, shop pages, mini-games all follow it): the
// class is a screen class as toolkit/Screens.h describes it, and one line in SceneCatalogue.cpp's
// reader table registers it:
//
//     {"Room1Reader", &catalogue::GameReader<Room1>::getInstance},
//
// registerReaders registers the readers in the catalogue's fixed order (kCatalogueOrder below)
// whatever the order of the table. A scene built in code (a mini-game's play scene) has no reader:
// one line in the table of code scenes registers its maker with toolkit::registerScene, and the
// screens open it by that name.
//
// Screens open one another through the toolkit (toolkit::createScene, toolkit::createNode,
// toolkit::createRegisteredScene); only app/ names their classes.

#include <array>
#include <string_view>

#include "toolkit/Screens.h"

namespace qe {
class Node;
class Scene;
}  // namespace qe

namespace catalogue {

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
    // Registers the makers of the scenes built in code (toolkit::registerScene). Safe to call again.
    static void registerScenes();
    // toolkit::createNode and toolkit::createScene, for app/ and the tools.
    static qe::Node* createNode(std::string_view file);
    static qe::Scene* createScene(std::string_view file);
};
