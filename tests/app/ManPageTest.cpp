#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "support/EngineTest.h"

namespace {

class ManPageTest : public testsupport::EngineTest {};

// An option added to the program and not to its manual would be unknown to anyone who reads it.
TEST_F(ManPageTest, EveryOptionOfTheHelpIsInTheManualPage) {
    const RunResult help = RunCommand(std::string(GL_APP_BINARY) + " --help", TempDir());
    ASSERT_EQ(help.Code, 0) << help.Errors;
    std::set<std::string> options;
    const std::regex option("(^|[ ,])(--?[a-z][a-z-]*)");
    for (const std::string& line : help.Lines)
        for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
            options.insert((*it)[2]);
    ASSERT_GT(options.size(), 5u) << "the help lists no options";

    std::ifstream in(std::string(GL_SOURCE_DIR) + "/desktop/gridlegion.6");
    std::ostringstream page;
    page << in.rdbuf();
    // The page escapes every hyphen of an option.
    const std::string text = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
    for (const std::string& o : options)
        EXPECT_TRUE(std::regex_search(text, std::regex("(^|[^a-z-])" + o + "($|[^a-z-])"))) << o;
}

}  // namespace
