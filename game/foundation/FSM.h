#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/foundation/BaseState.h"
#include "game/foundation/StateClass.h"

namespace game {

// A finite state machine driving one master of class T through states that are classes of their
// own, each made the first time it is asked for and reused afterwards.
//
// A change asked for from inside a state's EnterState (a state that finds on entry that it must
// leave at once) treats the state being entered as the current one: that state is exited and the
// asked state entered and recorded, and the outer change then leaves the record alone. So the
// asking state's own change stands and every EnterState is matched by one ExitState.
template <typename T>
class FSM {
public:
    explicit FSM(T* pMaster) : mMaster(pMaster) {}
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // pStateType null: leaves the current state without entering another.
    void ChangeState(const StateClass* pStateType) {
        BaseState<T>* current = mEntering ? mEntering : mCurrentState;
        if (!pStateType) {
            if (current) current->ExitState(nullptr);
            mCurrentState = nullptr;
            mCurrentClass = nullptr;
            mEntering = nullptr;
            ++mChangeSerial;
            return;
        }
        BaseState<T>* state = FindOrMake(*pStateType);
        if (!state) return;
        if (state == current) return;
        if (current) current->ExitState(pStateType);
        const std::uint64_t serial = ++mChangeSerial;
        mEntering = state;
        state->EnterState(mMaster);
        // A change made from inside EnterState was recorded by that change; it stands.
        if (serial != mChangeSerial) return;
        mEntering = nullptr;
        mCurrentState = state;
        mCurrentClass = pStateType;
    }
    template <typename S>
    void ChangeState() {
        ChangeState(&StateClass::Of<S>());
    }
    // By class name; a name that names no known class is reported like a class that is no state.
    void ChangeState(const std::string& pClassName) {
        if (const StateClass* c = StateClass::Find(pClassName))
            ChangeState(c);
        else
            ReportNotAState(pClassName);
    }

    void Execute(float pDeltaTime) {
        if (mActive && mCurrentState && mCurrentClass->Executes()) mCurrentState->ExecuteState(pDeltaTime);
    }
    void SetActive(bool pActive) { mActive = pActive; }
    bool IsActive() const { return mActive; }

    // The class name of the current state, or "None". Cheap: read after every step.
    const std::string& CurrentState() const {
        static const std::string NONE = "None";
        return mCurrentClass ? mCurrentClass->Name() : NONE;
    }
    const StateClass* CurrentStateClass() const { return mCurrentClass; }
    BaseState<T>* GetCurrentState() const { return mCurrentState; }
    // The state object made for that class, or null when it was never entered.
    BaseState<T>* GetState(const StateClass& pClass) const {
        auto it = mStateDic.find(&pClass);
        return it == mStateDic.end() ? nullptr : it->second.get();
    }
    T* GetMaster() const { return mMaster; }

private:
    BaseState<T>* FindOrMake(const StateClass& pClass) {
        if (auto it = mStateDic.find(&pClass); it != mStateDic.end()) return it->second.get();
        std::unique_ptr<StateObject> made = pClass.Create();
        auto* state = dynamic_cast<BaseState<T>*>(made.get());
        if (!state) {
            ReportNotAState(pClass.Name());
            return nullptr;
        }
        made.release();
        state->SetFSM(this);
        mStateDic.emplace(&pClass, std::unique_ptr<BaseState<T>>(state));
        return state;
    }
    static void ReportNotAState(const std::string& pName) {
        eng::Log::Error("State Class : " + pName + " is not a BaseState!");
    }

    // What every step reads comes first: a machine kept inside its master shares its cache lines.
    T* mMaster;
    BaseState<T>* mCurrentState = nullptr;
    const StateClass* mCurrentClass = nullptr;
    bool mActive = true;
    BaseState<T>* mEntering = nullptr;  // whose EnterState is running
    std::uint64_t mChangeSerial = 0;
    std::unordered_map<const StateClass*, std::unique_ptr<BaseState<T>>> mStateDic;
};

}  // namespace game
