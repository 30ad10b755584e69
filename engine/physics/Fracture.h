#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace eng {

class GameObject;

// Cuts the box mesh of its object into fragments. Fragment() makes a root object next to the source
// (same parent and local placement) holding one box per fragment, each with the source's colour and
// mInnerColor on its cut faces (as the renderer shows it, the fragment's emission), and hides the
// source. The cut planes are jittered from eng::Random's presentation stream: a seed gives the
// same pieces, and cutting changes no draw of the game.
class Fracture : public Component {
public:
    // Pieces along x, y and z.
    glm::ivec3 mPieces{2, 2, 2};
    // How far a cut may move from the even split, as a share of one piece (0..0.45).
    float mJitter = 0.25f;
    Color mInnerColor{0.6f, 0.6f, 0.6f, 1.0f};

    // The root of the fragments; empty when the object has no box mesh (an error is logged).
    Ref<GameObject> Fragment();

    // Splits a box of pSize centred at the origin into pieces; each piece is (centre, size).
    struct Piece {
        glm::vec3 Center;
        glm::vec3 Size;
    };
    static std::vector<Piece> CutBox(const glm::vec3& pSize, const glm::ivec3& pPieces, float pJitter);
};

}  // namespace eng
