#pragma once
#include <map>
#include <string>
#include <vector>

#include "InputAction.h"

// Which key does what. Keys are named as the window system names them ("Up", "W", "Return",
// "Space", "Keypad Enter"), any case, with "Shift+" in front for a key held with Shift. The
// player's file (keys.json in the data folder) names the keys of any action it wants to change:
//   {"up": ["Up", "W"], "fight": ["Space", "F"], "press": ["Return"], "back": ["Escape"]}
// Its actions are up, down, left, right, press, back, fight, next, previous and pause; the keys it
// gives an action replace that action's own, and win over another action's default.
class KeyBindings {
public:
    static constexpr const char* FILE_NAME = "keys.json";

    KeyBindings();

    // Reads the player's file; a missing file keeps the defaults. A bad entry is left out with a
    // warning naming the file, the field and the problem; the rest still counts.
    void Load(const std::string& pFile);

    // The action of a key pressed (pShift: with Shift held).
    InputAction ActionOf(const std::string& pKeyName, bool pShift) const;

    static const char* ActionName(InputAction pAction);
    // The keys of an action now, as the file would name them.
    std::vector<std::string> KeysOf(InputAction pAction) const;

private:
    void Bind(InputAction pAction, const std::vector<std::string>& pKeys);

    std::map<std::string, InputAction> mByKey;  // lower-case names
};
