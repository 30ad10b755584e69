#pragma once
#include <memory>

#include "engine/core/TweenCore.h"

namespace eng {

class Object;

// Plays every free-standing tween and sequence once per frame, after Update.
class TweenPlayer {
public:
    static void Add(const std::shared_ptr<TweenCore>& pCore);
    static void Remove(const std::shared_ptr<TweenCore>& pCore);
    static void Update(float pDelta, float pUnscaledDelta);
    static int KillTarget(const Object& pTarget, bool pComplete);
    static size_t ActiveCount();
    static void Reset();
};

}  // namespace eng
