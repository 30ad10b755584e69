/*
 * Holds the scene builders by build index and replaces the loaded scene in two steps. A request
 * only records the index; ApplyPendingLoad later frees the old scene's objects, then runs the new
 * builder inside an open construction. LoadSceneNow takes both steps in one call when no frame is
 * running. The registry and the load state share one static object, but ResetLoaded clears only
 * the load state.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace eng {
namespace {

struct SceneEntry {
    std::string Name;
    SceneManager::Builder Build;
};

struct SceneState {
    std::map<int, SceneEntry> Registry;
    int Active = 0;
    int Pending = -1;
    int Loads = 0;
};

SceneState& State() {
    static SceneState sState;
    return sState;
}

}  // namespace

void SceneManager::Register(int pBuildIndex, std::string pName, Builder pBuild) {
    State().Registry[pBuildIndex] = SceneEntry{std::move(pName), std::move(pBuild)};
}

bool SceneManager::IsRegistered(int pBuildIndex) { return State().Registry.count(pBuildIndex) > 0; }

bool SceneManager::LoadScene(int pBuildIndex) {
    if (!IsRegistered(pBuildIndex)) {
        Log::Error("Scene with build index " + std::to_string(pBuildIndex) + " couldn't be loaded: not registered");
        return false;
    }
    // One slot, not a queue: when two scenes are asked for in one frame, the later request wins.
    State().Pending = pBuildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(int pBuildIndex) {
    if (!LoadScene(pBuildIndex)) return false;
    // Inside a frame the objects being walked must stay valid: the load waits for the frame's end.
    if (!Runtime::InFrame()) ApplyPendingLoad();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    SceneState& s = State();
    if (s.Pending < 0) return;
    const int index = s.Pending;
    // Cleared before the builder runs, so a LoadScene made inside the builder stays recorded as a
    // new request.
    s.Pending = -1;
    Runtime::DestroySceneObjects();
    s.Active = index;
    ++s.Loads;
    Runtime::BeginConstruction();
    if (s.Registry[index].Build) s.Registry[index].Build();
    Runtime::EndConstruction();
}

int SceneManager::GetActiveSceneIndex() { return State().Active; }

std::string SceneManager::GetActiveSceneName() {
    auto it = State().Registry.find(State().Active);
    return it == State().Registry.end() ? std::string() : it->second.Name;
}

bool SceneManager::HasPendingLoad() { return State().Pending >= 0; }
int SceneManager::LoadCount() { return State().Loads; }
void SceneManager::ClearRegistry() { State().Registry.clear(); }

void SceneManager::ResetLoaded() {
    State().Active = 0;
    State().Pending = -1;
    State().Loads = 0;
}

}  // namespace eng
