#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// The seam to the remote configuration: one live text per parameter key, empty for none.
class QVTools : public ZelkoSingletonComponent<QVTools> {
public:
    using remoteConfigActivated = std::function<void()>;

    // Raised when fresh live values become active.
    static inline remoteConfigActivated onRemoteConfigHandler;

    void Awake() override;

    std::string ConfigValueForKey(const std::string& key);
    std::string configValueForKeyAndroid(const std::string& key);
    void InitSdk(const std::string& appKey, const std::string& channel);
    void SetDefaults(const std::unordered_map<std::string, std::string>& defaults);
    void SetDefaultWithFileName(const std::string& fileName);
    static void remoteConfigActivatedHandle();

    void RegisterAPNS();
    void RegisterNotification(const std::string& name, const std::string& text, const std::string& fireDate);
    void RemoveNotification(const std::string& notiName);
    void RemoveAllNotification();
    void ShowReview();
};

}  // namespace game
