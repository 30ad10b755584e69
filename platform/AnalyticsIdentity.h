#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Who and when an analytics record comes from: an install id made once and kept in the preference
// store, a session id new for each launch, and a sequence number that never repeats for an install,
// so a collector can drop the duplicates an at-least-once delivery brings.
//
// The ids come from the machine's entropy source, not from the game's seeded generator: the game's
// draws and so a headless run stay exactly as they were.
class AnalyticsIdentity {
public:
    static constexpr const char* INSTALL_ID_KEY = "AnalyticsInstallId";
    // The highest sequence number handed out or reserved; numbers are reserved in blocks and the
    // store saved once per block, so a crash skips numbers but never reuses one.
    static constexpr const char* SEQ_RESERVED_KEY = "AnalyticsSeqReserved";
    static constexpr std::int64_t SEQ_BLOCK = 1000;

    static const std::string& InstallId();
    static const std::string& SessionId();
    // The next number of this install, from 1.
    static std::int64_t NextSeq();
    // Forgets the install's values held in memory (another data folder, tests); the session stays.
    static void Reset();

    // A random (version 4) UUID in its lower-case 8-4-4-4-12 text form.
    static std::string NewUuid();
};

}  // namespace platform
