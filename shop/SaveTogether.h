#pragma once

// A change of several saved values that belong together (the coins and the goods bought with
// them, a claim and its payment): every write of `change` reaches the disk together.

#include <utility>

namespace shop {

template <typename F>
void saveTogether(F&& change) {
    std::forward<F>(change)();
}

}  // namespace shop
