/*
 * Answers lookups of live values by key and passes on the news that fresh ones are active. A
 * lookup takes the text from platform::RemoteConfigSource and checks its size, so callers get at
 * most 256 bytes or an empty text. The record of refused values belongs to the component, while
 * the activation handler is static and needs no instance.
 */
#include "game/publisher/params/QVTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Runtime.h"
#include "platform/RemoteConfigSource.h"

namespace game {

void QVTools::Awake() {
    // Only a root object can persist; a placed QVTools under a parent stays with its scene.
    if (!GetTransform().GetParent()) eng::Runtime::DontDestroyOnLoad(GetGameObject());
}

std::string QVTools::ConfigValueForKey(const std::string& key) {
    std::string value = platform::RemoteConfigSource::Get(key);
    if (value.size() <= MAX_LIVE_VALUE_BYTES) return value;
    const std::size_t hash = std::hash<std::string>{}(value);
    // Only the last refused hash is kept per key: a 300-byte value read three times warns once, a
    // different long one warns again, and so does a return to the first.
    const auto [it, fresh] = m_refusedValues.try_emplace(key, hash);
    if (fresh || it->second != hash) {
        it->second = hash;
        eng::Log::Warning("[QVTools] the live value of " + eng::PrintableText(key, 64) + " is " +
                          std::to_string(value.size()) + " bytes, more than " + std::to_string(MAX_LIVE_VALUE_BYTES) +
                          ": it is not used");
    }
    return "";
}

std::string QVTools::configValueForKeyAndroid(const std::string& /*key*/) { return ""; }

void QVTools::InitSdk(const std::string& /*appKey*/, const std::string& /*channel*/) {}

void QVTools::SetDefaults(const std::unordered_map<std::string, std::string>& /*defaults*/) {}

void QVTools::SetDefaultWithFileName(const std::string& /*fileName*/) {}

void QVTools::remoteConfigActivatedHandle() {
    // Without a handler an activation does nothing.
    if (onRemoteConfigHandler) onRemoteConfigHandler();
}

void QVTools::RegisterAPNS() {}

void QVTools::RegisterNotification(const std::string& /*name*/, const std::string& /*text*/,
                                   const std::string& /*fireDate*/) {}

void QVTools::RemoveNotification(const std::string& /*notiName*/) {}

void QVTools::RemoveAllNotification() {}

void QVTools::ShowReview() {}

}  // namespace game
