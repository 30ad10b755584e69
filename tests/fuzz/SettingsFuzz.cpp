// settings.json from any bytes, read from a real file as the game reads it.
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "platform/Settings.h"

namespace {

void Load(const fuzz::FuzzFolder& pFolder, std::string_view pBytes) {
    eng::Log::ClearCaptured();
    {
        std::ofstream out(pFolder.Path() + "/settings.json", std::ios::binary | std::ios::trunc);
        out.write(pBytes.data(), static_cast<std::streamsize>(pBytes.size()));
    }
    platform::Settings::Reload();
}

// pBytes with every text equal to pSecret changed to pToken; nothing when pBytes is not an object.
std::optional<std::string> Swapped(std::string_view pBytes, const std::string& pSecret, const std::string& pToken) {
    std::string error;
    std::optional<nlohmann::json> doc = eng::JsonFile::Parse(pBytes, error);
    if (!doc || !doc->is_object()) return std::nullopt;
    for (auto& item : doc->items())
        if (item.value().is_string() && item.value().get_ref<const std::string&>() == pSecret) item.value() = pToken;
    return doc->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize) {
    static fuzz::FuzzFolder folder("settings");
    static const bool quiet = (fuzz::QuietLog(), eng::Resources::SetAssetDirectory(folder.Path()), true);
    (void)quiet;
    const std::string_view bytes = fuzz::Bytes(pData, pSize);
    Load(folder, bytes);
    const platform::Settings& s = platform::Settings::Get();
    const double rates[] = {s.AdFillRate, s.AdDisplayFailureRate};
    for (double rate : rates)
        if (!(rate >= 0.0 && rate <= 1.0)) fuzz::Broken("a share read from the file is from 0 to 1", "");
    if (!(s.AdLatencySeconds >= 0.0 && s.AdWatchSeconds >= 0.0)) fuzz::Broken("a delay is never negative", "");
    for (const eng::LogLine& line : eng::Log::Captured()) fuzz::CheckLine(line.Text);
    // Secrets never reach a log line, not even when the file around them is broken. A secret can
    // stand in a line by chance, as part of the line's own words (a key "0.0 to 1.0; it is ignore"):
    // the file is then read again with that secret changed to a token it holds nowhere, and it is
    // the token that must not show.
    const std::string secrets[] = {s.MediationSdkKey, s.UMENG_APPKEY, s.GA_gameKey, s.GA_secretKey, s.TENJIN_KEY};
    const std::vector<eng::LogLine> lines = eng::Log::Captured();
    for (const std::string& secret : secrets) {
        if (secret.size() < 6) continue;
        const auto shown = std::find_if(lines.begin(), lines.end(), [&](const eng::LogLine& pLine) {
            return pLine.Text.find(secret) != std::string::npos;
        });
        if (shown == lines.end()) continue;
        std::string token = "token-0";
        for (int n = 1; bytes.find(token) != std::string_view::npos; ++n) token = "token-" + std::to_string(n);
        const std::optional<std::string> swapped = Swapped(bytes, secret, token);
        if (!swapped) fuzz::Broken("no secret is logged", shown->Text);
        Load(folder, *swapped);
        for (const eng::LogLine& line : eng::Log::Captured())
            if (line.Text.find(token) != std::string::npos) fuzz::Broken("no secret is logged", line.Text);
    }
    eng::Log::ClearCaptured();
    return 0;
}
