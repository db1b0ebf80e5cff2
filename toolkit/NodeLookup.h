#pragma once

// Looking up the named nodes of a layout file from the class built from it. A node the file lacks
// is a defect of the file, but the game goes on: the lookup logs one line naming the file and the
// node and gives null, and every use of the node is skipped.
//
//     bg_ = toolkit::lookUp<qe::Node>(this, "BG", kLayoutFile, toolkit::Search::Direct);
//     name_ = toolkit::lookUp<qe::ui::Text>(bg_, "name_lb", kLayoutFile);  // anywhere under bg_
//
// A null root (a parent that was itself missing) gives null and the same one line for the child.

#include <string_view>

#include "engine/scene/Node.h"

namespace toolkit {

// Depth first, `root` itself excluded; the first node called `name` in child order. Null for a
// null root.
qe::Node* findDescendant(const qe::Node* root, std::string_view name);

enum class Search { Direct, Anywhere };

// The one line of a lookup that found no node (`found` null) or a node of another class.
void logMissingNode(std::string_view file, std::string_view name, const qe::Node* found);

// The node of class T called `name` below `root` (a direct child, or anywhere); null, with the log
// line, when there is none or it is of another class.
template <typename T>
T* lookUp(const qe::Node* root, std::string_view name, std::string_view file, Search search = Search::Anywhere) {
    qe::Node* node = nullptr;
    if (root) node = search == Search::Direct ? root->getChildByName(name) : findDescendant(root, name);
    auto* typed = dynamic_cast<T*>(node);
    if (!typed) logMissingNode(file, name, node);
    return typed;
}

}  // namespace toolkit
