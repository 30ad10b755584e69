#pragma once
#include <string>

namespace game {

// One tunable value: a built-in default, a stored copy of the last live value, and the live value
// the remote configuration offers (consulted on every read).
class ZelkoOnlineParam {
public:
    std::string Key;
    bool needUploadDirectly = false;
    std::string defaultValue;

    ZelkoOnlineParam(std::string _key, std::string _defaultValue, bool _uploadDirectly);

    // Consults the remote configuration first (adopting a live value), then returns the value.
    std::string DefaultValue();
    void SetDefaultValue(const std::string& pValue) { defaultValue = pValue; }
    void InitValue(const std::string& _newValue) { defaultValue = _newValue; }
    void UpdateValueByKey(const std::string& newValue);

    // The value read as a number; a value that is no number gives the built-in default, with a warning.
    int IntValue();
    float FloatValue();

    // A value as log lines quote it: printable and capped, whatever the service sent.
    static std::string Quoted(const std::string& pValue);

    const std::string& BuiltInDefault() const { return mBuiltInDefault; }
    // Back to the built-in default (a fresh process).
    void Restore() { defaultValue = mBuiltInDefault; }

private:
    std::string mBuiltInDefault;
};

}  // namespace game
