#pragma once
#include <string>

namespace testsupport {

// The game's configuration read from the source tree and its content registered (once a
// process), with saved data under pDataDir. A configuration that does not load is a fatal failure.
void PrepareGame(const std::string& pDataDir);

}  // namespace testsupport
