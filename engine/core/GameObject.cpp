/*
 * Creates scene objects, attaches their components and keeps the active state of a whole subtree
 * in step. Each object stores its own switch and a cached result that also depends on its
 * ancestors; switching an object or changing its parent recomputes that cache downwards and tells
 * the Runtime which components woke or went off.
 */
#include "engine/core/GameObject.h"

#include <string>

#include "engine/core/Contract.h"
#include "engine/core/Runtime.h"

namespace eng {

GameObject::GameObject(std::string pName) : mName(std::move(pName)) {}

GameObject::~GameObject() {
    // Components go first, while the object they point to still exists.
    mComponents.clear();
}

Ref<GameObject> GameObject::Create(const std::string& pName, Transform* pParent) {
    GameObject* go = Runtime::Adopt(std::unique_ptr<GameObject>(new GameObject(pName)));
    if (pParent) go->mTransform.SetParent(pParent, false);
    return Ref<GameObject>(go);
}

void GameObject::SetLayer(int pLayer) {
    if (!ENG_EXPECT(pLayer >= 0 && pLayer < LAYER_COUNT,
                    "GameObject::SetLayer: layer " + std::to_string(pLayer) + " is outside 0..31"))
        return;
    mLayer = pLayer;
}

void GameObject::SetLayerRecursively(int pLayer) {
    Visit(true, [pLayer](GameObject& pObject) {
        pObject.SetLayer(pLayer);
        return true;
    });
}

// The scene is read from the topmost ancestor, so mScene of an object under a parent has no effect
// here.
int GameObject::GetScene() const {
    const Transform* t = &mTransform;
    while (t->GetParent()) t = t->GetParent();
    return t->GetGameObject().mScene;
}

void GameObject::Attach(std::unique_ptr<Component> pComponent, std::uint8_t pCallbacks) {
    Component& c = *pComponent;
    c.mGameObject = this;
    c.mCallbacks = pCallbacks;
    mComponents.push_back(std::move(pComponent));
    // A component added to a destroyed object is owned but marked destroyed at once, and the
    // Runtime is not told of it.
    if (IsDestroyed()) {
        c.MarkDestroyed();
        return;
    }
    Runtime::OnComponentAdded(c);
}

void GameObject::SetActive(bool pActive) {
    if (mActiveSelf == pActive || IsDestroyed()) return;
    mActiveSelf = pActive;
    const Transform* parent = mTransform.GetParent();
    RefreshActive(parent ? parent->GetGameObject().IsActiveInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    const Transform* parent = mTransform.GetParent();
    RefreshActive(parent ? parent->GetGameObject().IsActiveInHierarchy() : true);
}

void GameObject::RefreshActive(bool pParentActive) {
    const bool now = pParentActive && mActiveSelf;
    // Children depend on this result alone, so an unchanged one ends the walk. Switching an object
    // under an inactive parent changes only mActiveSelf.
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    if (now) {
        for (size_t i = 0; i < mComponents.size(); ++i) Runtime::OnComponentWoken(*mComponents[i]);
    } else {
        for (size_t i = 0; i < mComponents.size(); ++i) Runtime::SwitchOff(*mComponents[i]);
    }
    // Walks a copy, so calls that re-parent children cannot invalidate the loop.
    for (Transform* child : std::vector<Transform*>(mTransform.Children()))
        child->GetGameObject().RefreshActive(now);
}

}  // namespace eng
