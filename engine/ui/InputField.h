#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Text;

enum class InputContentType { Standard, IntegerNumber };

// A one-line text entry. Typed characters are appended one by one (a backspace '\b' removes the last
// character); characters that do not fit the content type or the limit are dropped. The shown text
// goes to mTextComponent when one is set.
class InputField : public Component {
public:
    InputContentType mContentType = InputContentType::Standard;
    int mCharacterLimit = 0;  // 0: none
    Ref<Text> mTextComponent;

    const std::string& GetText() const { return mText; }
    // Replaces the text (not filtered) and tells the value listeners.
    void SetText(std::string pText);

    // Types pText as the keyboard would, then ends the edit (end-edit listeners get the text).
    // Nothing happens when the field takes no input (switched off).
    void TypeText(const std::string& pText);

    UIEvent<const std::string&>& OnValueChanged() { return mOnValueChanged; }
    UIEvent<const std::string&>& OnEndEdit() { return mOnEndEdit; }

private:
    void ShowText();
    std::string mText;
    UIEvent<const std::string&> mOnValueChanged;
    UIEvent<const std::string&> mOnEndEdit;
};

}  // namespace eng
