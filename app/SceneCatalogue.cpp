/*
 * Connects the names that layout files and screens use with the code that builds the matching
 * objects. Two constant tables hold the pairs: reader names with functions returning a reader, and
 * scene names with functions making a scene. registerReaders sorts the first table and feeds it to
 * the layout loader's registry, while registerScenes feeds the second to the toolkit. The launch
 * runs both before it opens its first scene, and opening by file name is then plain forwarding to
 * the toolkit.
 */
#include "app/SceneCatalogue.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "dialogs/AddNameVC.h"
#include "dialogs/Alert.h"
#include "dialogs/DailyVC.h"
#include "dialogs/EditName.h"
#include "dialogs/EventVC.h"
#include "dialogs/InforVC.h"
#include "dialogs/LevelVC.h"
#include "dialogs/ShareVC.h"
#include "dialogs/SizeUpVC.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/Scene.h"
#include "minigames/GameMiniVC.h"
#include "minigames/GameOverVC.h"
#include "minigames/MiniGames.h"
#include "minigames/flappy/ChickenGameLayer.h"
#include "minigames/flappy/FlappyBirdManager.h"
#include "minigames/jumpup/HeadJump.h"
#include "minigames/ninja/Hero.h"
#include "minigames/ninja/PlayScene.h"
#include "minigames/shooter/Shootermini.h"
#include "minigames/stickhero/StickHero.h"
#include "minigames/stickhero/StickHeroGame.h"
#include "minigames/swing/SW_ChickenGameLayer.h"
#include "minigames/swing/SwingCopterManager.h"
#include "rooms/Room1.h"
#include "rooms/Room2.h"
#include "rooms/Room3.h"
#include "rooms/Room3_Tam.h"
#include "rooms/Room4.h"
#include "shop/ClothesVC.h"
#include "shop/ClothesVC_Pet.h"
#include "shop/FoodVC.h"
#include "shop/StoreVC.h"
#include "toolkit/GameStart.h"

