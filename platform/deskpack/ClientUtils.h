// Small helpers of the framework for cards: the required-field check and
// buttons inside edits.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Controls.h"

#include <functional>
#include <string>

namespace nucpack {
class TNField;
}
namespace vcl {
class TBasicAction;
}

namespace deskpack {

// The message of the required-field error; %s is the field's caption.
inline constexpr const char* SRequiredFieldEmpty = "Не заполнено обязательное поле \"%s\"";

// A control that knows better than its text whether it holds a value
// (reference edits: the key, not the text shown).
class IRequiredValue {
public:
    virtual bool IsValueEmpty() const = 0;

protected:
    ~IRequiredValue() = default;
};

// A data-aware control that edits one field of a data set: RequireField on
// the field finds it on the field's form and moves the focus to it.
class IFieldControl {
public:
    virtual nucpack::TNField* EditedField() const = 0;

protected:
    ~IFieldControl() = default;
};

// Finds the control that edits a field (data-aware edits of other packages
// that do not implement IFieldControl register theirs); nullptr when it is
// not one of its kind.
using TFieldControlLocator = std::function<vcl::TWinControl*(nucpack::TNField* field)>;
void RegisterFieldControlLocator(TFieldControlLocator locator);

// The caption naming a field or a control in messages: a field's
// DisplayLabel; for a control, the caption of the label whose FocusControl
// it is (without the accelerator "&" and the closing ":"), else its name.
std::string FieldCaption(const nucpack::TNField* field);
std::string ControlCaption(const vcl::TControl* control);

// Whether the field or the control holds no value: Null or blank text; a
// date edit with date 0; a control implementing IRequiredValue answers
// itself.
bool IsFieldEmpty(const nucpack::TNField* field);
bool IsControlEmpty(const vcl::TControl* control);

// Raises nucpack::ENError(SRequiredFieldEmpty naming the caption, code -1)
// when the value is empty. With focus set, the control (for a field: the
// control on its form that edits it, when one is found) gets the focus first
// when it can take it. Given a caption, the message names it (and the focus
// moves unless told otherwise); a caption given as a literal must not turn
// into the focus flag, hence its own overload.
void RequireField(nucpack::TNField* field, bool focus);
void RequireField(vcl::TControl* control, bool focus);
void RequireField(vcl::TControl* control, const std::string& caption, bool focus = true);
inline void RequireField(vcl::TControl* control, const char* caption, bool focus = true)
{
    RequireField(control, std::string(caption ? caption : ""), focus);
}

// Glyphs of the buttons inside edits.
enum class TEditButtonKind { ebkEllipsis, ebkClear, ebkDocuments, ebkDropDown, ebkCustom };

// The name the button gets ("<edit name>_btn", then "_btn2", ...); the glyph
// text is the kind's name ("Ellipsis", "Clear", ...).
const char* EditButtonGlyphName(TEditButtonKind kind);

// Puts a small button at the right edge of the edit (owned by the edit, its
// child control) whose click runs the handler; gives the button.
vcl::TSpeedButton* AddButtonToEdit(vcl::TWinControl* edit, vcl::TNotifyEvent handler,
                                   TEditButtonKind kind = TEditButtonKind::ebkEllipsis);
// The same with a glyph kind and no handler yet (set the button's OnClick
// or action); with an action the button follows its Enabled, Visible and
// Hint and runs it on click.
vcl::TSpeedButton* AddButtonToEditExt(vcl::TWinControl* edit, TEditButtonKind kind, vcl::TBasicAction* action = nullptr,
                                      const std::string& hint = {});
// The buttons put into the edit, in the order they were added.
std::vector<vcl::TSpeedButton*> EditButtons(const vcl::TWinControl* edit);
// After the edit was renamed from oldName: its buttons that still carry a
// name given from the old one ("<old>_btn", "<old>_btn2", ...; "Edit_btn"
// for an edit that had no name) take the same names from the new one, so
// that two edits of one window never share a button name. Buttons named
// otherwise keep their names.
void RenameEditButtons(vcl::TWinControl* edit, const std::string& oldName);

} // namespace deskpack
