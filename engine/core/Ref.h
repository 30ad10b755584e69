#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Contract.h"

namespace eng {

class Object;

// Shared between an object and every handle to it; cleared the moment the object is destroyed.
struct RefBlock {
    Object* Target = nullptr;
    bool Alive = true;
};

// A weak handle to a scene object (a GameObject or a Component). It reads empty from the moment
// its object is destroyed, so a stored handle never dangles. Get() is the way to ask; -> and * are
// for a handle the caller knows is alive, and stop the program on one that is not.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pTarget);  // defined in Object.h, which knows Object
    Ref(T& pTarget) : Ref(&pTarget) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& pOther) : mBlock(pOther.Block()), mPtr(pOther.Raw()) {}

    T* Get() const { return (mBlock && mBlock->Alive) ? mPtr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        mBlock.reset();
        mPtr = nullptr;
    }

    // A handle compares as what Get() answers: live handles are equal when they name the same object;
    // a dead handle equals nullptr, an empty handle and every other dead one, and never a pointer to
    // an object (the address it held may belong to a new object by now).
    template <typename U>
    bool operator==(const Ref<U>& pOther) const {
        const bool alive = IsAlive();
        return alive == pOther.IsAlive() && (!alive || mBlock == pOther.Block());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* pOther) const { return Get() == pOther; }

    const std::shared_ptr<RefBlock>& Block() const { return mBlock; }
    T* Raw() const { return mPtr; }

private:
    T* Checked() const {
        T* target = Get();
        if (!target) contract::Fatal(mBlock ? "read through a handle whose object is gone" : "read through an empty handle",
                                     __FILE__, __LINE__);
        return target;
    }

    std::shared_ptr<RefBlock> mBlock;
    T* mPtr = nullptr;
};

template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& pRef) {
    return Ref<U>(dynamic_cast<U*>(pRef.Get()));
}

}  // namespace eng
