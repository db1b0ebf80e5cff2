#pragma once

// How a screen is made and how it opens another one, without knowing the other's class.
//
// Screen classes. Every class a layout file may name (a room, a dialog, a shop page, a mini-game
// scene) derives from its kind of engine node (qe::Scene for a whole screen, a widget such as
// qe::ui::Layout for what is added on top of a scene) and from qe::HandlerOwner, has a public
// default constructor, and
//
//     static Room1* create() { return catalogue::create<Room1>(); }
//
// Its own fields start zero or empty by their initialisers. create() runs the engine base's init
// (a screen class does not override init) and hands the object to the deferred-release pool; when
// init fails it destroys the object and gives null. The loader calls didLoadFromCSB once the whole
// file has been built, before the node is shown, and only on the root of the file asked for.
// app/SceneCatalogue.cpp registers each class's reader (catalogue::GameReader<T>) under its name
// followed by "Reader"; nothing else in the game names the classes of other folders.
//
// Opening a screen. By its layout file:
//
//     qe::Scene* room = toolkit::createScene("Room2.csb");    // to run or replace
//     qe::Node* dialog = toolkit::createNode("InforVC.csb");  // to add over the running scene
//
// or, for a scene built in code (no layout file of its own), by the name app/ registered it under:
//
//     qe::Scene* game = toolkit::createRegisteredScene("FlappyScene");
//
// Each gives null, with one log line, when the screen cannot be built; the caller then stays as it
// is. Transitions, z-orders and atlases stay the opener's business.

#include <functional>
#include <string_view>

#include "engine/layout/LayoutData.h"
#include "engine/layout/ReaderRegistry.h"

namespace qe {
class Node;
class Scene;
}  // namespace qe

namespace catalogue {

// The create() of a screen class T.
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

// The reader of a screen class: a process-wide singleton without state of its own. It makes the
// object with T::create() and applies the layout node's stored generic and type properties (name,
// position, size, anchor, scale, visibility, tag, ...); the loader then adds the node's children.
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

}  // namespace catalogue

namespace toolkit {

// The node tree of a layout file found through the search paths; the root's didLoadFromCSB has
// run. Null, with one log line, when the file is missing or malformed.
qe::Node* createNode(std::string_view layoutFile);
// The same for a file whose root is a scene; null, with one log line, when it is not one.
qe::Scene* createScene(std::string_view layoutFile);

// Scenes built in code. A maker returns a new autoreleased scene, or null when it cannot.
using SceneMaker = std::function<qe::Scene*()>;
// Registers (or replaces) the maker of `name`.
void registerScene(std::string_view name, SceneMaker maker);
// Forgets every registered maker (a relaunch registers them again).
void clearRegisteredScenes();
bool isSceneRegistered(std::string_view name);
// A new scene from the maker registered as `name`; null, with one log line, when none is or the
// maker gives none.
qe::Scene* createRegisteredScene(std::string_view name);

}  // namespace toolkit
