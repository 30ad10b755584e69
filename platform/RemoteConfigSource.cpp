#include "platform/RemoteConfigSource.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace platform {

namespace {

bool sLoaded = false;
std::string sDirectory;  // the data folder the values were read from
std::map<std::string, std::string> sValues;

}  // namespace

std::string RemoteConfigSource::Get(const std::string& pKey) {
    if (!sLoaded || sDirectory != eng::Device::DataDirectory()) LoadFromDirectory(eng::Device::DataDirectory());
    auto it = sValues.find(pKey);
    return it == sValues.end() ? std::string() : it->second;
}

void RemoteConfigSource::LoadFromDirectory(const std::string& pDirectory) {
    sLoaded = true;
    sDirectory = pDirectory;
    sValues.clear();
    if (pDirectory.empty()) return;
    const std::filesystem::path path = std::filesystem::path(pDirectory) / "remote_config.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Warning("[RemoteConfig] " + path.string() + " is not a JSON object; no remote values are used");
        return;
    }
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            eng::Log::Warning("[RemoteConfig] " + path.string() + ": the value of \"" + it.key() +
                              "\" is not a string; no remote values are used");
            return;
        }
        values[it.key()] = it.value().get<std::string>();
    }
    sValues = std::move(values);
}

void RemoteConfigSource::Reset() {
    sLoaded = false;
    sValues.clear();
}

const std::map<std::string, std::string>& RemoteConfigSource::Values() { return sValues; }

}  // namespace platform
