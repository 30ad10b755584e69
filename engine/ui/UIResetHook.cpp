/*
 * Registers one system with the Runtime, on the first call only, whose OnReset clears the pointer,
 * swipe and focus state; the system is static, so the pointer handed over stays valid.
 */
#include "engine/ui/UIResetHook.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SwipeRecognizer.h"
#include "engine/ui/UIFocus.h"

namespace eng {
namespace {

class UIResetSystem : public EngineSystem {
public:
    void OnReset() override {
        EventSystem::ResetPointer();
        SwipeRecognizer::Reset();
        UIFocus::Reset();
    }
};

}  // namespace

void EnsureUIResetHook() {
    static UIResetSystem sSystem;
    static bool sAdded = false;
    if (sAdded) return;
    sAdded = true;
    Runtime::AddSystem(&sSystem);
}

}  // namespace eng
