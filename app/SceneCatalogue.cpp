#include "app/SceneCatalogue.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

void SceneCatalogue::registerReaders() {}

qe::Node* SceneCatalogue::createNode(std::string_view file) {
    qe::logWarning("layout \"%s\": no layout loader in this build", std::string(file).c_str());
    return nullptr;
}

qe::Scene* SceneCatalogue::createScene(std::string_view file) {
    qe::Node* root = createNode(file);
    if (!root) return nullptr;
    auto* scene = dynamic_cast<qe::Scene*>(root);
    if (!scene) qe::logWarning("layout \"%s\": its root is not a scene", std::string(file).c_str());
    return scene;
}
