#pragma once
#include <string>

namespace platform {

// A component that takes one-string messages by method name (the iOS native layer's way in).
class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    // False when the receiver has no method of that name.
    virtual bool ReceiveNativeMessage(const std::string& pMethod, const std::string& pArgument) = 0;
};

// Stand-in for the iOS native ad layer's way back into the game: delivers a message by method
// name to the scene object of the given name.
class NativeMessageLayer {
public:
    // False (with a warning) when no live object of that name takes the message.
    static bool Deliver(const std::string& pObjectName, const std::string& pMethod, const std::string& pArgument);
};

}  // namespace platform
