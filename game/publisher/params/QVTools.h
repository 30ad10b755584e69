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

    // Live values are short numbers. Each read of one is reported and stored again, so a long one
    // would grow the event log and the store by its size at every read: past this many bytes a
    // value is answered as none, with one warning naming its key.
    static constexpr std::size_t MAX_LIVE_VALUE_BYTES = 256;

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

private:
    // Per key, the refused value last warned about (by its hash): a warning once, not at each read.
    std::unordered_map<std::string, std::size_t> m_refusedValues;
};

}  // namespace game
