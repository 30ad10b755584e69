/*
 * Plays a looping swipe demonstration over the board until the board takes a real swipe. Each
 * frame Update decides from the slider's state, the current level and the saved win flag whether
 * to show, and it switches the hand and trail when that answer changes. While showing, it advances
 * a clock and hands it to Pose, which derives the whole picture from that time and keeps nothing
 * of its own between frames.
 */
#include "game/board/SwipeHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/board/BlockSlider.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameManager.h"
#include "engine/core/Trig.h"

namespace game {

namespace {

// One loop of the hand, in seconds from its start.
constexpr float APPEAR_END = 0.25f;
constexpr float PRESS_END = 0.4f;
constexpr float SLIDE_END = 1.2f;
constexpr float LEAVE_END = 1.45f;

void Show(eng::GameObject* pObject, bool pShow) {
    if (pObject && pObject->IsActiveSelf() != pShow) pObject->SetActive(pShow);
}

}  // namespace

bool SwipeHint::Wanted() {
    return GameManager::Instance()->CurLevel() == 1 && !DataManager::Instance()->GetBool(DataKey::LevelWon);
}

void SwipeHint::Update() {
    BlockSlider* slider = mSlider.Get();
    // The board's gate closes only for a swipe it took, and stays closed longer than a frame.
    if (slider && slider->mIsOperating) mSwiped = true;
    const bool show = slider && slider->mIsActive && !mSwiped && !slider->IsReleased() && Wanted();
    if (show != mShowing) {
        mShowing = show;
        mClock = 0.0f;
        Show(mHand.Get(), show);
        Show(mTrail.Get(), show);
    }
    if (!show) return;
    // The hand has shrunk to nothing by LEAVE_END at 1.45, so wrapping at 2.0 leaves a pause of
    // 0.55 seconds before the next loop.
    mClock = std::fmod(mClock + eng::Time::DeltaTime(), LOOP_TIME);
    Pose(mClock);
}

void SwipeHint::Pose(float pTime) {
    const float appear = glm::smoothstep(0.0f, APPEAR_END, pTime);
    const float press = glm::smoothstep(APPEAR_END, PRESS_END, pTime);
    const float slide = glm::smoothstep(PRESS_END, SLIDE_END, pTime);
    const float leave = glm::smoothstep(SLIDE_END, LEAVE_END, pTime);
    const glm::vec3 tip = mFrom + (mTo - mFrom) * slide;
    const bool pressed = pTime >= PRESS_END - 0.05f && pTime < SLIDE_END;
    if (eng::GameObject* hand = mHand.Get()) {
        eng::Transform& t = hand->GetTransform();
        t.SetLocalPosition(tip + glm::vec3(0.0f, LIFT * (1.0f - press + leave), 0.0f));
        t.SetLocalScale(glm::vec3(std::max(appear * (1.0f - leave), 0.0f)));
    }
    Show(mTouch.Get(), pressed);
    if (eng::GameObject* trail = mTrail.Get()) {
        const float length = glm::length(tip - mFrom);
        const bool drawn = pressed && length > 0.05f;
        Show(trail, drawn);
        if (drawn) {
            eng::Transform& t = trail->GetTransform();
            t.SetLocalPosition((mFrom + tip) * 0.5f);
            const glm::vec3 d = tip - mFrom;
            // A positive yaw turns +X towards -Z, hence the minus: for d along +Z, Atan2 gives 90
            // degrees and a yaw of -90 lays the box along +Z.
            t.SetLocalEulerAngles(glm::vec3(0.0f, -glm::degrees(eng::Trig::Atan2(d.z, d.x)), 0.0f));
            t.SetLocalScale(glm::vec3(length, 1.0f, 1.0f));
        }
    }
}

}  // namespace game
