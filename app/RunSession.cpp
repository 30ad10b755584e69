/*
 * Drives one run of the game frame by frame, with a script, a bot or nobody at the controls. Start
 * records the starting state and loads the scene, Tick starts script lines and calls the runner's
 * frame function, and Finish reports a level cut off by the time limit. A script line that has to
 * wait leaves a Wait in mWait, and Tick makes frames until it ends. Stopping is the shared test
 * for the end of the run, fed by mStop, a quit request and the game-time limit.
 */
#include "RunSession.h"

#include <iostream>
#include <sstream>

#include "Bot.h"
#include "GameDriver.h"
#include "engine/core/Application.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "platform/AdNetwork.h"

RunSession::RunSession(const RunSetup& pSetup) : mSetup(pSetup) {
    // The callback holds this, so the session must stay at its address while the watcher can call
    // it.
    mWatcher.OnLevelEnd = [this](const LevelWatcher::Result& pResult) {
        std::cout << pResult.ToJson().dump() << std::endl;
        if (mSetup.Levels > 0 && mWatcher.EndedCount() >= mSetup.Levels) mStop = true;
    };
}

// Defined here, where Bot.h is included: the header only declares Bot, and unique_ptr needs the
// complete type to delete it.
RunSession::~RunSession() = default;

bool RunSession::Prepare(std::string& pError) {
    if (!mSetup.ScriptLines.empty()) {
        std::string source;
        for (const std::string& line : mSetup.ScriptLines) source += line + "\n";
        // Parsed into a local, so mScript stays empty when a line is malformed and Autoplay does
        // not report a script.
        Script script;
        if (!Script::Parse(source, script, pError)) return false;
        mScript = std::move(script);
    } else if (!mSetup.Bot.empty()) {
        mBot = Bot::Make(mSetup.Bot);
    }
    return true;
}

void RunSession::StartRecording() {
    RunSetup& r = mRecording.Setup;
    r = mSetup;
    // The machine's clock is written down as text, so that a playback starts at the same time
    // instead of its own. The T at index 10 is what RunSetup::IsClockText demands.
    if (r.Now.empty()) {
        r.Now = eng::LocalClock::Now().Format();
        r.Now[10] = 'T';
    }
    // Prepare lets a script win over a bot; the recording names only the one that played.
    if (mScript) r.Bot.clear();
    // Values are kept as text beside their kind, which ReplayPlayback::RestorePreferences uses to
    // choose the setter.
    for (const std::string& key : eng::Preferences::Keys()) {
        Replay::Pref p;
        p.Key = key;
        p.Kind = eng::Preferences::KindOf(key);
        if (p.Kind == eng::Preferences::Kind::Int)
            p.Value = std::to_string(eng::Preferences::GetInt(key));
        else if (p.Kind == eng::Preferences::Kind::Float)
            p.Value = Replay::FloatText(eng::Preferences::GetFloat(key));
        else
            p.Value = eng::Preferences::GetString(key);
        mRecording.Prefs.push_back(p);
    }
}

bool RunSession::Stopping() const {
    if (mStop || eng::Runtime::IsQuitRequested()) return true;
    return mSetup.MaxSimSeconds > 0 && eng::Time::GameTime() >= mSetup.MaxSimSeconds;
}

int RunSession::ExitCode() const {
    // A requested quit code wins over EXIT_UNFINISHED, even when a level was already reported as
    // unfinished.
    if (eng::Runtime::IsQuitRequested()) return eng::Runtime::QuitCode();
    return mUnfinished ? EXIT_UNFINISHED : 0;
}

void RunSession::ReportUnfinished() {
    // A run ended by Stop, by its level count or by a quit was not cut off by the clock, so it is
    // not reported here.
    if (mStop || eng::Runtime::IsQuitRequested()) return;
    if (mSetup.MaxSimSeconds <= 0 || eng::Time::GameTime() < mSetup.MaxSimSeconds) return;
    std::ostringstream limit;
    limit << mSetup.MaxSimSeconds << " s of game time";
    ReportUnfinished(limit.str());
}

bool RunSession::ReportUnfinished(const std::string& pLimit) {
    const std::string phase = GameDriver::Phase();
    // An empty phase means no level is in play, so reaching the limit between levels leaves the
    // exit code at 0.
    if (phase.empty()) return false;
    mUnfinished = true;
    std::cerr << "gridlegion: level " << mWatcher.Level() << " did not end within " << pLimit << ": phase " << phase
              << ", living soldiers " << GameDriver::FriendAlive() << " friendly, " << GameDriver::EnemyAlive()
              << " enemy\n";
    return true;
}

bool RunSession::Step(float pDelta) {
    if (Stopping()) return false;
    // Recorded before the frame is made, so that the pending input stands ahead of the step it
    // influenced.
    mRecording.AddFrame(mPending, pDelta);
    eng::Runtime::Frame(pDelta);
    mWatcher.Observe();
    // Checked again because the frame or the watcher may just have ended the run; the bot must not
    // act after that.
    if (Stopping()) return false;
    // Like a person, a bot plays only a game that is in front.
    if (mBot && eng::Application::IsInFront() && !(mSetup.Window && platform::AdNetwork::Get().Showing()))
        mBot->Act(mWatcher);
    return true;
}

void RunSession::Play(const Frame& pFrame) {
    Start(pFrame);
    while (Tick()) {
    }
    Finish();
}

