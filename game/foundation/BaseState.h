#pragma once
#include "game/foundation/StateClass.h"
#include "game/foundation/StateObject.h"

namespace game {

template <typename T>
class FSM;

// Base of every state of a machine over masters of class T. A state is made once per machine and
// class and keeps its fields between visits.
template <typename T>
class BaseState : public StateObject {
public:
    // An override stores pMaster in mMaster as this one does.
    virtual void EnterState(T* pMaster) { mMaster = pMaster; }
    // pLastState: the class about to be entered, or null when the machine is being emptied.
    virtual void ExitState(const StateClass* /*pLastState*/) {}
    virtual void ExecuteState(float /*pDeltaTime*/) {}

    void SetFSM(FSM<T>* pFSM) { mFSM = pFSM; }
    // For the states themselves: asks their machine for a change.
    void ChangeState(const StateClass* pType);
    template <typename S>
    void ChangeState() {
        ChangeState(&StateClass::Of<S>());
    }

protected:
    T* mMaster = nullptr;
    FSM<T>* mFSM = nullptr;
};

}  // namespace game

#include "game/foundation/FSM.h"

namespace game {

template <typename T>
void BaseState<T>::ChangeState(const StateClass* pType) {
    if (mFSM) mFSM->ChangeState(pType);
}

}  // namespace game
