/*
 * Offers a message to the live receivers on the runtime's objects of the given name, one after
 * another, until one accepts it.
 */
#include "platform/NativeMessageLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace platform {

bool NativeMessageLayer::Deliver(const std::string& pObjectName, const std::string& pMethod,
                                 const std::string& pArgument) {
    for (eng::GameObject* object : eng::Runtime::Objects()) {
        if (object->GetName() != pObjectName) continue;
        for (const auto& component : object->Components()) {
            if (component->IsDestroyed()) continue;
            // Names need not be unique, so a refusal moves the search on to the next component or
            // object instead of ending it.
            if (auto* receiver = dynamic_cast<NativeMessageReceiver*>(component.get()))
                if (receiver->ReceiveNativeMessage(pMethod, pArgument)) return true;
        }
    }
    eng::Log::Warning("[NativeMessageLayer] nobody named " + pObjectName + " takes " + pMethod);
    return false;
}

}  // namespace platform
