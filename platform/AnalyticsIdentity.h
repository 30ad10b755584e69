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
    // Past 2^53 a number no longer reads back exactly from JSON, and no install counts that far: a
    // saved reserve beyond this (or below 1, or not a number) cannot be believed.
    static constexpr std::int64_t SEQ_LIMIT = std::int64_t(1) << 53;

    static const std::string& InstallId();
    static const std::string& SessionId();
    // The next number of this install, from 1; 0 when none can be handed out now. A number is
    // handed out only under a reserve the store has saved, so no later launch repeats it: the
    // next block is saved while half of the current one is left, and a store that cannot save
    // then is asked again every 64 calls (and by every save of the game's own). A saved reserve that cannot be believed starts a
    // new install identity, with a warning. Call it before InstallId(): it may change the identity.
    static std::int64_t NextSeq();
    // Forgets the install's values held in memory (another data folder, tests); the session stays.
    static void Reset();

    // A random (version 4) UUID in its lower-case 8-4-4-4-12 text form.
    static std::string NewUuid();
};

}  // namespace platform
