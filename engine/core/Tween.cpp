/*
 * Builds tweens as a pair of closures, one that reads the start value and one that writes the
 * mixed value, stored in a shared TweenCore. The core is handed to TweenPlayer as soon as it is
 * created, and the chained setters then change that same core. A Tween is only a handle: copies
 * act on one core, and the setters do nothing on an empty handle.
 */
#include "engine/core/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TweenPlayer.h"
#include "engine/core/Trig.h"

namespace eng {
namespace {

// A negative duration becomes 0. With a null target the core is left without one, so it is not
// tied to an object's life.
std::shared_ptr<TweenCore> NewCore(float pDuration, const Object* pTarget) {
    auto core = std::make_shared<TweenCore>();
    core->Duration = std::max(0.0f, pDuration);
    if (pTarget) core->Target = pTarget->Block();
    TweenPlayer::Add(core);
    return core;
}

// A tween between a start value read when it starts and a fixed end value.
template <typename V, typename Get, typename Set, typename Mix>
Tween MakeTween(const Object* pTarget, float pDuration, Get pGet, Set pSet, V pTo, Mix pMix) {
    auto core = NewCore(pDuration, pTarget);
    // Shared by both closures, because OnStart writes the value that Apply later reads. Apply
    // therefore needs OnStart to have run first; before that it would mix from a default V.
    auto from = std::make_shared<V>();
    // Reading late lets a delayed tween begin from where the object is by then, not from where it
    // was when the tween was made.
    core->OnStart = [from, pGet]() { *from = pGet(); };
    // The end value is copied in at creation. e is not limited here: from 2 to 10, 0.25 gives 4
    // and 1.1 overshoots to 10.8.
    core->Apply = [from, pSet, pTo, pMix](float e) { pSet(pMix(*from, pTo, e)); };
    return Tween(core);
}

glm::vec3 MixVec(const glm::vec3& a, const glm::vec3& b, float e) { return a + (b - a) * e; }
glm::quat MixQuat(const glm::quat& a, const glm::quat& b, float e) { return Trig::Slerp(a, b, e); }

}  // namespace

Tween& Tween::SetEase(Ease pEase) {
    if (mCore) mCore->EaseKind = pEase;
    return *this;
}
Tween& Tween::SetDelay(float pSeconds) {
    if (mCore) mCore->Delay = std::max(0.0f, pSeconds);
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool pIgnore) {
    if (mCore) mCore->IgnoreTimeScale = pIgnore;
    return *this;
}
Tween& Tween::SetTarget(const Object& pTarget) {
    // Changes only the object the tween is tied to; the closures go on driving the transform or
    // functions they were made with.
    if (mCore) mCore->Target = pTarget.Block();
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> pCallback) {
    // There is one callback, so a second call replaces the first.
    if (mCore) mCore->OnComplete = std::move(pCallback);
    return *this;
}

// Does nothing once the tween is killed or complete. With pComplete the core is first sent to a
// time far beyond ordinary durations, and only then marked killed.
void Tween::Kill(bool pComplete) {
    if (!mCore || mCore->Killed || mCore->Complete) return;
    if (pComplete) mCore->Goto(1e9f);
    mCore->Killed = true;
}

// A tween still waiting out its delay counts as active.
bool Tween::IsActive() const { return mCore && !mCore->Killed && !mCore->Complete && !mCore->TargetGone(); }
bool Tween::IsComplete() const { return mCore && mCore->Complete; }
float Tween::Duration() const { return mCore ? mCore->Duration : 0.0f; }

// The closures hold a bare pointer that does not keep the transform alive, which is why its
// GameObject is passed as the target. The end point is in world space, so a moving parent does not
// shift it, unlike in LocalMove.
Tween Tween::Move(Transform& t, const glm::vec3& pTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<glm::vec3>(&t.GetGameObject(), pDuration, [tr] { return tr->GetPosition(); },
                                [tr](const glm::vec3& v) { tr->SetPosition(v); }, pTo, MixVec);
}

Tween Tween::LocalMove(Transform& t, const glm::vec3& pTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<glm::vec3>(&t.GetGameObject(), pDuration, [tr] { return tr->GetLocalPosition(); },
                                [tr](const glm::vec3& v) { tr->SetLocalPosition(v); }, pTo, MixVec);
}

// Reads the position afresh at each step and replaces only y, so x and z can be moved by something
// else meanwhile.
Tween Tween::MoveY(Transform& t, float pTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<float>(
        &t.GetGameObject(), pDuration, [tr] { return tr->GetPosition().y; },
        [tr](float y) {
            glm::vec3 p = tr->GetPosition();
            p.y = y;
            tr->SetPosition(p);
        },
        pTo, [](float a, float b, float e) { return a + (b - a) * e; });
}

// The angles become a quaternion and the mix takes the shorter arc, so whole turns are lost: from
// 0, a yaw of 270 turns 90 degrees the other way and 360 does not turn at all.
Tween Tween::Rotate(Transform& t, const glm::vec3& pEulerTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<glm::quat>(&t.GetGameObject(), pDuration, [tr] { return tr->GetRotation(); },
                                [tr](const glm::quat& q) { tr->SetRotation(q); }, EulerToQuat(pEulerTo), MixQuat);
}

Tween Tween::LocalRotate(Transform& t, const glm::vec3& pEulerTo, float pDuration) {
    return LocalRotate(t, EulerToQuat(pEulerTo), pDuration);
}

Tween Tween::LocalRotate(Transform& t, const glm::quat& pTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<glm::quat>(&t.GetGameObject(), pDuration, [tr] { return tr->GetLocalRotation(); },
                                [tr](const glm::quat& q) { tr->SetLocalRotation(q); }, pTo, MixQuat);
}

// Every step goes through SetLocalScale and raises Transform::ScaleEpoch, so remembered world
// scales must be read again while this runs.
Tween Tween::Scale(Transform& t, const glm::vec3& pTo, float pDuration) {
    Transform* tr = &t;
    return MakeTween<glm::vec3>(&t.GetGameObject(), pDuration, [tr] { return tr->GetLocalScale(); },
                                [tr](const glm::vec3& v) { tr->SetLocalScale(v); }, pTo, MixVec);
}

Tween Tween::Scale(Transform& t, float pTo, float pDuration) { return Scale(t, glm::vec3(pTo), pDuration); }

// With a null pTarget, whatever pGet and pSet refer to must outlive the tween or the tween must be
// killed first.
Tween Tween::To(std::function<float()> pGet, std::function<void(float)> pSet, float pTo, float pDuration,
                const Object* pTarget) {
    return MakeTween<float>(pTarget, pDuration, std::move(pGet), std::move(pSet), pTo,
                            [](float a, float b, float e) { return a + (b - a) * e; });
}

Tween Tween::To(std::function<glm::vec3()> pGet, std::function<void(const glm::vec3&)> pSet, const glm::vec3& pTo,
                float pDuration, const Object* pTarget) {
    return MakeTween<glm::vec3>(pTarget, pDuration, std::move(pGet), std::move(pSet), pTo, MixVec);
}

int Tween::Kill(const Object& pTarget, bool pComplete) { return TweenPlayer::KillTarget(pTarget, pComplete); }
int Tween::Kill(const Transform& pTarget, bool pComplete) {
    // The transform factories set the GameObject as target, so that is what must be looked up
    // here.
    return TweenPlayer::KillTarget(pTarget.GetGameObject(), pComplete);
}

}  // namespace eng
