#include "HeadlessRunner.h"

#include <iostream>
#include <string>

#include "BalanceReport.h"
#include "RunSession.h"

int HeadlessRunner::Run() {
    if (mOptions.BalanceSeeds > 0) return BalanceReport(mOptions).Run(std::cout);

    RunSession session(mOptions);
    std::string error;
    if (!session.Prepare(error)) {
        std::cerr << "gridlegion: " << error << "\n";
        return 2;
    }
    session.Play([&session] { return session.Step(FRAME_SECONDS); });
    return session.ExitCode();
}
