#pragma once
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Template;

// Instances of templates kept for reuse, so short-lived objects made many times a second (arrows,
// bursts) cost no building and no allocation once the pool has warmed up. An object given back is
// switched off and parked; the next Take of its template switches it on again where the taker puts
// it. Parked objects belong to their scene and go with it.
class ObjectPool {
public:
    // A parked instance of pTemplate switched on again, else a new one. The taker sets its place
    // and state afresh: a reused object keeps what it had when it was given back.
    static Ref<GameObject> Take(const Template& pTemplate);
    // Parks an object Take made; any other object is destroyed.
    static void Release(GameObject& pObject);
    // The same after pDelay seconds of game time (at the point of the frame where delayed
    // destruction happens), unless it has been destroyed meanwhile.
    static void Release(GameObject& pObject, float pDelay);
    // Parked instances of pTemplate (tests).
    static size_t ParkedCount(const Template& pTemplate);
};

}  // namespace eng
