#pragma once
#include <functional>
#include <string>

namespace eng {

// Scenes by build index, each built by a registered function. A load replaces the loaded scene at
// the end of the current frame; loading the loaded scene restarts it; persistent objects survive.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(int pBuildIndex, std::string pName, Builder pBuild);
    static bool IsRegistered(int pBuildIndex);
    // Asks for a load at the end of this frame; false (with an error line) for an unknown index.
    static bool LoadScene(int pBuildIndex);
    // Loads at once (start-up, tests): the old scene's objects are freed before the new one is built.
    // Called during a frame it acts as LoadScene.
    static bool LoadSceneNow(int pBuildIndex);
    static int GetActiveSceneIndex();
    static std::string GetActiveSceneName();
    static bool HasPendingLoad();
    // Number of loads done since start (a reload counts).
    static int LoadCount();

    static void ClearRegistry();

private:
    friend class Runtime;
    static void ApplyPendingLoad();
    static void ResetLoaded();
};

}  // namespace eng
