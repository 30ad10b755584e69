/*
 * Translates key names into actions through a single table of lower-case names. The constructor
 * fills it from the defaults, and Load then changes it for the actions the player's file names. A
 * key has one action at a time, while an action may have several keys. Load collects the good
 * entries before it touches the table, so an unreadable file leaves the bindings as they were.
 */
#include "KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"

namespace {

struct Default {
    InputAction Action;
    const char* Name;
    std::vector<std::string> Keys;
};

// Built on first use, so a KeyBindings constructed during static initialization finds it ready.
// New actions need a row here to be bound, named and accepted from the file.
const std::vector<Default>& Defaults() {
    static const std::vector<Default> sDefaults = {
        {InputAction::Up, "up", {"Up", "W"}},
        {InputAction::Down, "down", {"Down", "S"}},
        {InputAction::Left, "left", {"Left", "A"}},
        {InputAction::Right, "right", {"Right", "D"}},
        {InputAction::Press, "press", {"Return", "Keypad Enter"}},
        {InputAction::Back, "back", {"Escape"}},
        {InputAction::Fight, "fight", {"Space"}},
        {InputAction::Next, "next", {"Tab"}},
        {InputAction::Previous, "previous", {"Shift+Tab"}},
        {InputAction::Pause, "pause", {"P"}},
    };
    return sDefaults;
}

std::string Lower(std::string pText) {
    // Characters pass as unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(pText.begin(), pText.end(), pText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pText;
}

}  // namespace

KeyBindings::KeyBindings() {
    for (const Default& d : Defaults()) Bind(d.Action, d.Keys);
}

void KeyBindings::Bind(InputAction pAction, const std::vector<std::string>& pKeys) {
    // Assignment overwrites, so the last action bound to a key owns it.
    for (const std::string& key : pKeys) mByKey[Lower(key)] = pAction;
}

void KeyBindings::Load(const std::string& pFile) {
    if (!eng::JsonFile::Exists(pFile)) return;
    const std::string where = eng::PrintableText(pFile, 512) + ": ";
    std::string error;
    const std::optional<nlohmann::json> doc = eng::JsonFile::Read(pFile, error);
    if (!doc || !doc->is_object()) {
        eng::Log::Warning(where + (doc ? "expected an object of actions" : error) + "; the default keys stay");
        return;
    }
    std::vector<std::pair<InputAction, std::vector<std::string>>> changes;
    for (const auto& item : doc->items()) {
        const std::string& field = item.key();
        const nlohmann::json& value = item.value();
        const auto d = std::find_if(Defaults().begin(), Defaults().end(),
                                    [&](const Default& x) { return field == x.Name; });
        const std::string at = where + "field \"" + eng::PrintableText(field, 64) + "\": ";
        if (d == Defaults().end()) {
            eng::Log::Warning(at + "not an action (up, down, left, right, press, back, fight, next, previous, pause)");
            continue;
        }
        std::vector<std::string> keys;
        bool good = value.is_array() && !value.empty();
        // The order of the tests matters: get would throw on a value that is not a string. One bad
        // name rejects the action's whole list, and its earlier keys stay.
        for (const nlohmann::json& k : value) good = good && k.is_string() && !k.get<std::string>().empty();
        if (!good) {
            eng::Log::Warning(at + "expected a list of key names, got " + eng::JsonFile::Preview(value));
            continue;
        }
        for (const nlohmann::json& k : value) keys.push_back(k.get<std::string>());
        changes.emplace_back(d->Action, std::move(keys));
    }
    // The changed actions lose their own keys first, then take the new ones over any default.
    for (const auto& change : changes)
        std::erase_if(mByKey, [&](const auto& entry) { return entry.second == change.first; });
    // If two changed actions claim one key, the later one wins. The JSON object iterates by sorted
    // name, not file order, so "press" takes a key from "fight".
    for (const auto& change : changes) Bind(change.first, change.second);
}

InputAction KeyBindings::ActionOf(const std::string& pKeyName, bool pShift) const {
    const std::string key = Lower(pKeyName);
    // The Shift binding is tried first, then the plain key: Shift+Tab gives Previous by default,
    // while Shift+W, which has no binding of its own, still gives Up.
    if (pShift) {
        const auto it = mByKey.find("shift+" + key);
        if (it != mByKey.end()) return it->second;
    }
    const auto it = mByKey.find(key);
    return it == mByKey.end() ? InputAction::None : it->second;
}

const char* KeyBindings::ActionName(InputAction pAction) {
    for (const Default& d : Defaults())
        if (d.Action == pAction) return d.Name;
    // None has no row in the table, so it gets empty text and not null.
    return "";
}

// Names come back in lower case and in the map's sorted order: Press gives "keypad enter",
// "return" by default.
std::vector<std::string> KeyBindings::KeysOf(InputAction pAction) const {
    std::vector<std::string> out;
    for (const auto& [key, action] : mByKey)
        if (action == pAction) out.push_back(key);
    return out;
}
