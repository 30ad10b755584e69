#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "FuzzCheck.h"

namespace fuzz {

// A private folder for targets that must go through real files, made once per process and
// emptied between inputs so that one input never sees what another left behind.
class FuzzFolder {
public:
    explicit FuzzFolder(const char* pName) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gridlegion-fuzz-" + pName + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) Broken("a private folder can be made", pattern);
        mPath = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return mPath; }
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(mPath, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::string mPath;
};

}  // namespace fuzz
