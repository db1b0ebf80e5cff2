/*
 * Searches a node tree by name and words the warning for a node that is absent or of another type.
 */
#include "toolkit/NodeLookup.h"

#include <string>

#include "engine/core/Log.h"

namespace toolkit {

// Depth-first in child order, leaving out the root itself: among equal names, one deep under the
// first child wins over a later direct child.
qe::Node* findDescendant(const qe::Node* root, std::string_view name) {
    if (!root) return nullptr;
    for (qe::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (qe::Node* deeper = findDescendant(child, name)) return deeper;
    }
    return nullptr;
}

void logMissingNode(std::string_view file, std::string_view name, const qe::Node* found) {
    std::string f(file), n(name);
    if (found)
        qe::logWarning("layout \"%s\": node \"%s\" is a %s, not what the screen uses; left alone", f.c_str(), n.c_str(),
                       found->className());
    else
        qe::logWarning("layout \"%s\": no node \"%s\"; the screen goes on without it", f.c_str(), n.c_str());
}

}  // namespace toolkit
