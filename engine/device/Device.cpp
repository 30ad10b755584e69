#include "engine/device/Device.h"

namespace eng {
namespace {

struct DeviceState {
    std::string BuildId = "dev";
    std::string DataDir = ".";
    bool Headless = true;
};

DeviceState& State() {
    static DeviceState sState;
    return sState;
}

}  // namespace

const std::string& Device::BuildId() { return State().BuildId; }
void Device::SetBuildId(std::string pBuildId) { State().BuildId = std::move(pBuildId); }
const std::string& Device::DataDirectory() { return State().DataDir; }
void Device::SetDataDirectory(std::string pDirectory) { State().DataDir = std::move(pDirectory); }
bool Device::IsHeadless() { return State().Headless; }
void Device::SetHeadless(bool pHeadless) { State().Headless = pHeadless; }

}  // namespace eng
