#include "AppOptions.h"
#include "HeadlessRunner.h"
#include "Startup.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto code = ParseAppOptions(argc, argv, options)) return *code;
    if (!StartEngine(options)) return 2;
    // The window comes later; until then every run is headless.
    options.Headless = true;
    const int code = HeadlessRunner(options).Run();
    StopEngine();
    return code;
}
