/*
 * Takes a piece of scenery from whole to falling in three steps: Fragment cuts the meshes and
 * hides the sources, AttachRigid prepares bodies on the active direct children, and Crumble starts
 * them. The bodies are shared through mRBodies, which Crumble fills itself when it holds no living
 * body.
 */
#include "game/battle/BreakableUnit.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Fracture.h"
#include "engine/physics/FractureBody.h"

namespace game {

void BreakableUnit::Fragment() {
    for (eng::Fracture* shatter : GetGameObject().GetComponentsInChildren<eng::Fracture>(true)) {
        shatter->mInnerColor = BreakUnitMat;
        shatter->Fragment();
        shatter->GetGameObject().SetActive(false);
    }
}

void BreakableUnit::AttachRigid() {
    mRBodies.clear();
    // Loops over a copy of the child list, so changes to the hierarchy during the loop cannot
    // invalidate it.
    for (eng::Transform* childTrans : std::vector<eng::Transform*>(GetTransform().Children())) {
        eng::GameObject& child = childTrans->GetGameObject();
        // A child that is a BreakableUnit itself is left to its own AttachRigid call.
        if (!child.IsActiveSelf() || child.GetComponent<BreakableUnit>()) continue;
        eng::FractureBody* body = child.GetComponent<eng::FractureBody>();
        if (!body) body = child.AddComponent<eng::FractureBody>();
        body->mInitOnDemand = true;
        body->mStartSleeping = true;
        // A child without a mesh of its own is treated as the root of a group of meshes, and its
        // scale is reset to 1.
        if (child.GetComponent<eng::MeshRenderer>()) {
            body->mSimulation = eng::FractureSimulation::Mesh;
        } else {
            body->mSimulation = eng::FractureSimulation::MeshRoot;
            childTrans->SetLocalScale(glm::vec3(1.0f));
        }
        mRBodies.emplace_back(body);
    }
}

void BreakableUnit::Crumble(bool pExplode) {
    bool any = false;
    for (const auto& ref : mRBodies) any = any || ref.IsAlive();
    if (!any) {
        mRBodies.clear();
        for (eng::FractureBody* body : GetGameObject().GetComponentsInChildren<eng::FractureBody>(true))
            mRBodies.emplace_back(body);
    }
    const glm::vec3 centre = GetTransform().GetPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
    for (const auto& ref : mRBodies) {
        eng::FractureBody* body = ref.Get();
        if (!body) continue;
        // Bodies from AttachRigid are marked for initialisation on demand, so this must precede
        // the HasPhysicsBody test.
        body->Initialise();
        if (pExplode && body->HasPhysicsBody()) body->Explode(3.0f, centre, 10.0f);
    }
}

}  // namespace game
