/*
 * Keeps the live configuration values in a static map that Get fills on first use and
 * LoadFromDirectory replaces as a whole. Both sources of values, the cached file and a fetched
 * text, pass through the same Validate. The map has no lock, so everything but Validate belongs on
 * one thread.
 */
#include "platform/RemoteConfigSource.h"

#include <optional>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/device/Device.h"

namespace platform {

namespace {

bool sLoaded = false;
std::string sDirectory;  // the data folder the values were read from
std::map<std::string, std::string> sValues;

}  // namespace

std::string RemoteConfigSource::Get(const std::string& pKey) {
    // A changed data folder also forces a reload, so values from the old folder are not served for
    // the new one.
    if (!sLoaded || sDirectory != eng::Device::DataDirectory()) LoadFromDirectory(eng::Device::DataDirectory());
    auto it = sValues.find(pKey);
    return it == sValues.end() ? std::string() : it->second;
}

bool RemoteConfigSource::Validate(const nlohmann::json& pDoc, std::map<std::string, std::string>& pOut,
                                  std::string& pError) {
    if (!pDoc.is_object()) {
        pError = "is not a JSON object";
        return false;
    }
    // Collected in a local map so that a bad entry halfway through leaves pOut as it was.
    std::map<std::string, std::string> values;
    for (auto it = pDoc.begin(); it != pDoc.end(); ++it) {
        if (!it.value().is_string()) {
            pError = "the value of \"" + eng::PrintableText(it.key()) + "\" is not a string";
            return false;
        }
        values[it.key()] = it.value().get<std::string>();
    }
    pOut = std::move(values);
    return true;
}

bool RemoteConfigSource::Validate(std::string_view pText, std::map<std::string, std::string>& pOut,
                                  std::string& pError) {
    std::optional<nlohmann::json> doc = eng::JsonFile::Parse(pText, pError);
    // A failed parse stops here with the parser's pError; otherwise the JSON overload checks the
    // shape.
    return doc && Validate(*doc, pOut, pError);
}

void RemoteConfigSource::LoadFromDirectory(const std::string& pDirectory) {
    // Set before the file is read, so a missing or broken file is not tried again at every Get.
    sLoaded = true;
    sDirectory = pDirectory;
    // Old values go first, so they do not survive a failed load.
    sValues.clear();
    if (pDirectory.empty()) return;
    const std::string path = pDirectory + "/" + FILE_NAME;
    if (!eng::JsonFile::Exists(path)) return;
    std::string error;
    std::optional<nlohmann::json> doc = eng::JsonFile::Read(path, error);
    std::map<std::string, std::string> values;
    if (!doc || !Validate(*doc, values, error)) {
        eng::Log::Warning("[RemoteConfig] " + eng::PrintableText(path, 512) + ": " + error +
                          "; no remote values are used");
        return;
    }
    sValues = std::move(values);
}

void RemoteConfigSource::Reset() {
    sLoaded = false;
    sValues.clear();
}

// Does not load anything itself: the map is empty until a Get or LoadFromDirectory has filled it.
const std::map<std::string, std::string>& RemoteConfigSource::Values() { return sValues; }

}  // namespace platform
