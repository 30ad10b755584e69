/*
 * Gives physics tests their common scene: layer rules, ready-made capsules and ground, and a
 * component that records collision and trigger events. A test places its objects, advances time
 * with Steps and then reads what an object heard through Events.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

// Writes every physics event its object hears as "enter B", "exit B", "trigger B", "untrigger B".
class EventLog : public eng::Component {
public:
    std::vector<std::string> mEvents;
    void OnCollisionEnter(eng::Collider& pOther) override { Add("enter", pOther); }
    void OnCollisionExit(eng::Collider& pOther) override { Add("exit", pOther); }
    void OnTriggerEnter(eng::Collider& pOther) override { Add("trigger", pOther); }
    void OnTriggerExit(eng::Collider& pOther) override { Add("untrigger", pOther); }

private:
    void Add(const char* pWhat, eng::Collider& pOther) {
        // Objects are told apart by name alone, so give them different names where it matters who
        // was met.
        mEvents.push_back(std::string(pWhat) + " " + pOther.GetGameObject().GetName());
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    static constexpr int FRIEND = 9;
    static constexpr int ENEMY = 10;

    void SetUp() override {
        EngineTest::SetUp();
        auto& world = eng::PhysicsWorld::Instance();
        // The rules sit in the shared world, so every pairing is switched on first, whatever an
        // earlier test left. After the two exceptions below, FRIEND still meets ENEMY, and layer 0
        // meets all three.
        for (int a : {0, FRIEND, ENEMY})
            for (int b : {0, FRIEND, ENEMY}) world.SetLayerCollision(a, b, true);
        world.SetLayerCollision(FRIEND, FRIEND, false);
        world.SetLayerCollision(ENEMY, ENEMY, false);
    }

    // An upright soldier-like capsule: radius 0.5, height 2, feet at the object's origin.
    static eng::GameObject& Capsule(const std::string& pName, const glm::vec3& pAt, int pLayer, bool pKinematic) {
        eng::GameObject& o = *eng::GameObject::Create(pName);
        o.SetLayer(pLayer);
        o.GetTransform().SetPosition(pAt);
        auto* rb = o.AddComponent<eng::Rigidbody>();
        rb->SetKinematic(pKinematic);
        rb->SetFreezeRotation(true);
        rb->SetUseGravity(false);
        rb->SetNeverSleep(true);
        auto* c = o.AddComponent<eng::CapsuleCollider>();
        // Half the height of 2 puts the feet at y 0. Radius and height are not set here, so they
        // rest on the collider's defaults.
        c->SetCenter({0.0f, 1.0f, 0.0f});
        o.AddComponent<EventLog>();
        return o;
    }

    // The box is 1 thick and centred at -0.5, so its top face lies at y 0.
    static eng::GameObject& Ground() {
        eng::GameObject& g = *eng::GameObject::Create("Ground");
        g.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<eng::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
        return g;
    }

    // Returns the live list, so a test can clear it between phases. The object must carry an
    // EventLog: Capsule adds one, Ground does not.
    static std::vector<std::string>& Events(eng::GameObject& pObject) {
        return pObject.GetComponent<EventLog>()->mEvents;
    }
    static void Steps(int pCount) { RunFrames(pCount, eng::Time::FIXED_DELTA_TIME); }
};
