/*
 * Keeps one list of named factories for the whole program and builds nodes from layout data
 * through them. Registering a name again replaces its factory in place, so names stay unique and
 * keep their order of first registration.
 */
#include "engine/layout/ReaderRegistry.h"

#include <algorithm>

namespace qe {
namespace {

struct Entry {
    std::string name;
    ReaderRegistry::Factory factory;
};

std::vector<Entry>& entries() {
    // Built on first use, so other files can register readers during their own static
    // initialisation.
    static std::vector<Entry> list;
    return list;
}

}  // namespace

void ReaderRegistry::registerReader(std::string name, Factory factory) {
    for (Entry& e : entries()) {
        if (e.name == name) {
            e.factory = std::move(factory);
            return;
        }
    }
    entries().push_back({std::move(name), std::move(factory)});
}

// A null reader removes the name. Otherwise the stored lambda holds the bare pointer without
// owning it, so the reader must outlive its entry.
void ReaderRegistry::registerReader(std::string name, NodeReader* reader) {
    if (!reader) {
        unregisterReader(name);
        return;
    }
    registerReader(std::move(name),
                   [reader](const LayoutNodeData& data) { return reader->createNodeWithLayoutData(data); });
}

void ReaderRegistry::unregisterReader(std::string_view name) {
    std::erase_if(entries(), [&](const Entry& e) { return e.name == name; });
}

void ReaderRegistry::clear() { entries().clear(); }

bool ReaderRegistry::hasReader(std::string_view name) {
    return std::any_of(entries().begin(), entries().end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ReaderRegistry::registeredNames() {
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.push_back(e.name);
    return names;
}

Node* ReaderRegistry::create(std::string_view name, const LayoutNodeData& data, bool& found) {
    for (const Entry& e : entries()) {
        if (e.name == name && e.factory) {
            // Set even if the factory then returns null, which lets the caller tell a failed
            // reader from a missing one.
            found = true;
            // A copy: a reader may register readers.
            Factory factory = e.factory;
            return factory(data);
        }
    }
    found = false;
    return nullptr;
}

}  // namespace qe
