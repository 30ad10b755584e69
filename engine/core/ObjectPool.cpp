/*
 * Reuses objects made from a template by switching them off and parking them instead of destroying
 * them. Take hands out a parked object or instantiates a new one, and Release parks it under the
 * template recorded in its PoolMember. Delayed releases wait in a list that is checked after
 * updates against game time. Parked objects are held by Ref, so those that died meanwhile are
 * skipped.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Marks a pooled object with the template it came from.
class PoolMember : public Component {
public:
    const Template* mFrom = nullptr;
    bool mParked = false;
    unsigned mUse = 0;  // counts the Takes, so a late release never parks the object's next use
};

struct LaterRelease {
    Ref<GameObject> Object;
    unsigned Use;
    double Due;
};

class PoolSystem : public EngineSystem {
public:
    PoolSystem() : EngineSystem(STAGE_ROUTINES) { Runtime::AddSystem(this); }
    void AfterUpdate(float, float) override {
        if (Later.empty()) return;
        const double now = Time::GameTime();
        // Releases asked for from here wait for their due time in the list.
        for (size_t i = 0; i < Later.size();) {
            if (Later[i].Due > now + 1e-9) {
                ++i;
                continue;
            }
            // Copied out because the last entry takes its slot. The index stays put so that entry
            // is checked next: with A, B, C and A due, C moves to A's place.
            const LaterRelease due = Later[i];
            Later[i] = Later.back();
            Later.pop_back();
            GameObject* g = due.Object.Get();
            if (!g) continue;
            const PoolMember* member = g->GetComponent<PoolMember>();
            // A release asked for at use 0 is dropped if the object was parked and taken again,
            // since mUse is then 1. Objects without a PoolMember go on to Release, which destroys
            // them.
            if (!member || member->mUse == due.Use) ObjectPool::Release(*g);
        }
    }
    void OnReset() override {
        Parked.clear();
        Later.clear();
    }
    std::unordered_map<const Template*, std::vector<Ref<GameObject>>> Parked;
    std::vector<LaterRelease> Later;
};

PoolSystem& Pool() {
    static PoolSystem sPool;
    return sPool;
}

}  // namespace

Ref<GameObject> ObjectPool::Take(const Template& pTemplate) {
    // Lists are keyed by the template's address, so an equal copy elsewhere has its own list.
    auto& parked = Pool().Parked[&pTemplate];
    while (!parked.empty()) {
        Ref<GameObject> o = parked.back();
        parked.pop_back();
        GameObject* g = o.Get();
        if (!g) continue;  // went with its scene
        PoolMember* member = g->GetComponent<PoolMember>();
        // Cleared before waking, so a component that releases the object while it wakes is not
        // ignored.
        member->mParked = false;
        ++member->mUse;
        g->SetActive(true);
        return o;
    }
    Ref<GameObject> made = Instantiate(pTemplate);
    if (GameObject* g = made.Get()) g->AddComponent<PoolMember>()->mFrom = &pTemplate;
    return made;
}

void ObjectPool::Release(GameObject& pObject) {
    PoolMember* member = pObject.IsDestroyed() ? nullptr : pObject.GetComponent<PoolMember>();
    // Only parentless objects made by the pool are parked; others are destroyed.
    if (!member || pObject.GetTransform().GetParent()) {
        Destroy(&pObject);
        return;
    }
    // A second release must not list the object twice, or two Takes would hand out the same one.
    if (member->mParked) return;
    member->mParked = true;
    pObject.SetActive(false);
    Pool().Parked[member->mFrom].push_back(Ref<GameObject>(&pObject));
}

void ObjectPool::Release(GameObject& pObject, float pDelay) {
    if (pDelay <= 0.0f) {
        Release(pObject);
        return;
    }
    const PoolMember* member = pObject.GetComponent<PoolMember>();
    Pool().Later.push_back(
        {Ref<GameObject>(&pObject), member ? member->mUse : 0u, Time::GameTime() + static_cast<double>(pDelay)});
}

size_t ObjectPool::ParkedCount(const Template& pTemplate) {
    auto it = Pool().Parked.find(&pTemplate);
    if (it == Pool().Parked.end()) return 0;
    // Dead entries stay listed until Take pops them, so they are left out of the count.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const Ref<GameObject>& o) { return o.IsAlive(); }));
}

}  // namespace eng
