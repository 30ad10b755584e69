#include "game/publisher/params/QVTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "platform/RemoteConfigSource.h"

namespace game {

void QVTools::Awake() {
    // Only a root object can persist; a placed QVTools under a parent stays with its scene.
    if (!GetTransform().GetParent()) eng::Runtime::DontDestroyOnLoad(GetGameObject());
}

std::string QVTools::ConfigValueForKey(const std::string& key) { return platform::RemoteConfigSource::Get(key); }

std::string QVTools::configValueForKeyAndroid(const std::string& /*key*/) { return ""; }

void QVTools::InitSdk(const std::string& /*appKey*/, const std::string& /*channel*/) {}

void QVTools::SetDefaults(const std::unordered_map<std::string, std::string>& /*defaults*/) {}

void QVTools::SetDefaultWithFileName(const std::string& /*fileName*/) {}

void QVTools::remoteConfigActivatedHandle() {
    if (onRemoteConfigHandler) onRemoteConfigHandler();
}

void QVTools::RegisterAPNS() {}

void QVTools::RegisterNotification(const std::string& /*name*/, const std::string& /*text*/,
                                   const std::string& /*fireDate*/) {}

void QVTools::RemoveNotification(const std::string& /*notiName*/) {}

void QVTools::RemoveAllNotification() {}

void QVTools::ShowReview() {}

}  // namespace game
