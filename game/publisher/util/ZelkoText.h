#pragma once
#include <string>

namespace game {

// How the publisher's log lines and event names write values: "True"/"False" for flags, the
// shortest text that reads back for numbers (15, 0.5, 12.25).
class ZelkoText {
public:
    static std::string Bool(bool pValue);
    static std::string Float(float pValue);
    static std::string Double(double pValue);
    // Whole-text parses in the invariant culture, surrounding blanks allowed; empty on anything else.
    static bool ParseInt(const std::string& pText, int& pOut);
    static bool ParseFloat(const std::string& pText, float& pOut);
};

}  // namespace game
