#pragma once

// The rule by which a node laid out from a layout file follows its parent's size. Any parent keeps
// the rules of its children (Node::setChildLayoutRule), so that a screen laid out again (a window
// resized) places them all, whatever kind of node they hang from.

#include "engine/core/Types.h"

namespace qe {

class Node;

namespace ui {

// How a child follows its parent's size when the parent is laid out again (Helper::doLayout).
// Percentages are fractions of the parent's content size; margins are design points.
struct LayoutRule {
    enum class HorizontalEdge { None, Left, Right, Center };
    enum class VerticalEdge { None, Bottom, Top, Center };

    bool usePercentX = false;
    bool usePercentY = false;
    Vec2 positionPercent;
    bool usePercentWidth = false;
    bool usePercentHeight = false;
    Vec2 sizePercent;
    // Edges pin the child's bounding box to a side of the parent at its margin (Center keeps its
    // centre at the parent's centre). Stretching makes the size span the parent minus both
    // margins of that axis.
    HorizontalEdge horizontalEdge = HorizontalEdge::None;
    VerticalEdge verticalEdge = VerticalEdge::None;
    float leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    bool stretchWidth = false;
    bool stretchHeight = false;

    bool isEmpty() const {
        return !usePercentX && !usePercentY && !usePercentWidth && !usePercentHeight &&
               horizontalEdge == HorizontalEdge::None && verticalEdge == VerticalEdge::None && !stretchWidth &&
               !stretchHeight;
    }
    // Sizes and places `node` inside a parent of `parentSize`.
    void apply(Node* node, const Size& parentSize) const;
};

}  // namespace ui
}  // namespace qe
