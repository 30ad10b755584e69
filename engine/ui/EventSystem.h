#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Button;

// One element under the pointer.
struct RaycastResult {
    Ref<GameObject> Object;
    int Layer = 0;
    int SortingOrder = 0;  // of the element's canvas
};

// Routes the pointer to the interface. Positions are in canvas pixels (origin bottom-left, Y up).
// Pointer calls work with or without an EventSystem in the scene: they always reach the swipe
// recogniser; buttons hear them only while a current EventSystem exists (every Canvas makes one).
// Elements under switched-off objects are never hit.
class EventSystem : public Component {
public:
    static constexpr int UI_LAYER = 5;

    // The live event system of the loaded scenes, or null.
    static EventSystem* Current();

    static void PointerPress(const glm::vec2& pPosition);
    static void PointerMove(const glm::vec2& pPosition);
    static void PointerRelease(const glm::vec2& pPosition);
    static glm::vec2 PointerPosition();
    static bool IsPointerDown();

    // Every raycast-target Graphic under pPoint, topmost first: higher canvas sorting order first,
    // then later in drawing order (a later sibling or a descendant is drawn above).
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& pPoint);
    // True when the topmost element under the pointer is on the interface layer.
    static bool IsPointerOverUI();

    // Pointer state back to released (tests, Runtime::Reset).
    static void ResetPointer();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
