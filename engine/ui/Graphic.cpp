/*
 * Looks the rectangle up afresh on each call and adds one when needed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace eng {

UIRect& Graphic::GetRect() {
    if (UIRect* r = GetComponent<UIRect>()) return *r;
    return *GetGameObject().AddComponent<UIRect>();
}

}  // namespace eng
