#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ease.h"
#include "engine/core/TweenCore.h"

namespace eng {

class Object;
class Transform;

// A handle to a running tween. Factories start the tween at once (played from the next frame);
// settings chain: Tween::Move(t, p, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
// The default easing is out-quad. A tween whose target is destroyed stops without completing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> pCore) : mCore(std::move(pCore)) {}

    Tween& SetEase(Ease pEase);
    Tween& SetDelay(float pSeconds);
    Tween& SetIgnoreTimeScale(bool pIgnore = true);
    Tween& SetTarget(const Object& pTarget);
    Tween& OnComplete(std::function<void()> pCallback);

    // Stops the tween; with pComplete it first jumps to the end and runs its completion.
    void Kill(bool pComplete = false);
    bool IsActive() const;
    bool IsComplete() const;
    float Duration() const;
    const std::shared_ptr<TweenCore>& Core() const { return mCore; }

    // World and local position.
    static Tween Move(Transform& pTarget, const glm::vec3& pTo, float pDuration);
    static Tween LocalMove(Transform& pTarget, const glm::vec3& pTo, float pDuration);
    static Tween MoveY(Transform& pTarget, float pTo, float pDuration);
    // Rotation to Euler angles (degrees) along the shortest path, world or local.
    static Tween Rotate(Transform& pTarget, const glm::vec3& pEulerTo, float pDuration);
    static Tween LocalRotate(Transform& pTarget, const glm::vec3& pEulerTo, float pDuration);
    static Tween LocalRotate(Transform& pTarget, const glm::quat& pTo, float pDuration);
    // Local scale.
    static Tween Scale(Transform& pTarget, const glm::vec3& pTo, float pDuration);
    static Tween Scale(Transform& pTarget, float pTo, float pDuration);
    // A value through a getter and a setter; pTarget (optional) ties the tween's life to an object.
    static Tween To(std::function<float()> pGet, std::function<void(float)> pSet, float pTo, float pDuration,
                    const Object* pTarget = nullptr);
    static Tween To(std::function<glm::vec3()> pGet, std::function<void(const glm::vec3&)> pSet,
                    const glm::vec3& pTo, float pDuration, const Object* pTarget = nullptr);

    // Kills every tween (and sequence) aimed at this object; returns how many.
    static int Kill(const Object& pTarget, bool pComplete = false);
    static int Kill(const Transform& pTarget, bool pComplete = false);

private:
    std::shared_ptr<TweenCore> mCore;
};

}  // namespace eng
