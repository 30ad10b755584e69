/*
 * Matches the class name and then the method name by exact string comparison, warning and
 * returning null at the first mismatch. A full match yields the NativePlugin singleton, which the
 * caller does not own.
 */
#include "platform/NativeClass.h"

#include "engine/core/Log.h"
#include "platform/NativePlugin.h"

namespace platform {

bool NativeClass::Exists() const { return mName == NativePlugin::CLASS_NAME; }

NativePlugin* NativeClass::CallStaticObject(const std::string& pMethod) const {
    if (!Exists()) {
        eng::Log::Warning("[NativeClass] no native class \"" + mName + "\"");
        return nullptr;
    }
    if (pMethod != "GetInstance") {
        eng::Log::Warning("[NativeClass] " + mName + " has no static method \"" + pMethod + "\"");
        return nullptr;
    }
    return &NativePlugin::GetInstance();
}

}  // namespace platform