void RunSession::Start(const Frame& pFrame) {
    mFrame = pFrame;
    // Taken before the scene loads, so the recording holds the preferences as they were before the
    // game could change them.
    StartRecording();
    eng::SceneManager::LoadSceneNow(0);
    // Scripts start on the first level's main panel.
    if (mScript) Await(GameDriver::IsMainPanelOpen, READY_WAIT_SECONDS);
}

void RunSession::Finish() {
    ReportUnfinished();
    // Releases whatever the runner's function captured. A Tick that called the emptied function
    // would throw std::bad_function_call.
    mFrame = nullptr;
}

// Without a script this is just one frame. With one, it loops until a frame is made or the script
// is over: lines whose condition already holds act at once and cost no frame. Done is tested
// before the deadline, so a condition that comes true exactly at the limit still counts as met.
bool RunSession::Tick() {
    if (!mScript) return mFrame();
    while (true) {
        if (!mWait) {
            if (!BeginLine()) return false;
            continue;
        }
        if (mWait->Done()) {
            EndWait(true);
        } else if (eng::Time::GameTime() + mWait->Away >= mWait->End) {
            EndWait(false);
        } else if (!mFrame()) {
            // The runner made its last frame, so no later one can satisfy the wait; the line gets
            // the condition as it stands now. The loop then goes round again, and BeginLine ends
            // the script if the session is stopping.
            EndWait(mWait->Done());
        } else {
            // Take a 5 s wait begun at game time 10, with the game losing focus at 12. Game time
            // stays at 12 while Away grows by real time, and the wait ends when Away reaches 3.
            if (!eng::Application::IsInFront() || eng::Application::IsPaused())
                mWait->Away += eng::Time::UnscaledDeltaTime();
            return true;
        }
    }
}

void RunSession::Await(std::function<bool()> pDone, double pSeconds, std::function<void(bool)> pThen) {
    // The deadline is set a hair early, so that rounding in the summed frame times does not cost
    // an extra frame.
    mWait = Wait{std::move(pDone), eng::Time::GameTime() + pSeconds - 1e-9, 0.0, std::move(pThen)};
}

void RunSession::EndWait(bool pDone) {
    // The callback is moved out and the wait cleared before the call, so a callback that sets a
    // new wait would not have it erased.
    const std::function<void(bool)> then = std::move(mWait->Then);
    mWait.reset();
    if (then) then(pDone);
}

bool RunSession::BeginLine() {
    if (mScriptOver || mNextLine >= mScript->Lines.size() || Stopping()) return false;
    // The callbacks below keep a reference to this line after BeginLine returns. It stays valid
    // because mScript is not changed once Prepare has filled it.
    const Script::Line& line = mScript->Lines[mNextLine++];
    const std::string where = "script line " + std::to_string(line.Number) + ": ";
    auto warn = [where](const std::string& pWhat) { eng::Log::Warning(where + pWhat); };
    switch (line.Kind) {
        case Script::Op::Wait:
            // The condition never holds, so the wait lasts until its time has passed or the frames
            // stop.
            Await([] { return false; }, line.Seconds);
            break;
        case Script::Op::Tap:
            // A line that times out, or whose action is refused, only logs a warning; the script
            // goes on with the next line.
            Await(GameDriver::IsMainPanelOpen, READY_WAIT_SECONDS, [warn](bool pReady) {
                if (!pReady || !GameDriver::Tap()) warn("no main panel to tap");
            });
            break;
        case Script::Op::Swipe:
            Await(GameDriver::BoardAccepts, READY_WAIT_SECONDS, [warn, &line](bool pReady) {
                if (!pReady || !GameDriver::Swipe(line.Direction)) warn("the board takes no swipe");
            });
            break;
        case Script::Op::Fight:
            // Pressed at once, even while the board still settles: a player can do that too.
            Await(GameDriver::IsFightShown, READY_WAIT_SECONDS, [warn](bool pReady) {
                if (!pReady || !GameDriver::Fight()) warn("no fight button is shown");
            });
            break;
        case Script::Op::Click:
            Await([&line] { return GameDriver::IsShown(line.Path); }, TARGET_WAIT_SECONDS, [warn, &line](bool pReady) {
                if (!pReady || !GameDriver::Click(line.Path)) warn("nothing to click at " + eng::PrintableText(line.Path));
            });
            break;
        case Script::Op::Type:
            Await([&line] { return GameDriver::IsShown(line.Path); }, TARGET_WAIT_SECONDS, [warn, &line](bool pReady) {
                if (!pReady || !GameDriver::Type(line.Path, line.Text))
                    warn("no input field at " + eng::PrintableText(line.Path));
            });
            break;
        case Script::Op::UntilEnd:
            // A level still in play when the wait runs out did not end in the time given: the
            // rest of the script would only act on a level that is not where it expects.
            Await([this] { return mWatcher.LevelEnded(); }, line.Seconds, [this, &line](bool pEnded) {
                // If no level is in play, ReportUnfinished returns false and the script carries
                // on. Otherwise both flags are set, which ends the run as well as the script.
                if (pEnded || Stopping()) return;
                std::ostringstream limit;
                limit << "the " << line.Seconds << " s of script line " << line.Number;
                if (ReportUnfinished(limit.str())) {
                    mStop = true;
                    mScriptOver = true;
                }
            });
            break;
        // Focus, dump and quit set no wait, so Tick goes straight to the next line without a frame
        // between.
        case Script::Op::Focus: eng::Application::SetFocus(line.On); break;
        case Script::Op::Dump:
            std::cout << GameDriver::Dump().dump() << std::endl;
            break;
        case Script::Op::Quit:
            mStop = true;
            mScriptOver = true;
            break;
    }
    return true;
}
