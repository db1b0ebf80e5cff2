#pragma once

// Readers make the nodes of custom classes named in layout files. A node of class "Room1" is made
// by the reader registered as "Room1Reader": it creates the object (Room1::create()) and applies
// the node's stored properties (CSLoader::applyNodeProperties); the loader then adds the node's
// children from the file. Readers are registered once at launch and live for the process.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/CSLoader.h"
#include "engine/layout/LayoutData.h"
#include "engine/scene/Node.h"

namespace qe {

class NodeReader {
public:
    virtual ~NodeReader() = default;
    // The new node (autoreleased), or null when it could not be made.
    virtual Node* createNodeWithLayoutData(const LayoutNodeData& data) = 0;

protected:
    NodeReader() = default;
};

class ReaderRegistry {
public:
    using Factory = std::function<Node*(const LayoutNodeData&)>;

    // Registering a name again replaces its reader.
    static void registerReader(std::string name, Factory factory);
    // Not owned: readers are process-wide singletons.
    static void registerReader(std::string name, NodeReader* reader);
    static void unregisterReader(std::string_view name);
    static void clear();
    static bool hasReader(std::string_view name);
    // Registered names, in registration order.
    static std::vector<std::string> registeredNames();

    // Runs the reader of `name`; `found` says whether there is one.
    static Node* create(std::string_view name, const LayoutNodeData& data, bool& found);
};

// The usual reader body: T::create(), then the stored properties.
template <typename T>
Node* createFromLayoutData(const LayoutNodeData& data) {
    T* node = T::create();
    if (node) CSLoader::applyNodeProperties(node, data);
    return node;
}

}  // namespace qe
