#pragma once
#include <memory>
#include <type_traits>

namespace eng {

class Object;

// Shared between an object and every handle to it; cleared the moment the object is destroyed.
struct RefBlock {
    Object* Target = nullptr;
    bool Alive = true;
};

// A weak handle to a scene object (a GameObject or a Component). It reads empty from the moment
// its object is destroyed, so a stored handle never dangles.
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
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        mBlock.reset();
        mPtr = nullptr;
    }

    // Two handles are equal when they name the same object (dead or alive).
    template <typename U>
    bool operator==(const Ref<U>& pOther) const {
        return static_cast<const void*>(mPtr) == static_cast<const void*>(pOther.Raw());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* pOther) const { return Get() == pOther && pOther != nullptr; }

    const std::shared_ptr<RefBlock>& Block() const { return mBlock; }
    T* Raw() const { return mPtr; }

private:
    std::shared_ptr<RefBlock> mBlock;
    T* mPtr = nullptr;
};

template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& pRef) {
    return Ref<U>(dynamic_cast<U*>(pRef.Get()));
}

}  // namespace eng
