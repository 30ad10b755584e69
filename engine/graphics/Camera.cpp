/*
 * Picks the first active and enabled camera the runtime lists, or null if there is none.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Runtime.h"

namespace eng {

Camera* Camera::Main() {
    for (Camera* c : Runtime::FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace eng
