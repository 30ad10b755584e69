/*
 * Turns pointer calls into button clicks and swipes, with one pointer state shared by all the
 * static calls. A press remembers the button under it, and the release clicks that button only if
 * it is again the topmost one. Both rely on RaycastAll for what lies on top, and each press, drag
 * and release is passed on to SwipeRecognizer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SwipeRecognizer.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIResetHook.h"

namespace eng {
namespace {

struct PointerState {
    glm::vec2 Position{0.0f};
    bool Down = false;
    // Held as a Ref because the button may be destroyed between press and release.
    Ref<Button> Pressed;
};

PointerState& Pointer() {
    static PointerState sState;
    return sState;
}

// Tells nested canvases from root ones; RaycastAll walks from the roots, so a nested canvas
// visited on its own would have its elements hit twice.
bool HasCanvasAncestor(const Canvas& pCanvas) {
    for (Transform* t = pCanvas.GetTransform().GetParent(); t; t = t->GetParent())
        if (t->GetGameObject().GetComponent<Canvas>()) return true;
    return false;
}

// The button that takes a press on pObject: its own or its nearest ancestor's. An input field
// takes the press itself (for typing), so a button behind it does not.
Button* ButtonOf(GameObject& pObject) {
    for (Transform* t = &pObject.GetTransform(); t; t = t->GetParent()) {
        GameObject& o = t->GetGameObject();
        // The order matters: a Button sharing its object with an InputField or a Canvas still
        // takes the press. A canvas, nested or not, ends the climb.
        if (Button* b = o.GetComponent<Button>()) return b;
        if (o.GetComponent<InputField>()) return nullptr;
        if (o.GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Button* TopButton(const std::vector<RaycastResult>& pHits) {
    if (pHits.empty()) return nullptr;
    // Only the topmost hit is asked, so a raycast-target graphic lying over a button, outside its
    // hierarchy, blocks it.
    GameObject* top = pHits.front().Object.Get();
    return top ? ButtonOf(*top) : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    for (EventSystem* e : Runtime::FindObjectsOfType<EventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

void EventSystem::OnEnable() { EnsureUIResetHook(); }
void EventSystem::OnDisable() {}

void EventSystem::PointerPress(const glm::vec2& pPosition) {
    // Called here as well as in OnEnable, since a press works with no EventSystem ever enabled.
    EnsureUIResetHook();
    PointerState& p = Pointer();
    p.Position = pPosition;
    p.Down = true;
    UIFocus::ShowRing(false);  // the keyboard's ring is for the keys; the pointer shows where it is
    const std::vector<RaycastResult> hits = RaycastAll(pPosition);
    p.Pressed = Current() ? TopButton(hits) : nullptr;
    SwipeRecognizer::OnPress(pPosition, !hits.empty() && hits.front().Layer == UI_LAYER);
}

void EventSystem::PointerMove(const glm::vec2& pPosition) {
    Pointer().Position = pPosition;
    if (Pointer().Down) SwipeRecognizer::OnMove(pPosition);
}

void EventSystem::PointerRelease(const glm::vec2& pPosition) {
    PointerState& p = Pointer();
    p.Position = pPosition;
    // A release without a press, or a second one, only updates the position.
    if (!p.Down) return;
    p.Down = false;
    // The state is cleared before Click runs, so listeners see the pointer as released and may
    // start a new press.
    Ref<Button> pressed = p.Pressed;
    p.Pressed.Reset();
    // Sliding off the button and back still clicks; releasing over another button clicks neither.
    if (Button* b = pressed.Get(); b && Current() && TopButton(RaycastAll(pPosition)) == b) b->Click();
    SwipeRecognizer::OnRelease(pPosition);
}

glm::vec2 EventSystem::PointerPosition() { return Pointer().Position; }
bool EventSystem::IsPointerDown() { return Pointer().Down; }

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& pPoint) {
    struct Hit {
        RaycastResult Result;
        size_t Order;
    };
    std::vector<Hit> hits;
    // Counts on across canvases, so between two canvases of equal sorting order the one visited
    // later is on top.
    size_t order = 0;
    for (Canvas* canvas : Runtime::FindObjectsOfType<Canvas>()) {
        if (HasCanvasAncestor(*canvas)) continue;
        const int sorting = canvas->mSortingOrder;
        canvas->GetGameObject().Visit(false, [&](GameObject& o) {
            ++order;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->mRaycastTarget || !g->IsActiveAndEnabled()) continue;
                const UIRect* rect = o.GetComponent<UIRect>();
                if (!rect || !rect->GetWorldRect().Contains(pPoint)) continue;
                hits.push_back({RaycastResult{Ref<GameObject>(&o), o.GetLayer(), sorting}, order});
                // One hit per object is enough, however many graphics it carries.
                break;
            }
            return true;
        });
    }
    // Hits with (sorting, order) of (0, 4), (1, 2) and (0, 9) come out as (1, 2), (0, 9), (0, 4).
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.Result.SortingOrder != b.Result.SortingOrder) return a.Result.SortingOrder > b.Result.SortingOrder;
        return a.Order > b.Order;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (Hit& h : hits) out.push_back(std::move(h.Result));
    return out;
}

bool EventSystem::IsPointerOverUI() {
    if (!Current()) return false;
    const std::vector<RaycastResult> hits = RaycastAll(Pointer().Position);
    // An element of another layer on top hides the interface below it from this test.
    return !hits.empty() && hits.front().Layer == UI_LAYER;
}

void EventSystem::ResetPointer() { Pointer() = PointerState{}; }

}  // namespace eng
