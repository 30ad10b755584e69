/*
 * Runs the search from the command's options to the files it leaves behind. Run reads the targets
 * and the base configuration, prepares a candidate folder and gives NLopt an objective that leads
 * into Search::Evaluate. That turns the optimiser's numbers into a parameter point, and Judge
 * writes the point's configuration into the folder, has it played and scores the runs. Each
 * evaluation overwrites the candidate of the one before, so they must run one after another.
 * Search keeps the best verdict with its point, and Run writes the results from those, not from
 * what the optimiser returns.
 */
#include "Tuner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <stdlib.h>

#include <nlopt.hpp>

#include "BalanceHtml.h"
#include "BalanceReport.h"
#include "BalanceTable.h"
#include "ChildProcesses.h"
#include "ConfigShape.h"
#include "RushBot.h"
#include "TuneTargets.h"
#include "engine/core/InputFile.h"
#include "engine/core/PrintableText.h"
#include "game/foundation/GameConfig.h"

namespace fs = std::filesystem;

namespace {

// The other data assets a candidate's folder needs beside its GameConfig.json.
constexpr const char* COMPANIONS[] = {"LanguageConfig.json", "settings.json"};

// Flushing before the check brings out buffered write errors, and a file that could not be opened
// fails the same check.
bool WriteText(const fs::path& pPath, const std::string& pText) {
    std::ofstream out(pPath, std::ios::binary | std::ios::trunc);
    out << pText;
    return static_cast<bool>(out.flush());
}

// One candidate played and judged.
struct Verdict {
    // Stays false when the candidate could not be written or its sweep failed; Score is then still
    // infinite.
    bool Played = false;
    double Score = std::numeric_limits<double>::infinity();
    std::vector<BalanceRun> Runs;
    int RushWins = 0;
};

class Search {
public:
    Search(const AppOptions& pOptions, const TuneTargets& pTargets, nlohmann::ordered_json pBase, fs::path pFolder,
           std::ostream& pOut)
        : mOptions(pOptions), mTargets(pTargets), mBase(std::move(pBase)), mFolder(std::move(pFolder)), mOut(pOut) {}

    // The point of the shape from the optimiser's free numbers, each in [0, 1] over its bounds.
    std::vector<double> Point(const std::vector<double>& pFree) const {
        std::vector<double> x = mTargets.Start;
        const auto& params = ConfigShape::Params();
        // k counts free parameters only, so pFree must hold one number for each parameter that is
        // not fixed, in the order of Params(). With bounds 1 and 5, a free number of 0.25 gives 1
        // + 4 * 0.25 = 2.
        for (std::size_t i = 0, k = 0; i < params.size(); ++i)
            if (!mTargets.Fixed[i]) x[i] = params[i].Low + (params[i].High - params[i].Low) * pFree[k++];
        return x;
    }
    // The inverse of Point for the start: bounds 1 and 5 with a start of 2 give (2 - 1) / (5 - 1)
    // = 0.25. Empty when every parameter is fixed.
    std::vector<double> FreeStart() const {
        std::vector<double> free;
        const auto& params = ConfigShape::Params();
        for (std::size_t i = 0; i < params.size(); ++i)
            if (!mTargets.Fixed[i]) free.push_back((mTargets.Start[i] - params[i].Low) / (params[i].High - params[i].Low));
        return free;
    }

    Verdict Judge(const std::vector<double>& pX) {
        Verdict v;
        const nlohmann::ordered_json config = ConfigShape::Make(mBase, pX);
        if (!WriteText(mFolder / "candidate" / "GameConfig.json", ConfigShape::Dump(config))) {
            std::cerr << "gridlegion: tune: cannot write a candidate into " << (mFolder / "candidate").string() << "\n";
            return v;
        }
        AppOptions sweep = mOptions;
        sweep.AssetsDir = fs::absolute(mFolder / "candidate").string();
        sweep.BalanceSeeds = mTargets.Seeds;
        sweep.Jobs = mTargets.Jobs;
        if (mOptions.TuneShards.empty() ? !BalanceReport::PlayRuns(sweep, v.Runs) : !PlayThroughShards(sweep, v.Runs))
            return v;
        if (mTargets.RushLevel > 0) {
            std::string error;
            // The rush games are played in this process, so the candidate has to become the global
            // configuration first. It is unloaded afterwards, so that it does not linger until the
            // next candidate.
            game::GameConfig::SetInstance(game::GameConfig::FromJson(config, error));
            for (const BalanceRun& run : BalanceReport::PlayHere(mTargets.RushLevel, mTargets.RushSeeds,
                                                                 [] { return std::make_unique<RushBot>(); }))
                v.RushWins += run.Ended && run.Win;
            game::GameConfig::Unload();
        }
        v.Played = true;
        v.Score = mTargets.Score(BalanceTable(v.Runs), v.RushWins);
        return v;
    }

