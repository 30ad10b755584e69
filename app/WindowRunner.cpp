#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "Bot.h"
#include "LevelWatcher.h"
#include "WindowInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "platform/AdNetwork.h"
#include "platform/NativePlugin.h"
#include "render/AdOverlay.h"
#include "render/CameraShake.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"
#include "render/MixerAudio.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Toast.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration pDuration) { return std::chrono::duration<double>(pDuration).count(); }

}  // namespace

std::string WindowRunner::ProbeDisplay() { return render::GameWindow::ProbeDisplay(); }

int WindowRunner::Run() {
    render::GameWindow window;
    std::string error;
    if (!window.Open("Grid Legion", mOptions.WindowWidth, mOptions.WindowHeight, error)) {
        std::cerr << "gridlegion: cannot open the window: " << error << "\n";
        return 1;
    }
    render::Renderer renderer;
    if (!renderer.Init(error)) {
        std::cerr << "gridlegion: cannot start the renderer: " << error << "\n";
        return 1;
    }
    eng::Log::Info("Window renderer: " + window.RendererName());
    SDL_StopTextInput();  // typed text only while an input field has the focus

    std::string why;
    if (std::unique_ptr<render::MixerAudio> audio = render::MixerAudio::Open(why))
        eng::AudioSystem::SetBackend(std::move(audio));
    else
        eng::Log::Warning("No audio device (" + why + "): the game goes on without sound");

    render::Toast toast;
    platform::NativePlugin::GetInstance().SetClipboardSink([&toast](const std::string& pLink) {
        SDL_SetClipboardText(pLink.c_str());
        toast.Show("Link copied to the clipboard", eng::Time::UnscaledTime());
    });
    // In the window the player closes shown ads; a bot playing in the window closes them as soon
    // as it may.
    const bool botPlays = !mOptions.Bot.empty();
    platform::AdNetwork::Get().SetClosedByPlayer(true);

    WindowInput input(renderer.Canvas());
    std::unique_ptr<Bot> bot = botPlays ? Bot::Make(mOptions.Bot) : nullptr;
    LevelWatcher watcher;
    bool levelsDone = false;
    watcher.OnLevelEnd = [&](const LevelWatcher::Result& pResult) {
        std::cout << pResult.ToJson().dump() << std::endl;
        if (mOptions.Levels > 0 && watcher.EndedCount() >= mOptions.Levels) levelsDone = true;
    };
    const bool fixedFrames = mOptions.Frames > 0;
    if (!mOptions.Screenshot.empty() && !fixedFrames)
        std::cerr << "gridlegion: --screenshot is written after --frames N frames; without --frames it is not taken\n";
    render::CameraShake shake;
    render::FrameStats stats;
    size_t shakesSeen = platform::NativePlugin::GetInstance().ShakeRequests().size();
    Clock::time_point last = Clock::now();
    int frame = 0;
    int code = 0;
    bool quit = false;

    eng::SceneManager::LoadSceneNow(0);
    while (!quit) {
        const glm::vec2 windowSize(window.WindowSize());
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input.Handle(e, windowSize)) quit = true;
        if (quit) break;

        const Clock::time_point frameStart = Clock::now();
        float delta = fixedFrames ? FIXED_FRAME_SECONDS : static_cast<float>(Seconds(frameStart - last));
        if (delta > MAX_FRAME_SECONDS) delta = MAX_FRAME_SECONDS;
        last = frameStart;
        const glm::ivec2 size = window.DrawableSize();
        eng::Device::SetScreenSize(size.x, size.y);
        eng::Runtime::Frame(delta);
        watcher.Observe();
        if (bot && !platform::AdNetwork::Get().Showing()) bot->Act(watcher);
        if (levelsDone) quit = true;
        if (mOptions.MaxSimSeconds > 0 && eng::Time::GameTime() >= mOptions.MaxSimSeconds) quit = true;
        if (eng::Runtime::IsQuitRequested()) {
            code = eng::Runtime::QuitCode();
            quit = true;
        }

        // Vibration requests since the last frame shake the camera.
        const auto& shakes = platform::NativePlugin::GetInstance().ShakeRequests();
        if (shakes.size() < shakesSeen) shakesSeen = 0;
        const double now = eng::Time::UnscaledTime();
        for (; shakesSeen < shakes.size(); ++shakesSeen) shake.Kick(now, static_cast<double>(shakes[shakesSeen]));

        renderer.DrawScene(size, shake.Offset(now), eng::Time::GameTime());
        renderer.DrawCanvas(render::CanvasLayout{glm::vec2(size)}, now);
        if (const platform::ShowingAd* ad = platform::AdNetwork::Get().Showing()) {
            render::AdView view;
            view.Rewarded = ad->Format == platform::AdFormat::Rewarded;
            view.Elapsed = ad->Elapsed;
            view.WatchSeconds = ad->WatchSeconds;
            view.RewardGranted = ad->RewardGranted;
            render::AdOverlay::Draw(renderer.Quads(), renderer.Atlas(), glm::vec2(size), view, now);
            if (botPlays && ad->Displayed && render::AdOverlay::CanClose(view)) platform::AdNetwork::Get().CloseShowingAd();
        }
        toast.Draw(renderer.Quads(), renderer.Atlas(), glm::vec2(size), now);
        renderer.FlushScreen(size);
        ++frame;
        if (fixedFrames && frame >= mOptions.Frames) {
            if (!mOptions.Screenshot.empty()) {
                const render::Image shot = render::ReadBackBuffer(size);
                if (!render::WritePng(mOptions.Screenshot, shot)) {
                    std::cerr << "gridlegion: cannot write the screenshot " << mOptions.Screenshot << "\n";
                    code = 1;
                }
            }
            quit = true;
        }
        window.Swap();
        stats.Add(Seconds(Clock::now() - frameStart) * 1000.0);

        if (!fixedFrames) {
            const int fps = eng::Time::TargetFrameRate() > 0 ? eng::Time::TargetFrameRate() : 60;
            const Clock::time_point due = frameStart + std::chrono::microseconds(1000000 / fps);
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
    }
    platform::NativePlugin::GetInstance().SetClipboardSink(nullptr);
    platform::AdNetwork::Get().SetClosedByPlayer(false);
    if (fixedFrames) {
        // The last 600 frames leave out the start-up (shaders, fonts, the first scene load).
        std::fprintf(stderr,
                     "frames: %d at %dx%d on %s, frame ms median %.2f, p99 %.2f; last %zu frames: median %.2f, p99 "
                     "%.2f\n",
                     frame, window.DrawableSize().x, window.DrawableSize().y, window.RendererName().c_str(),
                     stats.Median(), stats.Percentile(0.99), std::min<size_t>(stats.Count(), STATS_WINDOW),
                     stats.Median(STATS_WINDOW), stats.Percentile(0.99, STATS_WINDOW));
    }
    // The mixer goes before SDL's audio does.
    eng::AudioSystem::SetBackend(nullptr);
    return code;
}
