#pragma once

// The catalogue of the game's screen classes: every class that a layout file may name, registered
// with the layout loader under its name followed by "Reader", and the one way the game opens a
// layout file.

#include <string_view>

namespace qe {
class Node;
class Scene;
}  // namespace qe

class SceneCatalogue {
public:
    // Registers every reader, in the catalogue's order. Safe to call again (a relaunch).
    static void registerReaders();
    // Builds the node tree of a layout file found through the search paths; the root's
    // didLoadFromCSB has run. Null, with one log line, when the file is missing or malformed.
    static qe::Node* createNode(std::string_view file);
    // The same for a file whose root is a scene.
    static qe::Scene* createScene(std::string_view file);
};
