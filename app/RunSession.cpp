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
    mWatcher.OnLevelEnd = [this](const LevelWatcher::Result& pResult) {
        std::cout << pResult.ToJson().dump() << std::endl;
        if (mSetup.Levels > 0 && mWatcher.EndedCount() >= mSetup.Levels) mStop = true;
    };
}

RunSession::~RunSession() = default;

bool RunSession::Prepare(std::string& pError) {
    if (!mSetup.ScriptLines.empty()) {
        std::string source;
        for (const std::string& line : mSetup.ScriptLines) source += line + "\n";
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
    if (r.Now.empty()) {
        r.Now = eng::LocalClock::Now().Format();
        r.Now[10] = 'T';
    }
    if (mScript) r.Bot.clear();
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
    if (eng::Runtime::IsQuitRequested()) return eng::Runtime::QuitCode();
    return mUnfinished ? EXIT_UNFINISHED : 0;
}

void RunSession::ReportUnfinished() {
    if (mStop || eng::Runtime::IsQuitRequested()) return;
    if (mSetup.MaxSimSeconds <= 0 || eng::Time::GameTime() < mSetup.MaxSimSeconds) return;
    std::ostringstream limit;
    limit << mSetup.MaxSimSeconds << " s of game time";
    ReportUnfinished(limit.str());
}

bool RunSession::ReportUnfinished(const std::string& pLimit) {
    const std::string phase = GameDriver::Phase();
    if (phase.empty()) return false;
    mUnfinished = true;
    std::cerr << "gridlegion: level " << mWatcher.Level() << " did not end within " << pLimit << ": phase " << phase
              << ", living soldiers " << GameDriver::FriendAlive() << " friendly, " << GameDriver::EnemyAlive()
              << " enemy\n";
    return true;
}

bool RunSession::Step(float pDelta) {
    if (Stopping()) return false;
    mRecording.AddFrame(mPending, pDelta);
    eng::Runtime::Frame(pDelta);
    mWatcher.Observe();
    if (Stopping()) return false;
    // Like a person, a bot plays only a game that is in front.
    if (mBot && eng::Application::IsInFront() && !(mSetup.Window && platform::AdNetwork::Get().Showing()))
        mBot->Act(mWatcher);
    return true;
}

void RunSession::Play(const Frame& pFrame) {
    mFrame = pFrame;
    StartRecording();
    eng::SceneManager::LoadSceneNow(0);
    if (mScript) {
        // Scripts start on the first level's main panel.
        RunUntil(GameDriver::IsMainPanelOpen, READY_WAIT_SECONDS);
        RunScript();
    } else {
        while (mFrame()) {
        }
    }
    ReportUnfinished();
    mFrame = nullptr;
}

bool RunSession::RunUntil(const std::function<bool()>& pDone, double pSeconds) {
    const double end = eng::Time::GameTime() + pSeconds - 1e-9;
    // Game time stands still while the game is away or paused; those frames count their real
    // time, so that a wait of a script that left or paused the game still ends.
    double away = 0.0;
    while (!pDone()) {
        if (eng::Time::GameTime() + away >= end || !mFrame()) return pDone();
        if (!eng::Application::IsInFront() || eng::Application::IsPaused()) away += eng::Time::UnscaledDeltaTime();
    }
    return true;
}

void RunSession::RunScript() {
    for (const Script::Line& line : mScript->Lines) {
        if (Stopping()) return;
        const std::string where = "script line " + std::to_string(line.Number) + ": ";
        auto warn = [&](const std::string& pWhat) { eng::Log::Warning(where + pWhat); };
        switch (line.Kind) {
            case Script::Op::Wait:
                RunUntil([] { return false; }, line.Seconds);
                break;
            case Script::Op::Tap:
                if (!RunUntil(GameDriver::IsMainPanelOpen, READY_WAIT_SECONDS) || !GameDriver::Tap())
                    warn("no main panel to tap");
                break;
            case Script::Op::Swipe:
                if (!RunUntil(GameDriver::BoardAccepts, READY_WAIT_SECONDS) || !GameDriver::Swipe(line.Direction))
                    warn("the board takes no swipe");
                break;
            case Script::Op::Fight:
                // Pressed at once, even while the board still settles: a player can do that too.
                if (!RunUntil(GameDriver::IsFightShown, READY_WAIT_SECONDS) || !GameDriver::Fight())
                    warn("no fight button is shown");
                break;
            case Script::Op::Click:
                if (!RunUntil([&] { return GameDriver::IsShown(line.Path); }, TARGET_WAIT_SECONDS) ||
                    !GameDriver::Click(line.Path))
                    warn("nothing to click at " + eng::PrintableText(line.Path));
                break;
            case Script::Op::Type:
                if (!RunUntil([&] { return GameDriver::IsShown(line.Path); }, TARGET_WAIT_SECONDS) ||
                    !GameDriver::Type(line.Path, line.Text))
                    warn("no input field at " + eng::PrintableText(line.Path));
                break;
            case Script::Op::UntilEnd:
                // A level still in play when the wait runs out did not end in the time given:
                // the rest of the script would only act on a level that is not where it expects.
                if (!RunUntil([this] { return mWatcher.LevelEnded(); }, line.Seconds) && !Stopping()) {
                    std::ostringstream limit;
                    limit << "the " << line.Seconds << " s of script line " << line.Number;
                    if (ReportUnfinished(limit.str())) {
                        mStop = true;
                        return;
                    }
                }
                break;
            case Script::Op::Focus: eng::Application::SetFocus(line.On); break;
            case Script::Op::Dump:
                std::cout << GameDriver::Dump().dump() << std::endl;
                break;
            case Script::Op::Quit:
                mStop = true;
                return;
        }
    }
}
