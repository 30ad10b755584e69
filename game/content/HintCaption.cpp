/*
 * Matches the caption's visibility to the swipe hint each frame.
 */
#include "game/content/HintCaption.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/board/SwipeHint.h"

namespace game {

void HintCaption::Update() {
    // The search repeats until a hint is found; without one the words stay hidden.
    if (!mHint) mHint = eng::Ref<SwipeHint>(eng::Runtime::FindObjectOfType<SwipeHint>(true));
    const SwipeHint* hint = mHint.Get();
    const bool show = hint && hint->IsShowing();
    eng::GameObject* words = mWords.Get();
    if (words && words->IsActiveSelf() != show) words->SetActive(show);
}

}  // namespace game
