#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class UIRect;
}  // namespace eng

namespace game {

// A short burst of coloured paper from a point of its own rectangle, the pieces its children: they
// fly out, tumble, fall and fade, and are gone LIFETIME seconds after the burst. Only the look:
// its draws come from the presentation stream, so a burst changes nothing the game draws.
class UIConfetti : public eng::Component {
public:
    static constexpr int PIECES = 64;
    static constexpr float LIFETIME = 2.2f;
    static constexpr float GRAVITY = 1800.0f;  // canvas pixels a second, squared

    // Where the burst starts: canvas pixels from the centre of the object's rectangle.
    glm::vec2 mFrom{0.0f};

    void Burst();
    // Pieces still flying.
    int Live() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Piece {
        eng::Ref<eng::GameObject> Object;
        glm::vec2 Position{0.0f};
        glm::vec2 Velocity{0.0f};
        glm::vec2 Size{0.0f};
        float Spin = 0.0f;
        float Age = 0.0f;    // seconds in flight; below 0 while it waits to start
        float Delay = 0.0f;  // its wait after the burst
    };
    void Clear();

    std::vector<Piece> mPieces;
};

}  // namespace game
