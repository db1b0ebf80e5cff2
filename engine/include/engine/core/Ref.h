#pragma once

// Intrusive reference counting for engine objects.
//
// Life of an object: `T::create()` makes it with a count of one and hands that reference to the
// deferred-release pool, which drops it after the current frame. Whoever wants to keep the object
// (a parent node, the action manager, a RefPtr) retains it before then. An object nobody kept dies
// at the end of the frame it was made in, so a factory's result is always safe to use until then.

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace qe {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() {
        assert(refCount_ > 0 && "retain on a dead object");
        ++refCount_;
    }
    void release();
    // Hands one reference to the current deferred-release pool.
    Ref* autorelease();

    std::uint32_t referenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    std::uint32_t refCount_ = 1;
};

// Owning pointer: retains on assignment, releases on reset or destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// The deferred-release pool. The frame loop drains it once per frame, after drawing.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object) { objects_.push_back(object); }
    // Releases every pooled reference. Objects released by destructors during the drain may add
    // to the pool again; those are drained in the same call.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// `create` helper for objects without an init step: constructs T and pools it. (Nodes go through
// Node::createWithInit, which also runs init and gives null when it fails.)
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

}  // namespace qe
