// Replays files through a fuzz target without the fuzzer: every file named, and every file in a
// folder named, once each. The ordinary test run uses it to keep every corpus and regression file
// passing on any compiler; a broken promise aborts and fails the test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize);

namespace {

bool Replay(const std::filesystem::path& pFile) {
    std::ifstream in(pFile, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int pArgc, char** pArgv) {
    std::set<std::filesystem::path> files;  // sorted: the same order on every run
    for (int i = 1; i < pArgc; ++i) {
        std::error_code ec;
        const std::filesystem::path arg = pArgv[i];
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file(ec)) files.insert(entry.path());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            files.insert(arg);
        } else {
            std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", pArgv[i]);
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "replay: no input files\n");
        return 2;
    }
    for (const auto& file : files) {
        if (!Replay(file)) {
            std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
            return 2;
        }
    }
    std::printf("replay: %zu inputs passed\n", files.size());
    return 0;
}
