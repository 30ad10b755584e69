#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace coretest {

// The calls the components of a test made, in order ("a.Awake", "b.Update", ...).
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> sCalls;
    return sCalls;
}

inline void Note(const std::string& pWhat) { Calls().push_back(pWhat); }

// The calls whose text starts with pPrefix, in order.
inline std::vector<std::string> CallsOf(const std::string& pPrefix) {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
        if (c.rfind(pPrefix, 0) == 0) out.push_back(c);
    return out;
}

// Notes every lifecycle callback as TAG.Name.
class Recorder : public eng::Component {
public:
    explicit Recorder(std::string pTag = "r") : mTag(std::move(pTag)) {}
    std::string mTag;
    void Awake() override { Note(mTag + ".Awake"); }
    void OnEnable() override { Note(mTag + ".OnEnable"); }
    void Start() override { Note(mTag + ".Start"); }
    void FixedUpdate() override { Note(mTag + ".FixedUpdate"); }
    void Update() override { Note(mTag + ".Update"); }
    void LateUpdate() override { Note(mTag + ".LateUpdate"); }
    void OnDisable() override { Note(mTag + ".OnDisable"); }
    void OnDestroy() override { Note(mTag + ".OnDestroy"); }
};

// Runs the given functions from its callbacks.
class Hook : public eng::Component {
public:
    std::function<void()> mOnUpdate;
    std::function<void()> mOnLateUpdate;
    std::function<void()> mOnDestroy;
    void Update() override {
        if (mOnUpdate) mOnUpdate();
    }
    void LateUpdate() override {
        if (mOnLateUpdate) mOnLateUpdate();
    }
    void OnDestroy() override {
        if (mOnDestroy) mOnDestroy();
    }
};

// An object named pTag carrying a Recorder tagged pTag.
inline eng::GameObject& MakeRecorded(const std::string& pTag, eng::Transform* pParent = nullptr) {
    eng::GameObject& go = *eng::GameObject::Create(pTag, pParent);
    go.AddComponent<Recorder>(pTag);
    return go;
}

// A Hook on a new object, run from the next frame on.
inline Hook& MakeHook(const std::string& pName = "hook") {
    return *eng::GameObject::Create(pName)->AddComponent<Hook>();
}

}  // namespace coretest
