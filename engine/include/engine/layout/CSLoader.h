#pragma once

// Builds node trees from layout files (".csb" names, JSON content: docs/layout-format.md), found
// through the search paths (first directory wins).
//
// Building: each node of the file becomes an engine node of its type, or, when it names a custom
// class, the node made by that class's reader (ReaderRegistry); then its generic and type
// properties are applied, its handler is bound through the nearest HandlerOwner above it, and its
// children follow. A "ProjectNode" places the tree of another layout file. When the tree is
// complete, the root's didLoadFromCSB runs (the root of the asked-for file only).
//
// Bad input never crashes: a missing or malformed file gives one log line naming the file and no
// node (null); a nested file that is missing or malformed, or a node whose reader makes nothing,
// is left out with one line and the rest loads. A custom class without a reader is built as its
// plain type, with one line.
//
// Parsed files are cached by path and content, so loading a file again skips the parse.

#include <memory>
#include <string_view>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutData.h"
#include "engine/scene/Node.h"

namespace qe {

class CSLoader {
public:
    // The node tree of a layout file, or null (logged) when it is missing or malformed.
    static Node* createNode(std::string_view filename);
    // The same from the file's text; `nameForLog` names it in log lines.
    static Node* createNodeFromString(std::string_view text, std::string_view nameForLog);

    // A new timeline of a layout file, ready to run on a node built from it. Never null: a missing
    // or malformed file (logged) or a file without a timeline gives an empty timeline.
    static ActionTimeline* createTimeline(std::string_view filename);

    // The parsed file, or null (logged once per call) when it is missing or malformed.
    static std::shared_ptr<const LayoutFile> loadFile(std::string_view filename);

    // Applies the generic properties of a stored node (name, tag, position, size, anchor, scale,
    // rotation, skew, visibility, colour, opacity, z-order, cascading, flips) and those of its type
    // that the node's class has (pictures, texts, touch flags, panel background, ...). Readers call
    // it on the objects they create.
    static void applyNodeProperties(Node* node, const LayoutNodeData& data);

    // Forgets the parsed files (tests that rewrite a file under the same name do not need it; the
    // cache compares content).
    static void purgeCache();
};

}  // namespace qe