namespace {

using catalogue::GameReader;

// Holds a function rather than a reader, so the table itself creates none; instance is first
// called when registerReaders runs. The name views a string literal, which lives as long as the
// program.
struct ReaderEntry {
    std::string_view name;
    qe::NodeReader* (*instance)();
};

// The readers of the classes this build has, one line each, in any order: registration follows
// catalogue::kCatalogueOrder.
const ReaderEntry kReaders[] = {
    {"AlertReader", &GameReader<Alert>::getInstance},
    {"Room1Reader", &GameReader<Room1>::getInstance},
    {"Room2Reader", &GameReader<Room2>::getInstance},
    {"Room3Reader", &GameReader<Room3>::getInstance},
    {"Room4Reader", &GameReader<Room4>::getInstance},
    {"Room3_TamReader", &GameReader<Room3_Tam>::getInstance},
    {"InforVCReader", &GameReader<InforVC>::getInstance},
    {"LoadingSceneReader", &GameReader<LoadingScene>::getInstance},
    {"AddNameVCReader", &GameReader<AddNameVC>::getInstance},
    {"EditNameReader", &GameReader<EditName>::getInstance},
    {"PlaySceneReader", &GameReader<ninja::PlayScene>::getInstance},
    {"HeroReader", &GameReader<ninja::Hero>::getInstance},
    {"GameMiniVCReader", &GameReader<GameMiniVC>::getInstance},
    {"DailyVCReader", &GameReader<DailyVC>::getInstance},
    {"GameOverVCReader", &GameReader<GameOverVC>::getInstance},
    {"StickHeroReader", &GameReader<StickHero>::getInstance},
    {"StickHeroGameReader", &GameReader<StickHeroGame>::getInstance},
    {"ShooterminiReader", &GameReader<Shootermini>::getInstance},
    {"EventVCReader", &GameReader<EventVC>::getInstance},
    {"ShareVCReader", &GameReader<ShareVC>::getInstance},
    {"StoreVCReader", &GameReader<StoreVC>::getInstance},
    {"FoodVCReader", &GameReader<FoodVC>::getInstance},
    {"ClothesVCReader", &GameReader<ClothesVC>::getInstance},
    {"ClothesVC_PetReader", &GameReader<ClothesVC_Pet>::getInstance},
    {"LevelVCReader", &GameReader<LevelVC>::getInstance},
    {"SizeUpVCReader", &GameReader<SizeUpVC>::getInstance},
};

// The scenes built in code, by the name the screens open them with: {"FlappyScene", &Flappy::scene}.
struct CodeSceneEntry {
    std::string_view name;
    qe::Scene* (*make)();
};
// Preparation sits inside each maker, so registering a scene does not run it. The makers must stay
// free of captures, since only such lambdas convert to the plain function pointer in make. The
// vector is filled during static initialisation, so registerScenes must not be called from another
// file's static initialiser.
const std::vector<CodeSceneEntry> kCodeScenes = {
    {"HeadJump",
     [] {
         qe::PhysicsShapeCache& shapes = qe::PhysicsShapeCache::getInstance();
         // The check keeps a second opening of the scene from adding the same shape file again.
         if (!shapes.isFileLoaded(HeadJump::kShapeFile)) shapes.addShapesWithFile(HeadJump::kShapeFile);
         return HeadJump::createScene();
     }},
    {"ChickenGameLayer",
     [] {
         // The result is dropped because the call is made for its effect alone, and it has to come
         // before the scene is built.
         FlappyBirdManager::shareInstance();
         return ChickenGameLayer::scene();
     }},
    {"SW_ChickenGameLayer",
     [] {
         SwingCopterManager::shareInstance();
         return SW_ChickenGameLayer::scene();
     }},
};

// Gives a name's position in kCatalogueOrder: "PlaySceneReader" is 0 and "AlertReader" is 2. For
// an unknown name std::find returns end, so the result is the array's size, 26, which serves as
// the "not found" mark and also sorts behind every known name.
std::size_t catalogueRank(std::string_view name) {
    const auto& order = catalogue::kCatalogueOrder;
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

}  // namespace

// Sorts pointers to the entries, because the table is const and cannot be reordered in place.
void SceneCatalogue::registerReaders() {
    std::vector<const ReaderEntry*> entries;
    for (const ReaderEntry& entry : kReaders) {
        // An unknown name is only logged and still gets registered. The log call passes the length
        // because a string_view need not end in a null character.
        if (catalogueRank(entry.name) == catalogue::kCatalogueOrder.size())
            qe::logError("scene catalogue: \"%.*s\" is not a reader of the catalogue; registered last",
                         static_cast<int>(entry.name.size()), entry.name.data());
        entries.push_back(&entry);
    }
    // Unknown names all share rank 26, and the stable sort keeps them in table order.
    // "AlertReader" opens the table but has rank 2, so it ends up third, after "PlaySceneReader"
    // and "HeroReader".
    std::stable_sort(entries.begin(), entries.end(), [](const ReaderEntry* a, const ReaderEntry* b) {
        return catalogueRank(a->name) < catalogueRank(b->name);
    });
    for (const ReaderEntry* entry : entries)
        qe::ReaderRegistry::registerReader(std::string(entry->name), entry->instance());
}

void SceneCatalogue::registerScenes() {
    for (const CodeSceneEntry& entry : kCodeScenes) toolkit::registerScene(entry.name, entry.make);
    // The daily missions start their game as the menu does, without the menu's report.
    toolkit::setGameStarter([](int game) { return minigames::startGame(game, minigames::Opener::DailyMissions); });
}

qe::Node* SceneCatalogue::createNode(std::string_view file) { return toolkit::createNode(file); }

// The result can be null, so callers must check it, as runFirstScene does.
qe::Scene* SceneCatalogue::createScene(std::string_view file) { return toolkit::createScene(file); }
