#pragma once
#include "engine/core/Component.h"

namespace eng {
class Button;
}

namespace game {

// Base of every panel: a panel is open exactly when its own object is active.
class BasePanel : public eng::Component {
public:
    bool IsOpened() const;
    void Open();
    void Close();
    void Focus(bool pFocus);

    // Overrides call the base first.
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnFocus(bool /*pFocus*/) {}
    // The button the keyboard's focus starts on when the panel comes on top; none by default.
    virtual eng::Button* MainButton() const { return nullptr; }
};

}  // namespace game
