#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace eng {

// Base of everything that lives in a scene and can be destroyed: GameObject and Component.
class Object {
public:
    Object() : mBlock(std::make_shared<RefBlock>(RefBlock{this, true})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { mBlock->Alive = false; }

    // True once Destroy was called on this object (or an ancestor), even before it is freed.
    bool IsDestroyed() const { return mDestroyed; }
    const std::shared_ptr<RefBlock>& Block() const { return mBlock; }
    // A number that identifies this object for the whole run; never reused.
    std::uint64_t GetInstanceId() const { return mInstanceId; }

protected:
    void MarkDestroyed() {
        mDestroyed = true;
        mBlock->Alive = false;
    }

private:
    friend class Runtime;
    std::shared_ptr<RefBlock> mBlock;
    bool mDestroyed = false;  // the block's flag, kept here too: the frame's passes read it for every object
    std::uint64_t mInstanceId = NextId();
    static std::uint64_t NextId() {
        static std::uint64_t sNext = 0;
        return ++sNext;
    }
};

template <typename T>
Ref<T>::Ref(T* pTarget) : mPtr(pTarget) {
    if (pTarget) mBlock = static_cast<const Object*>(pTarget)->Block();
}

}  // namespace eng
