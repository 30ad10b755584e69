/*
 * Switches between named states by trigger and keeps the time within the current one, as a
 * fraction of its length. States and triggers share one set of names: SetTrigger accepts either
 * kind and queues the name, and Advance, which Update runs with the frame's delta, searches that
 * queue in order. The current state is held as an index into mStates, with -1 for none.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void Animator::AddState(const std::string& pName, float pLength, bool pLoop) {
    if (FindState(pName) >= 0) return;
    // A length of zero or less becomes 1, because Advance divides by it.
    mStates.push_back({pName, pLength > 0.0f ? pLength : 1.0f, pLoop});
    if (mCurrent < 0) mCurrent = 0;
}

void Animator::AddTrigger(const std::string& pName) {
    if (!IsParameter(pName)) mTriggers.push_back(pName);
}

void Animator::SetTrigger(const std::string& pName) {
    if (!IsParameter(pName)) {
        Log::Warning("Parameter '" + pName + "' does not exist.");
        return;
    }
    // Queued at most once, so setting a trigger twice before an update starts its state once.
    if (!IsTriggerSet(pName)) mSetTriggers.push_back(pName);
}

void Animator::ResetTrigger(const std::string& pName) { std::erase(mSetTriggers, pName); }

bool Animator::IsTriggerSet(const std::string& pName) const {
    return std::find(mSetTriggers.begin(), mSetTriggers.end(), pName) != mSetTriggers.end();
}

bool Animator::HasState(const std::string& pFullPath) const { return HasState(0, pFullPath); }

bool Animator::HasState(int pLayer, const std::string& pFullPath) const {
    if (pLayer != 0) return false;
    const std::string prefix = std::string(BASE_LAYER) + ".";
    if (!pFullPath.starts_with(prefix)) return false;
    return FindState(pFullPath.substr(prefix.size())) >= 0;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string NONE;
    return mCurrent >= 0 ? mStates[mCurrent].Name : NONE;
}

std::string Animator::CurrentStatePath() const {
    return mCurrent >= 0 ? std::string(BASE_LAYER) + "." + mStates[mCurrent].Name : std::string();
}

void Animator::Update() { Advance(Time::DeltaTime()); }

// The delta counts in full toward a state entered in this call: 0.25 s at speed 2 in a state of
// length 2 gives 0.25. Taking the current state's own trigger restarts it from 0. A trigger that
// names no state stays set until ResetTrigger.
void Animator::Advance(float pDelta) {
    // The first set trigger that names a state wins; the others stay set.
    for (auto it = mSetTriggers.begin(); it != mSetTriggers.end(); ++it) {
        const int state = FindState(*it);
        if (state < 0) continue;
        // The erase invalidates the iterator, so the loop must end in this pass.
        mSetTriggers.erase(it);
        mCurrent = state;
        mNormalizedTime = 0.0f;
        break;
    }
    if (mCurrent < 0) return;
    const State& s = mStates[mCurrent];
    mNormalizedTime += pDelta * mSpeed / s.Length;
    if (!s.Loop) mNormalizedTime = std::min(mNormalizedTime, 1.0f);
}

int Animator::FindState(const std::string& pName) const {
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].Name == pName) return static_cast<int>(i);
    return -1;
}

bool Animator::IsParameter(const std::string& pName) const {
    return FindState(pName) >= 0 || std::find(mTriggers.begin(), mTriggers.end(), pName) != mTriggers.end();
}

}  // namespace eng
