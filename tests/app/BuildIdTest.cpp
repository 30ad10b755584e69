#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

int Sh(const std::string& pCommand) {
    const int status = std::system(pCommand.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Write(const fs::path& pFile, const std::string& pText) {
    fs::create_directories(pFile.parent_path());
    std::ofstream(pFile) << pText;
}

// What git takes from the environment to find a repository (`git rev-parse --local-env-vars`).
constexpr const char* GIT_LOCATION_VARIABLES[] = {
    "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_CONFIG", "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",
    "GIT_OBJECT_DIRECTORY", "GIT_DIR", "GIT_WORK_TREE", "GIT_IMPLICIT_WORK_TREE", "GIT_GRAFT_FILE",
    "GIT_INDEX_FILE", "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE", "GIT_PREFIX",
    "GIT_INTERNAL_SUPER_PREFIX", "GIT_SHALLOW_FILE", "GIT_COMMON_DIR"};

// Every path here lives under the build tree's test folder: plain words, no shell characters.
class BuildIdTest : public testsupport::EngineTest {
protected:
    std::string mDir;

    void SetUp() override {
        EngineTest::SetUp();
        mDir = TempDir();
        // Tests run from inside git (a hook, rebase --exec) inherit the checkout's repository; the
        // commits made here would land in it, and the script would read it instead of the trees.
        for (const char* name : GIT_LOCATION_VARIABLES) unsetenv(name);
    }

    // What the build-time script makes of the tree at pTree (version 1.2.3).
    std::string IdOf(const fs::path& pTree) const {
        const std::string out = mDir + "/BuildIdentifier.cpp";
        const std::string script = std::string(GL_SOURCE_ASSETS) + "/../cmake/BuildId.cmake";
        const int rc = Sh("cmake -DSOURCE_DIR=" + pTree.string() + " -DVERSION=1.2.3 -DOUTPUT=" + out + " -P " + script);
        if (rc != 0) return "cmake failed: " + std::to_string(rc);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        const std::string s = text.str();
        return std::regex_search(s, m, std::regex("return \"([^\"]*)\";")) ? m[1].str() : "no identifier in " + s;
    }

    int Git(const fs::path& pRepo, const std::string& pArgs) const {
        return Sh("git -C " + pRepo.string() + " -c user.name=t -c user.email=t@example.com " + pArgs + " >/dev/null 2>&1");
    }
};

TEST_F(BuildIdTest, EachCommitAndEachChangedTreeGetsItsOwnIdentifier) {
    const fs::path repo = mDir + "/repo";
    Write(repo / "CMakeLists.txt", "project(x)\n");
    Write(repo / "app/main.cpp", "int main() {}\n");
    ASSERT_EQ(Git(repo, "init -q"), 0);
    ASSERT_EQ(Git(repo, "add -A"), 0);
    ASSERT_EQ(Git(repo, "commit -qm one"), 0);
    const std::regex committed(R"(1\.2\.3\+[0-9a-f]{12})");

    const std::string first = IdOf(repo);
    EXPECT_TRUE(std::regex_match(first, committed)) << first;
    EXPECT_EQ(IdOf(repo), first) << "the same tree, the same identifier";

    Write(repo / "app/main.cpp", "int main() { return 0; }\n");
    const std::string changed = IdOf(repo);
    EXPECT_EQ(changed.substr(0, first.size() + 7), first + ".dirty.") << changed;
    EXPECT_TRUE(std::regex_match(changed.substr(first.size()), std::regex(R"(\.dirty\.[0-9a-f]{12})"))) << changed;

    ASSERT_EQ(Git(repo, "commit -qam two"), 0);
    const std::string second = IdOf(repo);
    EXPECT_TRUE(std::regex_match(second, committed)) << second;
    EXPECT_NE(second, first);
}

// Uncommitted trees of one commit differ by what was changed: a second edit is a new build, the
// same edit again is the same build, and what a build folder or a file outside the sources holds
// changes nothing.
TEST_F(BuildIdTest, EachUncommittedTreeOfOneCommitGetsItsOwnIdentifier) {
    const fs::path repo = mDir + "/repo";
    Write(repo / "CMakeLists.txt", "project(x)\n");
    Write(repo / ".gitignore", "/build*/\n");
    Write(repo / "game/Rule.cpp", "int Rule() { return 1; }\n");
    ASSERT_EQ(Git(repo, "init -q"), 0);
    ASSERT_EQ(Git(repo, "add -A"), 0);
    ASSERT_EQ(Git(repo, "commit -qm one"), 0);

    Write(repo / "game/Rule.cpp", "int Rule() { return 2; }\n");
    const std::string two = IdOf(repo);
    Write(repo / "game/Rule.cpp", "int Rule() { return 3; }\n");
    const std::string three = IdOf(repo);
    EXPECT_NE(three, two) << "a second change is a new build";
    Write(repo / "game/Rule.cpp", "int Rule() { return 2; }\n");
    EXPECT_EQ(IdOf(repo), two) << "the same change, the same build";

    struct Case {
        const char* File;
        bool Counts;
    };
    const Case cases[] = {
        {"game/New.h", true},                       // an untracked source
        {"assets/GameConfig.json", true},           // an untracked data asset
        {"build/app/generated/Id.cpp", false},      // an ignored build folder
        {"game/CMakeFiles/obj.o", false},           // a build made inside the sources
        {"notes.txt", false},                       // outside the sources
    };
    for (const Case& c : cases) {
        const std::string before = IdOf(repo);
        Write(repo / c.File, "x\n");
        const std::string after = IdOf(repo);
        EXPECT_EQ(after != before, c.Counts) << c.File << ": " << before << " -> " << after;
        fs::remove(repo / c.File);
        EXPECT_EQ(IdOf(repo), two) << c.File;
    }
}

// A source tarball has no git of its own; unpacked inside some other checkout it must not take
// that checkout's commit either. Its identifier is a digest of its sources.
TEST_F(BuildIdTest, ATreeWithoutItsOwnGitIsIdentifiedByItsSources) {
    const fs::path outer = mDir + "/outer";
    const fs::path tree = outer / "gridlegion-1.2.3";
    Write(outer / "README", "another project\n");
    ASSERT_EQ(Git(outer, "init -q"), 0);
    ASSERT_EQ(Git(outer, "add -A"), 0);
    ASSERT_EQ(Git(outer, "commit -qm outer"), 0);
    Write(tree / "CMakeLists.txt", "project(x)\n");
    Write(tree / "game/Rule.h", "int Rule();\n");

    const std::string first = IdOf(tree);
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(1\.2\.3\+src\.[0-9a-f]{12})"))) << first;
    EXPECT_EQ(IdOf(tree), first);
    Write(tree / "game/Rule.h", "int Rule(int);\n");
    EXPECT_NE(IdOf(tree), first);
}

}  // namespace
