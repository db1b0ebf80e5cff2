/*
 * Builds screens by two routes: from a layout file through CSLoader, or from a maker kept under a
 * name in one process-wide map. Both return null instead of throwing when a lookup or build fails.
 */
#include "toolkit/Screens.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Scene.h"

namespace toolkit {

namespace {

// The transparent std::less lets find() take a string_view without building a std::string.
std::map<std::string, SceneMaker, std::less<>>& makers() {
    static std::map<std::string, SceneMaker, std::less<>> registered;
    return registered;
}

}  // namespace

qe::Node* createNode(std::string_view layoutFile) { return qe::CSLoader::createNode(layoutFile); }

qe::Scene* createScene(std::string_view layoutFile) {
    qe::Node* root = createNode(layoutFile);
    if (!root) return nullptr;
    // createNode has already logged a null root, so only a root of the wrong class is reported
    // here.
    auto* scene = dynamic_cast<qe::Scene*>(root);
    if (!scene) qe::logWarning("layout \"%s\": its root is not a scene", std::string(layoutFile).c_str());
    return scene;
}

void registerScene(std::string_view name, SceneMaker maker) { makers()[std::string(name)] = std::move(maker); }

void clearRegisteredScenes() { makers().clear(); }

bool isSceneRegistered(std::string_view name) { return makers().find(name) != makers().end(); }

qe::Scene* createRegisteredScene(std::string_view name) {
    const auto found = makers().find(name);
    // An empty maker counts as unregistered, since calling an empty std::function throws.
    if (found == makers().end() || !found->second) {
        qe::logWarning("screens: no scene is registered as \"%.*s\"", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    qe::Scene* scene = found->second();
    if (!scene)
        qe::logWarning("screens: the scene registered as \"%.*s\" could not be built", static_cast<int>(name.size()),
                       name.data());
    return scene;
}

}  // namespace toolkit
