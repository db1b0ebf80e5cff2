#pragma once

// What nodes draw into. A visit walks the tree in drawing order and each node emits its own
// primitives; a backend turns them into pixels (the SDL renderer) or nothing at all (headless).

namespace qe {

class Renderer {
public:
    virtual ~Renderer() = default;
};

}  // namespace qe