    // The designer's command plays the sweep, typically GNU parallel over a farm's machines; it
    // finds the candidate and the seed count in the environment.
    bool PlayThroughShards(const AppOptions& pSweep, std::vector<BalanceRun>& pRuns) const {
        ::setenv("GL_TUNE_ASSETS", pSweep.AssetsDir.c_str(), 1);
        ::setenv("GL_TUNE_SEEDS", std::to_string(pSweep.BalanceSeeds).c_str(), 1);
        ::setenv("GL_TUNE_BINARY", ChildProcesses::SelfPath().c_str(), 1);
        // The command is a single argument to the shell, which therefore reads its pipes, quotes
        // and GL_TUNE variables itself.
        return BalanceReport::CollectRuns({"/bin/sh", "-c", mOptions.TuneShards}, pSweep.BalanceSeeds, pRuns);
    }

    // The optimiser's objective: a candidate's score, remembering the best.
    double Evaluate(const std::vector<double>& pFree) {
        const std::vector<double> x = Point(pFree);
        Verdict v = Judge(x);
        ++mEvaluations;
        if (!v.Played) {
            // Throwing forced_stop is how an NLopt objective ends the search. Run swallows what
            // the optimiser throws, so mFailed is set first to tell a failed sweep from an
            // ordinary end.
            mFailed = true;
            throw nlopt::forced_stop();
        }
        const double score = v.Score;
        // mBest starts at infinity, so the first finite score is taken. Ties keep the earlier
        // point, and a NaN never compares less, so it cannot become the best.
        if (score < mBest.Score) {
            mBest = std::move(v);
            mBestPoint = x;
        }
        mOut << "{\"evaluation\":" << mEvaluations << ",\"score\":" << Score(score) << ",\"best\":" << Score(mBest.Score)
             << "}" << std::endl;
        return score;
    }

    bool Failed() const { return mFailed; }
    const Verdict& Best() const { return mBest; }
    const std::vector<double>& BestPoint() const { return mBestPoint; }
    const nlohmann::ordered_json& Base() const { return mBase; }

private:
    static std::string Score(double pScore) {
        return std::isfinite(pScore) ? nlohmann::json(pScore).dump() : std::string("null");
    }

    const AppOptions& mOptions;
    const TuneTargets& mTargets;
    nlohmann::ordered_json mBase;
    fs::path mFolder;
    std::ostream& mOut;
    int mEvaluations = 0;
    bool mFailed = false;
    Verdict mBest;
    std::vector<double> mBestPoint;
};

// The parameters go under "start", keyed by name as in a targets file, so they can be copied there
// to search on from this point.
nlohmann::ordered_json ShapeRecord(const std::vector<double>& pX, double pScore) {
    nlohmann::ordered_json params;
    for (std::size_t i = 0; i < pX.size(); ++i) params[ConfigShape::Params()[i].Name] = pX[i];
    nlohmann::ordered_json record;
    record["score"] = pScore;
    record["start"] = params;
    return record;
}

}  // namespace

