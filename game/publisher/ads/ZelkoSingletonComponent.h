#pragma once
#include "engine/core/Component.h"
#include "game/publisher/ads/ZelkoSingleton.h"

namespace game {

// Base of the publisher managers: a scene component reached through its class.
template <typename T>
class ZelkoSingletonComponent : public eng::Component {
public:
    static T* Instance() { return ZelkoSingleton<T>::GetInstance(); }
    static T* GetInstance() { return ZelkoSingleton<T>::GetInstance(); }

    virtual void Dispose() {}

protected:
    ZelkoSingletonComponent() = default;
};

}  // namespace game
