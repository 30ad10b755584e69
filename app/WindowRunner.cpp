#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "FrameLoop.h"
#include "ReplayFiles.h"
#include "RunSession.h"
#include "StopSignals.h"
#include "WindowInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Preferences.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "game/content/SoundSet.h"
#include "game/ui/LanguageConfig.h"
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

// Set while the program's statics are made, just after it is loaded: the start of the start-up.
const Clock::time_point PROGRAM_START = Clock::now();

std::string Words(const char* pKey) {
    const game::LanguageConfig* config = game::LanguageConfig::Instance();
    return config ? config->GetLang(pKey) : pKey;
}

}  // namespace

struct WindowRunner::Devices {
    render::GameWindow Window;
    render::Renderer Renderer;
    render::Toast Toast;
    render::Toast SaveNotice{180.0f};  // while the store cannot save
    render::CameraShake Shake;
    render::FrameStats Stats;
    std::unique_ptr<WindowInput> Input;
    bool WasAway = false;
    Clock::time_point Last;
    Clock::time_point FrameStart;
    glm::ivec2 Size{0, 0};
    glm::ivec2 ScreenSize{0, 0};  // as the game was last told
    double FirstFrameMs = -1.0;   // from the program's start to the first frame shown
};

std::string WindowRunner::ProbeDisplay() { return render::GameWindow::ProbeDisplay(); }

WindowRunner::WindowRunner(const AppOptions& pOptions) : mOptions(pOptions) {}

WindowRunner::~WindowRunner() = default;

int WindowRunner::Start() {
    // Made meanwhile on another core: the window and the renderer take longer to start.
    game::SoundSet::Prepare();
    mSession = std::make_unique<RunSession>(mOptions.Setup);
    std::string error;
    if (!mSession->Prepare(error)) {
        std::cerr << "gridlegion: " << eng::PrintableText(error, 1024) << "\n";
        return 2;
    }
    if (!Open()) return 1;
    // After the window opened: the signals SDL would turn into a close are ours, and so is SIGHUP.
    StopSignals::Catch();
    if (!mOptions.Screenshot.empty() && mOptions.Frames <= 0)
        std::cerr << "gridlegion: --screenshot is written after --frames N frames; without --frames it is not taken\n";
    mDevices->Input->Player().SetRecording(mSession->PendingInput());
    mSession->Start([this] { return Step(); });
    return 0;
}

bool WindowRunner::Frame() { return mSession->Tick(); }

int WindowRunner::Finish() {
    mSession->Finish();
    Close();
    KeepReplay(*mSession);
    // The figures are of a run that reached its frames.
    if (!mDevices->Window.DisplayLost()) Report();
    if (const int signal = StopSignals::Caught()) return StopSignals::ExitStatus(signal);
    return mCode != 0 ? mCode : mSession->ExitCode();
}

bool WindowRunner::Step() {
    RunSession& session = *mSession;
    if (!PollInput() || StopSignals::Caught()) {
        session.Stop();
        return false;
    }
    Devices& d = *mDevices;
    const float delta = NextDelta();
    d.Size = d.Window.DrawableSize();
    if (d.Size != d.ScreenSize) {
        d.ScreenSize = d.Size;
        d.Input->Player().Screen(d.Size.x, d.Size.y);
    }
    bool going = session.Step(delta);
    // A minimised window shows nothing, and a swap that waits for vsync may wait until it is back.
    const bool shown = mOptions.Frames > 0 || !eng::Application::IsMinimized();
    if (shown) Draw(session.Autoplay());
    if (mOptions.Frames > 0 && ++mFrames >= mOptions.Frames) {
        TakeScreenshot();
        session.Stop();
        going = false;
    }
    if (shown) d.Window.Swap();
    const Clock::time_point end = Clock::now();
    d.Stats.Add(Seconds(end - d.FrameStart) * 1000.0);
    if (shown && d.FirstFrameMs < 0.0) d.FirstFrameMs = Seconds(end - PROGRAM_START) * 1000.0;
    Pace();
    return going;
}

