#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/InputFile.h"
#include "support/EngineTest.h"

namespace {

class InputFileTest : public testsupport::EngineTest {};

// Only a regular file within the limit is read. A pipe would block the reader until someone
// writes to it, /dev/zero never ends: both stopped the game before (a script or an asset), one
// by hanging, the other by eating memory until the machine gave up.
TEST_F(InputFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/small", std::ios::binary) << std::string("tap\0wait 1\n", 11);
    std::ofstream(dir + "/large", std::ios::binary) << std::string(1025, 'x');
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir + "/loop", dir + "/loop");

    std::string error;
    const std::optional<std::string> small = eng::InputFile::Read(dir + "/small", error, 1024);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(*small, std::string("tap\0wait 1\n", 11)) << "read whole, zero bytes included";

    struct Case {
        std::string Path;
        const char* Problem;
    };
    const Case cases[] = {
        {dir + "/large", "is larger than"},
        {dir + "/pipe", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir, "is a folder, not a file"},
        {dir + "/missing", "cannot be read (No such file or directory)"},
        {dir + "/loop", "cannot be read (Too many levels of symbolic links)"},
        {dir + "/" + std::string(5000, 'n'), "cannot be read (File name too long)"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(eng::InputFile::Read(c.Path, error, 1024)) << c.Problem;
        EXPECT_NE(error.find(c.Problem), std::string::npos) << error;
    }
}

}  // namespace
