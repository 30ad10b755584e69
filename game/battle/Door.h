#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

// The exit at the end of a won level: every friendly soldier that walks into its trigger leaves
// the field; when the last has left, DelAllExit runs.
class Door : public eng::Component {
public:
    std::function<void()> DelAllExit;

    void OnTriggerEnter(eng::Collider& pOther) override;
};

}  // namespace game