bool WindowRunner::Open() {
    mDevices = std::make_unique<Devices>();
    Devices& d = *mDevices;
    std::string error;
    if (!d.Window.Open("Grid Legion", mOptions.WindowWidth, mOptions.WindowHeight, error, !mOptions.WindowGiven)) {
        std::cerr << "gridlegion: cannot open the window: " << eng::PrintableText(error, 512) << "\n";
        return false;
    }
    if (!d.Renderer.Init(error)) {
        std::cerr << "gridlegion: cannot start the renderer: " << eng::PrintableText(error, 512) << "\n";
        return false;
    }
    eng::Log::Info("Window renderer: " + d.Window.RendererName());
    if (!d.Window.SetIcon(mOptions.AssetsDir + "/icon.png", error))
        eng::Log::Warning("The window has no icon (" + error + ")");
    if (mOptions.Fullscreen && !d.Window.SetFullscreen(true))
        eng::Log::Warning(std::string("Cannot switch to full screen: ") + SDL_GetError());
    // Fixed frames are timed, and a swap that waits for the display would hide their cost. The
    // clock still paces the frames: a driver may take the setting and not wait.
    if (mOptions.Frames <= 0 && !d.Window.SetVsync(true)) eng::Log::Info("No vsync: the clock alone paces frames");
    SDL_StopTextInput();  // typed text only while an input field has the focus

    std::string why;
    if (std::unique_ptr<render::MixerAudio> audio = render::MixerAudio::Open(why))
        eng::AudioSystem::SetBackend(std::move(audio));
    else
        eng::Log::Warning("No audio device (" + why + "): the game goes on without sound");

    platform::NativePlugin::GetInstance().SetClipboardSink([&d](const std::string& pLink) {
        SDL_SetClipboardText(pLink.c_str());
        d.Toast.Show("Link copied to the clipboard", eng::Time::UnscaledTime());
    });
    // In the window the player closes shown ads; a bot or a script closes them as soon as it may.
    platform::AdNetwork::Get().SetClosedByPlayer(true);

    d.Input = std::make_unique<WindowInput>(d.Renderer.Canvas());
    d.Input->Keys().Load(mOptions.DataDir + "/" + KeyBindings::FILE_NAME);
    // Controllers there now and plugged in later both arrive as events; SDL knows their layouts.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        eng::Log::Warning(std::string("No game controllers: ") + SDL_GetError());
    // Vibrations asked before the window opened are over.
    d.Shake.Follow(platform::NativePlugin::GetInstance().ShakeRequests(), -1e9);
    d.Last = Clock::now();
    return true;
}

void WindowRunner::Close() {
    // The controllers close before their subsystem does.
    mDevices->Input.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    platform::NativePlugin::GetInstance().SetClipboardSink(nullptr);
    platform::AdNetwork::Get().SetClosedByPlayer(false);
    // The mixer goes before SDL's audio does.
    eng::AudioSystem::SetBackend(nullptr);
}

bool WindowRunner::PollInput() {
    Devices& d = *mDevices;
    const glm::vec2 windowSize(d.Window.WindowSize());
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window's own keys go no further: Alt+Enter must not also close an ad.
        if (render::GameWindow::IsFullscreenToggle(e)) {
            if (!d.Window.SetFullscreen(!d.Window.IsFullscreen()))
                eng::Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
            continue;
        }
        if (!d.Input->Handle(e, windowSize)) open = false;
    }
    if (d.Window.DisplayLost()) {
        std::cerr << "gridlegion: the connection to the display is gone; the game ends here, saving its progress\n";
        mCode = 1;
        return false;
    }
    return open;
}

float WindowRunner::NextDelta() {
    Devices& d = *mDevices;
    d.FrameStart = Clock::now();
    float delta = mOptions.Frames > 0 ? FIXED_FRAME_SECONDS : static_cast<float>(Seconds(d.FrameStart - d.Last));
    d.Last = d.FrameStart;
    // The first frame back from the background follows a slow resting frame: the game goes on
    // from where it stood instead of leaping that gap.
    const bool away = !eng::Application::IsInFront();
    if (d.WasAway && !away) delta = std::min(delta, FIXED_FRAME_SECONDS);
    d.WasAway = away;
    return std::min(delta, MAX_FRAME_SECONDS);
}

