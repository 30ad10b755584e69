/*
 * Keeps one shared focus state for keys and pads and works out which button it rests on. SetScope
 * sets the root that the other calls work within. Step and Move choose a button from the list
 * Buttons builds, while Press and RingRect go through Focused, which tests the stored button again
 * at each call. A button that was hidden, disabled or moved out of the scope therefore stops
 * counting at once, even before the next SetScope replaces it.
 */
#include "engine/ui/UIFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIResetHook.h"

namespace eng {
namespace {

struct FocusState {
    Ref<GameObject> Scope;
    Ref<Button> Focused;
    bool Chosen = false;  // the player moved the focus in this scope
    bool Ring = false;
};

FocusState& State() {
    static FocusState sState;
    return sState;
}

// Buttons whose centres lie within this many canvas pixels of height read as one row.
constexpr float ROW_HEIGHT = 60.0f;
// A button off the straight line counts this much more than one along it.
constexpr float SIDEWAYS_WEIGHT = 2.0f;

// A button can hold the focus only while it is interactable and its rectangle has a positive area,
// so one scaled to zero is passed over.
bool Takes(const Button* pButton) {
    if (!pButton || !pButton->IsInteractable()) return false;
    const UIRect* rect = pButton->GetGameObject().GetComponent<UIRect>();
    if (!rect) return false;
    const Rect r = rect->GetWorldRect();
    return r.Width > 0.0f && r.Height > 0.0f;
}

// Walks up from the button itself, so a button sitting on the scope's root object counts as
// inside.
bool InScope(const Button* pButton) {
    const GameObject* scope = State().Scope.Get();
    if (!pButton || !scope) return false;
    for (const Transform* t = &pButton->GetGameObject().GetTransform(); t; t = t->GetParent())
        if (&t->GetGameObject() == scope) return true;
    return false;
}

// Dereferences the UIRect unchecked: call it only for buttons that have passed Takes.
glm::vec2 CentreOf(const Button& pButton) {
    return pButton.GetGameObject().GetComponent<UIRect>()->GetWorldRect().Center();
}

glm::vec2 Axis(SwipeDirection pDirection) {
    switch (pDirection) {
        case SwipeDirection::Up: return {0.0f, 1.0f};
        case SwipeDirection::Down: return {0.0f, -1.0f};
        case SwipeDirection::Left: return {-1.0f, 0.0f};
        case SwipeDirection::Right: return {1.0f, 0.0f};
        default: return {0.0f, 0.0f};
    }
}

void Step(int pBy) {
    GameObject* scope = State().Scope.Get();
    if (!scope) return;
    const std::vector<Button*> buttons = UIFocus::Buttons(*scope);
    if (buttons.empty()) return;
    const auto at = std::find(buttons.begin(), buttons.end(), State().Focused.Get());
    const int count = static_cast<int>(buttons.size());
    // With no usable focus, the start is chosen so that forward lands on the first button (-1 + 1
    // = 0) and backward on the last.
    const int from = at == buttons.end() ? (pBy > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    // The second modulo brings negative results back into range: with 4 buttons, from 0 by -1
    // gives -1, then 3.
    State().Focused = buttons[static_cast<size_t>(((from + pBy) % count + count) % count)];
    State().Chosen = true;
    State().Ring = true;
}

}  // namespace

void UIFocus::SetScope(GameObject* pRoot, Button* pPreferred) {
    EnsureUIResetHook();
    FocusState& s = State();
    // Compared before the new scope is stored; a player's choice counts only within the scope it
    // was made in.
    const bool fresh = s.Scope.Get() != pRoot;
    s.Scope = pRoot;
    if (fresh) s.Chosen = false;
    if (!pRoot) {
        s.Focused.Reset();
        return;
    }
    const bool kept = !fresh && Takes(s.Focused.Get()) && InScope(s.Focused.Get());
    // A main button shown late (the fight button after the first swipe) takes the focus, unless
    // the player already put it somewhere.
    if (kept && (s.Chosen || s.Focused.Get() == pPreferred || !Takes(pPreferred))) return;
    if (Takes(pPreferred) && InScope(pPreferred)) {
        s.Focused = pPreferred;
        return;
    }
    const std::vector<Button*> buttons = Buttons(*pRoot);
    // Nothing preferred can take the focus, so it falls to the first button in reading order, or
    // to none.
    s.Focused = buttons.empty() ? nullptr : buttons.front();
}

GameObject* UIFocus::Scope() { return State().Scope.Get(); }

Button* UIFocus::Focused() {
    Button* b = State().Focused.Get();
    return Takes(b) && InScope(b) ? b : nullptr;
}

void UIFocus::Next() { Step(+1); }
void UIFocus::Previous() { Step(-1); }

void UIFocus::Move(SwipeDirection pDirection) {
    GameObject* scope = State().Scope.Get();
    const glm::vec2 axis = Axis(pDirection);
    if (!scope || axis == glm::vec2(0.0f)) return;
    State().Ring = true;
    Button* from = Focused();
    // Without a focus there is no point to measure from, so any direction starts at the first
    // button.
    if (!from) {
        Step(+1);
        return;
    }
    const glm::vec2 start = CentreOf(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Buttons(*scope)) {
        if (b == from) continue;
        const glm::vec2 d = CentreOf(*b) - start;
        const float along = glm::dot(d, axis);
        // Drops buttons behind the start or level with it, with one pixel of slack for rounding.
        if (along <= 1.0f) continue;
        const float sideways = std::fabs(glm::dot(d, glm::vec2(axis.y, -axis.x)));
        // For a move right, a button 100 along and 0 aside scores 100, while one 60 along and 30
        // aside scores 60 + 2 * 30 = 120, so the straight one wins.
        const float score = along + SIDEWAYS_WEIGHT * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) {
        State().Focused = best;
        State().Chosen = true;
    }
}

bool UIFocus::Press() {
    Button* b = Focused();
    State().Ring = true;
    return b && b->Click();
}

void UIFocus::Focus(Button* pButton) {
    if (!Takes(pButton) || !InScope(pButton)) return;
    State().Focused = pButton;
    State().Chosen = true;
}

bool UIFocus::IsRingShown() { return State().Ring; }
void UIFocus::ShowRing(bool pShown) { State().Ring = pShown; }

bool UIFocus::RingRect(Rect& pOut) {
    const Button* b = Focused();
    if (!State().Ring || !b) return false;
    const UIRect* frame = b->mFocusFrame.Get();
    // With no active frame the ring goes round the button's own rectangle, which is known to exist
    // because Focused has passed it through Takes.
    if (!frame || !frame->GetGameObject().IsActiveInHierarchy()) frame = b->GetGameObject().GetComponent<UIRect>();
    pOut = frame->GetWorldRect();
    return true;
}

std::vector<Button*> UIFocus::Buttons(GameObject& pRoot) {
    struct Entry {
        Button* Item;
        float Row;
        float X;
    };
    std::vector<Entry> entries;
    pRoot.Visit(false, [&](GameObject& o) {
        for (Button* b : o.GetComponents<Button>())
            if (Takes(b)) {
                const glm::vec2 c = CentreOf(*b);
                // Height is cut into fixed bands, and the minus sign puts the top one first:
                // centres at y 650 and 610 both give row -11, and 590 gives -10, the next row.
                entries.push_back({b, std::floor(-c.y / ROW_HEIGHT), c.x});
            }
        return true;
    });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.X < b.X;
    });
    std::vector<Button*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.Item);
    return out;
}

void UIFocus::Reset() { State() = FocusState{}; }

}  // namespace eng
