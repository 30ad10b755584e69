/*
 * Supplies the install id, session id and sequence number that mark a record. The install id and
 * the counter live in statics that are filled from the preference store on first use, so Reset
 * only empties them and the next call reads the store again. Numbers come from a reserved block
 * whose upper end is saved before the first of them is handed out. Nothing here locks, so callers
 * must take turns.
 */
#include "platform/AnalyticsIdentity.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <random>

#include "engine/core/Preferences.h"

namespace platform {

namespace {

std::string sInstallId;
std::int64_t sNextSeq = 0;   // 0: not read from the store yet
std::int64_t sReserved = 0;  // numbers up to this one are ours to hand out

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

// Text that is not wholly a positive number counts as 0: "12x" leaves the end pointer short of the
// text's end.
std::int64_t StoredReserve() {
    const std::string text = eng::Preferences::GetString(AnalyticsIdentity::SEQ_RESERVED_KEY, "0");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

void Reserve(std::int64_t pUpTo) {
    sReserved = pUpTo;
    eng::Preferences::SetString(AnalyticsIdentity::SEQ_RESERVED_KEY, std::to_string(pUpTo));
    eng::Preferences::Save();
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
    if (sNextSeq == 0) {
        const std::int64_t stored = StoredReserve();
        sNextSeq = stored + 1;
        // With 3000 stored, this saves 4000 and returns 3001; once 4000 is handed out, the next
        // call saves 5000 before returning 4001.
        Reserve(stored + SEQ_BLOCK);
    } else if (sNextSeq > sReserved) {
        Reserve(sReserved + SEQ_BLOCK);
    }
    return sNextSeq++;
}

void AnalyticsIdentity::Reset() {
    sInstallId.clear();
    sNextSeq = 0;
    sReserved = 0;
}

}  // namespace platform
