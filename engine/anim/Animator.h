#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// An animation controller with one layer, "Base Layer". Content adds named states (the first added is
// the default) and trigger parameters; every state name is also a trigger. A set trigger stays set
// until a state of the same name takes it (at the controller's next update, from any state) or it is
// reset. The renderer animates avatars from the current state and its normalised time.
class Animator : public Component {
public:
    static constexpr const char* BASE_LAYER = "Base Layer";

    // A state of the base layer; pLength in seconds at speed 1.
    void AddState(const std::string& pName, float pLength = 1.0f, bool pLoop = true);
    void AddTrigger(const std::string& pName);

    void SetTrigger(const std::string& pName);
    void ResetTrigger(const std::string& pName);
    bool IsTriggerSet(const std::string& pName) const;

    // Full paths, "Base Layer.TriggerRun".
    bool HasState(const std::string& pFullPath) const;
    bool HasState(int pLayer, const std::string& pFullPath) const;

    float GetSpeed() const { return mSpeed; }
    void SetSpeed(float pSpeed) { mSpeed = pSpeed; }

    // The current state's short name ("TriggerRun"), empty without states.
    const std::string& CurrentStateName() const;
    std::string CurrentStatePath() const;
    // Time in the current state in lengths of it (grows past 1; loops show the fraction).
    float NormalizedTime() const { return mNormalizedTime; }

    // Takes set triggers and advances the current state.
    void Update() override;
    // The same, by hand (tests, or a paused avatar).
    void Advance(float pDelta);

private:
    struct State {
        std::string Name;
        float Length;
        bool Loop;
    };
    int FindState(const std::string& pName) const;
    bool IsParameter(const std::string& pName) const;

    std::vector<State> mStates;
    std::vector<std::string> mTriggers;
    std::vector<std::string> mSetTriggers;  // in the order they were set
    int mCurrent = -1;
    float mSpeed = 1.0f;
    float mNormalizedTime = 0.0f;
};

}  // namespace eng
