#pragma once
#include <string>

namespace platform {

// Stand-in for the attribution service: a client per key that is connected once and then sends
// named milestone events.
class AttributionService {
public:
    static AttributionService& GetInstance(const std::string& pKey);
    void Connect();
    bool IsConnected() const { return mConnected; }
    void SendEvent(const std::string& pName);
    static void Reset();

private:
    bool mConnected = false;
};

}  // namespace platform
