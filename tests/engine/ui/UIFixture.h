/*
 * Shared base for the interface tests: it builds canvases and images at known pixel positions and
 * plays pointer gestures through the static EventSystem calls.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "support/EngineTest.h"

class UITest : public testsupport::EngineTest {
protected:
    eng::GameObject& MakeCanvas(int pOrder = 0) {
        eng::GameObject& c = *eng::GameObject::Create("Canvas");
        c.AddComponent<eng::Canvas>()->mSortingOrder = pOrder;
        return c;
    }
    // An image at canvas pixels (x, y) of size (w, h), measured from the parent's lower-left corner.
    eng::GameObject& MakeImage(const std::string& pName, eng::GameObject& pParent, float pX, float pY, float pW, float pH) {
        eng::GameObject& o = *eng::GameObject::Create(pName, &pParent.GetTransform());
        auto* rect = o.AddComponent<eng::UIRect>();
        // With both anchors and the pivot at the lower-left corner, the position is that of the
        // image's own lower-left corner and the size delta is its full size.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->mPivot = {0, 0};
        rect->mAnchoredPosition = {pX, pY};
        rect->mSizeDelta = {pW, pH};
        o.AddComponent<eng::Image>();
        return o;
    }
    // The stop halfway makes the pointer travel in two moves, so listeners see a drag in progress
    // before the release.
    static void Drag(const glm::vec2& pFrom, const glm::vec2& pTo) {
        eng::EventSystem::PointerPress(pFrom);
        eng::EventSystem::PointerMove((pFrom + pTo) * 0.5f);
        eng::EventSystem::PointerMove(pTo);
        eng::EventSystem::PointerRelease(pTo);
    }
    static void Tap(const glm::vec2& pAt) {
        eng::EventSystem::PointerPress(pAt);
        eng::EventSystem::PointerRelease(pAt);
    }
};
