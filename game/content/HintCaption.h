#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SwipeHint;

// Shows its own object (the words that go with the first-run hint) exactly while the board's
// swipe hint shows its hand.
class HintCaption : public eng::Component {
public:
    void Update() override;

    eng::Ref<eng::GameObject> mWords;

private:
    eng::Ref<SwipeHint> mHint;
};

}  // namespace game
