/*
 * Edits a UTF-8 string character by character, so a multi-byte character is added, counted or
 * erased whole. After each accepted change the text is shown first and the value listeners run
 * next.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/Text.h"

namespace eng {
namespace {

// Bytes of the last UTF-8 character of pText.
size_t LastCharacterBytes(const std::string& pText) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for a text ending in C3 A9
    // it returns 2. The text must not be empty.
    size_t n = 1;
    while (n < pText.size() && (static_cast<unsigned char>(pText[pText.size() - n]) & 0xC0) == 0x80) ++n;
    return n;
}

size_t CharacterCount(const std::string& pText) {
    size_t n = 0;
    for (char c : pText)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void InputField::SetText(std::string pText) {
    if (pText == mText) return;
    mText = std::move(pText);
    ShowText();
    mOnValueChanged.Invoke(mText);
}

void InputField::TypeText(const std::string& pText) {
    if (!IsActiveAndEnabled()) return;
    for (size_t i = 0; i < pText.size();) {
        // One UTF-8 character at a time.
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(pText[i]);
        // The lead byte gives the length; substr shortens a character cut off at the end.
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        const std::string ch = pText.substr(i, len);
        i += len;
        if (ch == "\b") {
            if (mText.empty()) continue;
            mText.erase(mText.size() - LastCharacterBytes(mText));
        } else {
            // Drops control characters, line breaks included.
            if (static_cast<unsigned char>(ch[0]) < 0x20) continue;
            if (mCharacterLimit > 0 && CharacterCount(mText) >= static_cast<size_t>(mCharacterLimit)) continue;
            if (mContentType == InputContentType::IntegerNumber) {
                const bool digit = ch.size() == 1 && std::isdigit(static_cast<unsigned char>(ch[0]));
                // A minus sign fits only as the first character.
                const bool sign = ch == "-" && mText.empty();
                if (!digit && !sign) continue;
            }
            mText += ch;
        }
        ShowText();
        mOnValueChanged.Invoke(mText);
    }
    // Runs once per call, even if no character was accepted.
    mOnEndEdit.Invoke(mText);
}

void InputField::ShowText() {
    if (Text* t = mTextComponent.Get()) t->SetText(mText);
}

}  // namespace eng
