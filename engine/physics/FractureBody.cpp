/*
 * Initialise picks the objects to simulate, and AttachTo fits each with a collider, a body and a
 * mass. The bodies are remembered in mBodies, which WakeUp and Explode read through GetBodies.
 * Before Initialise that list is empty and both do nothing.
 */
#include "engine/physics/FractureBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void FractureBody::Awake() {
    if (!mInitOnDemand) Initialise();
}

void FractureBody::Initialise() {
    // Later calls return here, so fragments added after the first one get no body.
    if (mInitialised) return;
    mInitialised = true;
    if (mSimulation == FractureSimulation::Mesh) {
        AttachTo(GetGameObject());
        return;
    }
    for (MeshRenderer* mesh : GetGameObject().GetComponentsInChildren<MeshRenderer>())
        if (&mesh->GetGameObject() != &GetGameObject()) AttachTo(mesh->GetGameObject());
}

void FractureBody::AttachTo(GameObject& pObject) {
    const MeshRenderer* mesh = pObject.GetComponent<MeshRenderer>();
    if (!mesh) return;
    BoxCollider* box = pObject.GetComponent<BoxCollider>();
    if (!box) {
        box = pObject.AddComponent<BoxCollider>();
        box->SetSize(mesh->mSize);
        box->SetCenter(mesh->mOffset);
    }
    Rigidbody* body = pObject.GetComponent<Rigidbody>();
    if (!body) body = pObject.AddComponent<Rigidbody>();
    // A mirrored (negative) scale must not make the volume negative.
    const glm::vec3 size = box->GetSize() * glm::abs(pObject.GetTransform().GetLossyScale());
    // A body that was already there gets this mass too. At density 1, a 2 x 1 x 0.5 box weighs 1,
    // while a 0.1 cube comes to 0.001 and is raised to 0.01.
    body->SetMass(std::max(0.01f, mDensity * size.x * size.y * size.z));
    if (mStartSleeping) body->Sleep();
    mBodies.emplace_back(body);
}

std::vector<Rigidbody*> FractureBody::GetBodies() const {
    std::vector<Rigidbody*> out;
    for (const Ref<Rigidbody>& r : mBodies)
        if (Rigidbody* b = r.Get()) out.push_back(b);
    return out;
}

void FractureBody::WakeUp() {
    for (Rigidbody* b : GetBodies()) b->WakeUp();
}

void FractureBody::Explode(float pForce, const glm::vec3& pCentre, float pRadius) {
    for (Rigidbody* b : GetBodies()) {
        b->WakeUp();
        b->AddExplosionForce(pForce, pCentre, pRadius, 0.0f, ForceMode::Impulse);
    }
}

}  // namespace eng
