#include "HeadlessRunner.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

int HeadlessRunner::Run() {
    eng::SceneManager::LoadSceneNow(0);
    const double limit = mOptions.MaxSimSeconds > 0 ? mOptions.MaxSimSeconds : 1e18;
    while (!eng::Runtime::IsQuitRequested() && eng::Time::GameTime() < limit && eng::Time::UnscaledTime() < limit)
        eng::Runtime::Frame(FRAME_SECONDS);
    return eng::Runtime::IsQuitRequested() ? eng::Runtime::QuitCode() : 0;
}
