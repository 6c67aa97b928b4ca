// Masked edits.
//
// An edit mask has up to three fields separated by ';': the mask, whether
// Text keeps the literals ("0" no; anything else or absent: yes) and the
// blank character shown in unfilled positions (default '_').
// Mask characters: ! optional characters missing from Text are leading
// blanks (trailing otherwise); > upper case up to <; < lower case up to >;
// <> no case change; \ the next character is a literal; L letter; l
// optional letter; A letter or digit; a optional letter or digit; C any
// character; c optional any character; 0 digit; 9 optional digit; # optional
// digit or sign; : and / the time and date separators of the format
// settings; _ a blank literal; anything else is itself, literally.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

class EMaskError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

inline constexpr const char* SMaskEditErr = "Invalid input value. Use escape key to abandon changes";

// A parsed mask: one position per character of the edit text.
class TEditMaskLayout {
public:
    enum class TKind { Literal, Input };
    enum class TCase { None, Upper, Lower };
    struct TPosition {
        TKind Kind = TKind::Literal;
        char32_t Char = 0; // the literal, or the mask class (0 9 # L l A a C c)
        TCase Case = TCase::None;
        bool Required() const;
        bool Accepts(char32_t ch) const;
    };

    TEditMaskLayout() = default;
    explicit TEditMaskLayout(std::string_view editMask);

    bool Empty() const { return FPositions.empty(); }
    int Size() const { return static_cast<int>(FPositions.size()); }
    const TPosition& At(int index) const { return FPositions[static_cast<std::size_t>(index)]; }
    bool SaveLiterals() const { return FSaveLiterals; }
    char32_t Blank() const { return FBlank; }
    bool LeadingBlanks() const { return FLeadingBlanks; }
    int InputCount() const;

    // The edit text (every position, blanks shown) for a value: with or
    // without literals, as `valueHasLiterals` says (literals that do not
    // match are taken as left out).
    std::u32string EditTextFor(std::u32string_view value, bool valueHasLiterals) const;
    // Text from an edit text: with literals (unfilled positions as spaces)
    // or without (missing optional characters dropped at the end, or at the
    // start with '!', inner ones as spaces).
    std::u32string TextOf(std::u32string_view editText, bool withLiterals) const;
    // The first required position that is blank, or -1.
    int FirstMissing(std::u32string_view editText) const;
    // Positions: the input position at or after index (Size() if none), and
    // the one before index (-1 if none).
    int NextInput(int index) const;
    int PrevInput(int index) const;

private:
    std::vector<TPosition> FPositions;
    bool FSaveLiterals = true;
    char32_t FBlank = U'_';
    bool FLeadingBlanks = false;
};

// The text of a value laid out by the mask, as the edit would show it.
std::string FormatMaskText(std::string_view editMask, std::string_view value);

// The masked edit. Without a mask it is a plain edit. With one, EditText
// holds every position; Text follows the mask's literal field; the user's
// keys overwrite one position at a time and only where the mask accepts
// them; leaving the edit after a change runs ValidateEdit.
class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner = nullptr);

    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return !FLayout.Empty(); }
    const TEditMaskLayout& Layout() const { return FLayout; }

    std::string Text() const override;
    void SetText(const std::string& value) override;
    std::string EditText() const;
    void SetEditText(const std::string& value);
    // Raises EMaskError (and puts the caret there) when the edit was
    // modified and a required position is blank.
    void ValidateEdit();
    // The same check regardless of Modified: true when complete.
    bool IsComplete() const;

    void KeyPressDefault(TKeyChar key) override;
    void KeyDownDefault(std::uint16_t key, TShiftState shift) override;
    void DoExit() override;
    void SetSelText(const std::string& value) override;

    // Caret placement after the user's click into the edit: the first blank
    // position.
    int FirstBlank() const;

protected:
    bool UserInsert(const std::u32string& text) override;
    void UserBackspace() override;
    void UserDelete() override;

private:
    void StoreEdit(const std::u32string& edit, int caret);
    void ClearSelectionPositions(std::u32string& edit) const;
    // Backspace (backward) and Delete on a masked text: the selection's input
    // positions, else the input position before (after) the caret, go blank.
    void ClearInputKey(bool backward);

    std::string FEditMask;
    TEditMaskLayout FLayout;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};

} // namespace vcl