int Tuner::Run(std::ostream& pOut) {
    std::string error;
    const std::optional<std::string> text = eng::InputFile::Read(mOptions.TuneFile, error);
    const std::optional<TuneTargets> targets = text ? TuneTargets::Parse(*text, error) : std::nullopt;
    if (!targets) {
        std::cerr << "gridlegion: " << eng::PrintableText(mOptions.TuneFile, 512) << ": " << error << "\n";
        return 2;
    }
    const fs::path assets = mOptions.AssetsDir;
    const std::optional<std::string> baseText = eng::InputFile::Read((assets / "GameConfig.json").string(), error);
    nlohmann::ordered_json base =
        baseText ? nlohmann::ordered_json::parse(*baseText, nullptr, false) : nlohmann::ordered_json();
    if (!baseText || base.is_discarded() || !base.is_object()) {
        std::cerr << "gridlegion: " << (assets / "GameConfig.json").string() << ": "
                  << (baseText ? "not a JSON object" : error) << "\n";
        return 2;
    }
    const fs::path folder = mOptions.TuneOut;
    std::error_code failed;
    fs::create_directories(folder / "candidate", failed);
    for (const char* name : COMPANIONS) {
        // Checked before the copy, because a copy that succeeds clears the error code and would
        // hide an earlier failure.
        if (failed) break;
        fs::copy_file(assets / name, folder / "candidate" / name, fs::copy_options::overwrite_existing, failed);
    }
    if (failed) {
        std::cerr << "gridlegion: tune: cannot prepare " << eng::PrintableText(folder.string(), 512) << ": "
                  << failed.message() << "\n";
        return 1;
    }

    // base is moved from here, so the final configuration is built from search.Base() instead.
    Search search(mOptions, *targets, std::move(base), folder, pOut);
    std::vector<double> free = search.FreeStart();
    if (free.empty()) {
        search.Evaluate(free);
    } else {
        // Subplex: a derivative-free local method that copes with the steps a win-rate table
        // makes in the score, where a method that models the score as smooth would stall.
        nlopt::opt opt(nlopt::LN_SBPLX, static_cast<unsigned>(free.size()));
        opt.set_lower_bounds(std::vector<double>(free.size(), 0.0));
        opt.set_upper_bounds(std::vector<double>(free.size(), 1.0));
        // Steps and bounds are shares of each parameter's range: with bounds 1 and 5, the first
        // step of 0.15 is 0.6.
        opt.set_initial_step(std::vector<double>(free.size(), 0.15));
        opt.set_maxeval(targets->Evaluations);
        // At 0 every target holds and no point can do better, so the search ends there with
        // evaluations to spare.
        opt.set_stopval(0.0);
        // The lambda captures nothing because NLopt takes a plain function pointer; the search
        // travels through the data pointer. LN_SBPLX needs no gradient, so that argument is
        // ignored.
        opt.set_min_objective(
            [](const std::vector<double>& pX, std::vector<double>&, void* pData) {
                return static_cast<Search*>(pData)->Evaluate(pX);
            },
            &search);
        double score = 0.0;
        try {
            opt.optimize(free, score);
        } catch (const std::exception&) {
            // A forced stop (a sweep that failed) or the search giving up: the best so far stands.
        }
    }
    // After a failed sweep no results are written, even if earlier candidates had scores; without
    // a finite score there is no best point to write.
    if (search.Failed() || !std::isfinite(search.Best().Score)) return 1;

    const Verdict& best = search.Best();
    const BalanceTable table(best.Runs);
    // The candidate folder holds the last point tried, which need not be the best, so the
    // configuration is made again from the best point.
    const nlohmann::ordered_json config = ConfigShape::Make(search.Base(), search.BestPoint());
    if (!WriteText(folder / "GameConfig.json", ConfigShape::Dump(config)) ||
        !WriteText(folder / "shape.json", ShapeRecord(search.BestPoint(), best.Score).dump(2) + "\n") ||
        !BalanceHtml::Write(table, (folder / "balance.html").string(), error)) {
        std::cerr << "gridlegion: tune: cannot write the results into " << eng::PrintableText(folder.string(), 512)
                  << "\n";
        return 1;
    }
    fs::remove_all(folder / "candidate", failed);
    table.Print(pOut);
    if (targets->RushLevel > 0)
        pOut << "fighting at once on level " << targets->RushLevel << ": " << best.RushWins << " wins in "
             << targets->RushSeeds << "\n";
    for (const std::string& miss : targets->Misses(table, best.RushWins)) pOut << "missed: " << miss << "\n";
    return 0;
}
