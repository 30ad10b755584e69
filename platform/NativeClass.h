#pragma once
#include <string>

namespace platform {

class NativePlugin;

// A native class reached by its full name, the way a phone's bridge to platform code hands out
// classes. The only class on this desktop is the application's plug-in (NativePlugin); any other
// name is a class the platform does not have.
class NativeClass {
public:
    explicit NativeClass(std::string pName) : mName(std::move(pName)) {}

    const std::string& Name() const { return mName; }
    bool Exists() const;

    // The object returned by the class's static "GetInstance", or null (with a warning) when the
    // class does not exist or has no such method.
    NativePlugin* CallStaticObject(const std::string& pMethod) const;

private:
    std::string mName;
};

}  // namespace platform
