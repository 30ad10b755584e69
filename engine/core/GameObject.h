#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

// A node of a scene: a name, a layer (0..31), an active flag, a Transform and components.
// Create objects with GameObject::Create or Instantiate; they are owned by the runtime.
class GameObject : public Object {
public:
    static constexpr int PERSISTENT_SCENE = -1;
    static constexpr int LAYER_COUNT = 32;

    // A new active object at the origin, in the loaded scene, under pParent when given.
    static Ref<GameObject> Create(const std::string& pName = "GameObject", Transform* pParent = nullptr);

    ~GameObject() override;

    const std::string& GetName() const { return mName; }
    void SetName(std::string pName) { mName = std::move(pName); }
    int GetLayer() const { return mLayer; }
    // pLayer in 0..LAYER_COUNT-1.
    void SetLayer(int pLayer);
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int pLayer);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    void SetActive(bool pActive);
    bool IsActiveSelf() const { return mActiveSelf; }
    bool IsActiveInHierarchy() const { return mActiveInHierarchy && !IsDestroyed(); }

    // The scene this object belongs to (a build index), or PERSISTENT_SCENE.
    int GetScene() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... pArgs) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(pArgs)...);
        T* raw = c.get();
        Attach(std::move(c), Component::CallbacksOf<T>());
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : mComponents)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : mComponents)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object first; switched-off objects only when pIncludeInactive.
    template <typename T>
    T* GetComponentInChildren(bool pIncludeInactive = false) {
        T* found = nullptr;
        Visit(pIncludeInactive, [&](GameObject& pObject) {
            if (!found) found = pObject.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool pIncludeInactive = false) {
        std::vector<T*> out;
        AppendComponentsInChildren(out, pIncludeInactive);
        return out;
    }

    // The same, added to pOut: a caller that keeps its list allocates nothing once it has grown.
    template <typename T>
    void AppendComponentsInChildren(std::vector<T*>& pOut, bool pIncludeInactive = false) {
        Visit(pIncludeInactive, [&](GameObject& pObject) {
            for (const auto& c : pObject.mComponents)
                if (!c->IsDestroyed())
                    if (T* t = dynamic_cast<T*>(c.get())) pOut.push_back(t);
            return true;
        });
    }

    template <typename T>
    T* GetComponentInParent() {
        for (Transform* t = &mTransform; t; t = t->GetParent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // Walks this object and its live descendants depth first while pVisit returns true.
    template <typename F>
    bool Visit(bool pIncludeInactive, F&& pVisit) {
        if (IsDestroyed()) return true;
        if (!pIncludeInactive && !IsActiveInHierarchy()) return true;
        if (!pVisit(*this)) return false;
        // By index, not over a copy: a visit allocates nothing, and a visitor that re-parents
        // children still walks a valid list.
        const auto& children = mTransform.Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (!children[i]->GetGameObject().Visit(pIncludeInactive, pVisit)) return false;
        return true;
    }

private:
    friend class Runtime;
    friend class Transform;
    explicit GameObject(std::string pName);
    void Attach(std::unique_ptr<Component> pComponent, std::uint8_t pCallbacks);
    void OnParentChanged();
    void RefreshActive(bool pParentActive);

    std::string mName;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    int mScene = 0;
    Transform mTransform{*this};
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <typename T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}

}  // namespace eng
