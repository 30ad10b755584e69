#include "platform/AnalyticsIdentity.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/PrintableText.h"

namespace platform {

namespace {

std::string sInstallId;
std::int64_t sNextSeq = 0;  // the next number to hand out; 0: not read from the store yet
std::int64_t sSaved = 0;    // numbers up to this one lie under a reserve the store has saved
int sCallsToRetry = 0;      // while the store fails: calls left before the reserve is asked again
std::int64_t sPending = 0;  // a reserve set while the store failed, not known to be saved yet
std::uint64_t sPendingCommits = 0;  // the store's commits when it was set

// A store that fails may fail slowly (a lock waits for its timeout): asked at every event it would
// hold the frames; every save of the game's own also carries the reserve meanwhile.
constexpr int RETRY_EVERY = 64;

// Checks the shape alone: 36 characters, dashes at 8, 13, 18 and 23, lower-case hex elsewhere.
// Upper-case text fails, and the version and variant digits are not looked at.
bool LooksLikeUuid(const std::string& pText) {
    if (pText.size() != 36) return false;
    for (size_t i = 0; i < pText.size(); ++i) {
        const char c = pText[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The saved reserve, or nothing when the saved text cannot be believed (a missing one is 0).
std::optional<std::int64_t> StoredReserve() {
    if (!eng::Preferences::HasKey(AnalyticsIdentity::SEQ_RESERVED_KEY)) return 0;
    const std::string text = eng::Preferences::GetString(AnalyticsIdentity::SEQ_RESERVED_KEY, "");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = ec == std::errc() && end == text.data() + text.size() && !text.empty();
    if (!number || value < 1 || value > AnalyticsIdentity::SEQ_LIMIT - AnalyticsIdentity::SEQ_BLOCK) return std::nullopt;
    return value;
}

// Numbers that repeat or run out would make a collector drop real events as duplicates: a new
// identity starts its own sequence at 1, and no number of the old one is ever reused.
void StartNewIdentity(const std::string& pWhy) {
    eng::Log::Warning("[AnalyticsIdentity] " + pWhy + "; a new install identity starts, its sequence at 1");
    sInstallId = AnalyticsIdentity::NewUuid();
    eng::Preferences::SetString(AnalyticsIdentity::INSTALL_ID_KEY, sInstallId);
    eng::Preferences::SetString(AnalyticsIdentity::SEQ_RESERVED_KEY, "0");
    sNextSeq = 1;
    sSaved = 0;
    sCallsToRetry = 0;
    sPending = 0;
}

void ReadSequence() {
    if (sNextSeq != 0) return;
    const std::optional<std::int64_t> stored = StoredReserve();
    if (!stored) {
        StartNewIdentity("the saved " + std::string(AnalyticsIdentity::SEQ_RESERVED_KEY) + " \"" +
                         eng::PrintableText(eng::Preferences::GetString(AnalyticsIdentity::SEQ_RESERVED_KEY, "")) +
                         "\" cannot be believed");
        return;
    }
    sNextSeq = *stored + 1;
    sSaved = *stored;
}

// Saves the next block ahead while half of the current one is left; true when the number
// sNextSeq may be handed out.
bool ReserveAhead() {
    // Saved meanwhile with a save of the game's own.
    if (sPending > sSaved && eng::Preferences::Commits() > sPendingCommits) sSaved = sPending;
    if (sSaved - sNextSeq < AnalyticsIdentity::SEQ_BLOCK / 2 && --sCallsToRetry <= 0) {
        const std::int64_t next = std::max(sSaved, sNextSeq - 1) + AnalyticsIdentity::SEQ_BLOCK;
        eng::Preferences::SetString(AnalyticsIdentity::SEQ_RESERVED_KEY, std::to_string(next));
        const bool saved = eng::Preferences::Save();
        if (saved) sSaved = next;
        sPending = saved ? 0 : next;
        sPendingCommits = eng::Preferences::Commits();
        sCallsToRetry = saved ? 0 : RETRY_EVERY;
    }
    return sNextSeq <= sSaved;
}

}  // namespace

std::string AnalyticsIdentity::NewUuid() {
    std::random_device entropy;
    std::array<unsigned char, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        const unsigned int r = entropy();
        for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

const std::string& AnalyticsIdentity::InstallId() {
    if (sInstallId.empty()) {
        sInstallId = eng::Preferences::GetString(INSTALL_ID_KEY, "");
        if (!LooksLikeUuid(sInstallId)) {
            sInstallId = NewUuid();
            eng::Preferences::SetString(INSTALL_ID_KEY, sInstallId);
            eng::Preferences::Save();
        }
    }
    return sInstallId;
}

const std::string& AnalyticsIdentity::SessionId() {
    static const std::string session = NewUuid();
    return session;
}

std::int64_t AnalyticsIdentity::NextSeq() {
    ReadSequence();
    if (sNextSeq > SEQ_LIMIT - SEQ_BLOCK) StartNewIdentity("the sequence reached " + std::to_string(sNextSeq));
    if (!ReserveAhead()) return 0;
    return sNextSeq++;
}

void AnalyticsIdentity::Reset() {
    sInstallId.clear();
    sNextSeq = 0;
    sSaved = 0;
    sCallsToRetry = 0;
    sPending = 0;
}

}  // namespace platform