void WindowRunner::Draw(bool pAutoplay) {
    Devices& d = *mDevices;
    // Vibration requests since the last frame shake the camera.
    const double now = eng::Time::UnscaledTime();
    d.Shake.Follow(platform::NativePlugin::GetInstance().ShakeRequests(), now);

    const platform::ShowingAd* ad = platform::AdNetwork::Get().Showing();
    // A shown ad hides the scene, and the scene is most of a frame's cost on a software rasteriser.
    if (ad)
        d.Renderer.SkipScene();
    else
        d.Renderer.DrawScene(d.Size, d.Shake.Offset(now), eng::Time::GameTime());
    d.Renderer.DrawCanvas(render::CanvasLayout{glm::vec2(d.Size)}, now);
    if (ad) {
        render::AdView view;
        view.Rewarded = ad->Format == platform::AdFormat::Rewarded;
        view.Elapsed = ad->Elapsed;
        view.WatchSeconds = ad->WatchSeconds;
        view.RewardGranted = ad->RewardGranted;
        view.Title = Words(view.Rewarded ? "RewardedAdTitle" : "AdTitle");
        view.Close = Words("Close");
        view.WatchForReward = Words("AdWatchForReward");
        view.RewardEarned = Words("AdRewardEarned");
        view.ClosedEarly = Words("AdClosedEarly");
        render::AdOverlay::Draw(d.Renderer.Quads(), d.Renderer.Atlas(), glm::vec2(d.Size), view, now);
        if (pAutoplay && ad->Displayed && render::AdOverlay::CanClose(view)) d.Input->Player().CloseAd();
    }
    // Shown at every frame while saves fail, so it stays; it fades once a save works again.
    if (eng::Preferences::SavesFailing())
        d.SaveNotice.Show("Progress is not being saved (" + eng::Preferences::SaveError() + ")", now);
    d.SaveNotice.Draw(d.Renderer.Quads(), d.Renderer.Atlas(), glm::vec2(d.Size), now);
    d.Toast.Draw(d.Renderer.Quads(), d.Renderer.Atlas(), glm::vec2(d.Size), now);
    d.Renderer.FlushScreen(d.Size);
}

void WindowRunner::TakeScreenshot() {
    if (mOptions.Screenshot.empty()) return;
    const render::Image shot = render::ReadBackBuffer(mDevices->Size);
    std::string why;
    if (!eng::OutputFile::Prepare(mOptions.Screenshot, why) || !render::WritePng(mOptions.Screenshot, shot)) {
        std::cerr << "gridlegion: cannot write the screenshot " << eng::PrintableText(mOptions.Screenshot, 512)
                  << (why.empty() ? "" : ": " + why) << "\n";
        mCode = 1;
    }
}

void WindowRunner::Pace() {
    if (mOptions.Frames > 0 || !FrameLoop::PacesFrames()) return;
    // Nothing moves while the game rests in the background: a few frames a second keep the window
    // drawn and hear the return without keeping a core busy.
    const int target = eng::Time::TargetFrameRate() > 0 ? eng::Time::TargetFrameRate() : 60;
    const int fps = eng::Application::IsInFront() ? target : std::min(target, BACKGROUND_FRAME_RATE);
    const Clock::time_point due = mDevices->FrameStart + std::chrono::microseconds(1000000 / fps);
    if (Clock::now() < due) std::this_thread::sleep_until(due);
}

void WindowRunner::KeepReplay(const RunSession& pSession) const {
    std::string error;
    const std::string path = ReplayFiles::SaveSession(pSession.Recording(), mOptions.StateFolder(), error);
    if (path.empty())
        eng::Log::Warning("Replay: " + error);
    else
        eng::Log::Info("Replay: " + path);
}

void WindowRunner::Report() const {
    if (mOptions.Frames <= 0) return;
    const Devices& d = *mDevices;
    // The last 600 frames leave out the start-up (shaders, fonts, the first scene load).
    std::fprintf(stderr,
                 "frames: %d at %dx%d on %s, frame ms median %.2f, p95 %.2f, p99 %.2f; last %zu frames: median "
                 "%.2f, p99 %.2f; first frame %.0f ms after start\n",
                 mFrames, d.Window.DrawableSize().x, d.Window.DrawableSize().y, d.Window.RendererName().c_str(),
                 d.Stats.Median(), d.Stats.Percentile(0.95), d.Stats.Percentile(0.99),
                 std::min<size_t>(d.Stats.Count(), STATS_WINDOW),
                 d.Stats.Median(STATS_WINDOW), d.Stats.Percentile(0.99, STATS_WINDOW), d.FirstFrameMs);
}
