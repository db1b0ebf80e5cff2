/*
 * Reference counting in which an object deletes itself at its last release, plus a shared pool
 * that owes each autoreleased object one release until cleared.
 */
#include "engine/core/Ref.h"

#include <algorithm>

namespace qe {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0 && "release on a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool* pool = new AutoreleasePool;  // never destroyed: outlives every object
    return *pool;
}

void AutoreleasePool::clear() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // A release may autorelease more objects; swapping first keeps the loop's iterators valid,
        // and the outer loop picks up the additions.
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace qe
