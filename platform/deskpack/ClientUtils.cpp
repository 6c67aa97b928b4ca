/*
 * Checks that required fields and controls hold a value, and puts small buttons inside edits. A
 * failed check tries to focus the control and then raises an ENError naming its caption. For a
 * field the control comes from a shared list of locators, while a control's caption comes from a
 * label found by searching the component tree from its topmost owner. The button code keeps no
 * state of its own: the place and name of a new button are worked out from what the edit already
 * owns.
 */
#include "platform/deskpack/ClientUtils.h"

#include "platform/controls/QzDBCtrls.h"
#include "platform/controls/QzNumEdit.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <vector>

namespace deskpack {

namespace {

// Serves both as the width of a button and as the step between neighbours, so the buttons stand
// edge to edge.
constexpr int EditButtonWidth = 18;
// Every component owned, directly or through owned components, by root.
void Walk(const vcl::TComponent* root, const std::function<bool(vcl::TComponent*)>& visit)
{
    // Depth first: a component is visited before the components it owns.
    for (int i = 0; i < root->ComponentCount(); ++i) {
        vcl::TComponent* c = root->Components(i);
        if (!visit(c))
            return;
        Walk(c, visit);
    }
}

const vcl::TComponent* RootOf(const vcl::TComponent* c)
{
    // Climbing to the topmost owner lets a search reach components beside the given one, not just
    // those under it. A component without an owner is its own root, and null stays null.
    while (c && c->Owner())
        c = c->Owner();
    return c;
}

std::string CleanCaption(std::string text)
{
    // A doubled "&" stands for a literal one and a single "&" is dropped. "R&&D :" first becomes
    // "R&D :", then loses the colon, and the second trim removes the blank that stood before it,
    // giving "R&D".
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    out = rtl::Trim(out);
    while (!out.empty() && out.back() == ':')
        out.pop_back();
    return rtl::Trim(out);
}

// The data-aware edit of the field on the form of the field's data set: the
// kernel's date edits, the control library's data-aware edits and the
// controls that say which field they edit.
vcl::TWinControl* FindFieldEditOf(nucpack::TNField* field)
{
    // The search starts from the data set's owner chain, since the edits live on that form; a
    // field without a data set falls back to its own owners.
    nucpack::TNDataSet* dataSet = field->DataSet();
    const vcl::TComponent* root = RootOf(dataSet ? static_cast<vcl::TComponent*>(dataSet) : field);
    vcl::TWinControl* found = nullptr;
    if (root)
        Walk(root, [&](vcl::TComponent* c) {
            auto* control = dynamic_cast<vcl::TWinControl*>(c);
            if (!control)
                return true;
            // Each test also compares the field, so an edit bound to another field falls through
            // to the next kind. IFieldControl is reached by a cross-cast, which works whatever
            // control class implements it.
            if (auto* date = dynamic_cast<nucpack::TNDBDateEdit*>(c); date && date->Field() == field)
                found = control;
            else if (auto* text = dynamic_cast<controls::TQzDBEdit*>(c); text && text->Field() == field)
                found = control;
            else if (auto* memo = dynamic_cast<controls::TQzDBMemo*>(c); memo && memo->Field() == field)
                found = control;
            else if (auto* number = dynamic_cast<controls::TQzDBNumEdit*>(c); number && number->Field() == field)
                found = control;
            else if (auto* edit = dynamic_cast<IFieldControl*>(c); edit && edit->EditedField() == field)
                found = control;
            return found == nullptr;
        });
    return found;
}

std::vector<TFieldControlLocator>& Locators()
{
    // Built on the first call, so a locator can be registered even during static initialisation of
    // another unit. The built-in search is the first element and is therefore asked before the
    // registered ones.
    static std::vector<TFieldControlLocator> locators{&FindFieldEditOf};
    return locators;
}

vcl::TWinControl* FindFieldControl(nucpack::TNField* field)
{
    // The first non-null answer wins, in order of registration. Empty functions are skipped
    // because calling one would throw std::bad_function_call.
    for (const TFieldControlLocator& locate : Locators())
        if (locate)
            if (vcl::TWinControl* c = locate(field))
                return c;
    return nullptr;
}

void FocusIfPossible(vcl::TControl* control)
{
    // The cast also yields null for a null control, so callers may pass on a lookup that found
    // nothing.
    auto* win = dynamic_cast<vcl::TWinControl*>(control);
    if (!win)
        return;
    vcl::TCustomForm* form = win->ParentForm();
    if (!form || form->Destroying())
        return;
    try {
        // Through the form, so that a hidden tab is activated and a form not
        // shown yet still remembers where the focus goes.
        form->SetActiveControl(win);
    } catch (const rtl::Exception&) {
        // A control that cannot take the focus keeps the error to the field.
    }
}

} // namespace

void RegisterFieldControlLocator(TFieldControlLocator locator)
{
    Locators().push_back(std::move(locator));
}

std::string FieldCaption(const nucpack::TNField* field)
{
    return field ? CleanCaption(field->DisplayLabel()) : std::string();
}

std::string ControlCaption(const vcl::TControl* control)
{
    if (!control)
        return {};
    std::string caption;
    // Labels are matched by the control they focus, not by position or name. A label whose caption
    // is blank after cleaning, such as ":", leaves the control's name as the answer.
    if (const vcl::TComponent* root = RootOf(control)) {
        Walk(root, [&](vcl::TComponent* c) {
            auto* label = dynamic_cast<vcl::TLabel*>(c);
            if (label && label->FocusControl() == control) {
                caption = CleanCaption(label->Caption());
                return false;
            }
            return true;
        });
    }
    return caption.empty() ? control->Name() : caption;
}

bool IsFieldEmpty(const nucpack::TNField* field)
{
    // A null field counts as empty, so RequireField on it raises the error with an empty caption
    // instead of passing silently.
    if (!field || field->IsNull())
        return true;
    return rtl::Trim(field->AsString()).empty();
}

bool IsControlEmpty(const vcl::TControl* control)
{
    if (!control)
        return true;
    // The control's own answer goes first, because a reference edit may show text while holding no
    // key.
    if (auto* own = dynamic_cast<const IRequiredValue*>(control))
        return own->IsValueEmpty();
    // Both conditions must hold: with date 0, any text left in the edit still counts as a value.
    if (auto* date = dynamic_cast<const nucpack::TNDateEdit*>(control))
        return date->GetDate() == 0 && rtl::Trim(date->Text()).empty();
    return rtl::Trim(control->Text()).empty();
}

void RequireField(nucpack::TNField* field, bool focus)
{
    if (!IsFieldEmpty(field))
        return;
    // Focus has to move before the throw, as nothing after it runs. Finding no control is fine:
    // the error is raised all the same.
    if (focus && field)
        FocusIfPossible(FindFieldControl(field));
    throw nucpack::ENError(rtl::StringReplace(SRequiredFieldEmpty, "%s", FieldCaption(field)), nucpack::NERR_INPUT);
}

void RequireField(vcl::TControl* control, bool focus)
{
    // The caption is looked up before the emptiness test, so this form searches the component tree
    // even for a filled control; passing a caption avoids that.
    RequireField(control, ControlCaption(control), focus);
}

void RequireField(vcl::TControl* control, const std::string& caption, bool focus)
{
    if (!IsControlEmpty(control))
        return;
    if (focus)
        FocusIfPossible(control);
    // Cleaning the given caption lets callers hand over a label's text as it stands, with its "&"
    // and colon.
    throw nucpack::ENError(rtl::StringReplace(SRequiredFieldEmpty, "%s", CleanCaption(caption)), nucpack::NERR_INPUT);
}

const char* EditButtonGlyphName(TEditButtonKind kind)
{
    switch (kind) {
    case TEditButtonKind::ebkEllipsis: return "Ellipsis";
    case TEditButtonKind::ebkClear: return "Clear";
    case TEditButtonKind::ebkDocuments: return "Documents";
    case TEditButtonKind::ebkDropDown: return "DropDown";
    case TEditButtonKind::ebkCustom: return "Custom";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "Custom";
}

std::vector<vcl::TSpeedButton*> EditButtons(const vcl::TWinControl* edit)
{
    std::vector<vcl::TSpeedButton*> buttons;
    if (!edit)
        return buttons;
    // A button must be both a child of the edit and owned by it; one placed there by another owner
    // is neither counted for layout nor renamed.
    for (int i = 0; i < edit->ControlCount(); ++i)
        if (auto* b = dynamic_cast<vcl::TSpeedButton*>(edit->Controls(i)); b && b->Owner() == edit)
            buttons.push_back(b);
    return buttons;
}

namespace {

std::string ButtonBase(const std::string& editName)
{
    return (editName.empty() ? std::string("Edit") : editName) + "_btn";
}

// The number of a button name given from that base: 1 for "<base>", n for
// "<base>n" (n from 2); 0 for any other name.
int ButtonNumber(const std::string& name, const std::string& base)
{
    if (name.size() < base.size() || !vcl::detail::SameTextAscii(std::string_view(name).substr(0, base.size()), base))
        return 0;
    const std::string rest = name.substr(base.size());
    if (rest.empty())
        return 1;
    // Six digits at most keep std::stoi within range, and refusing a leading zero keeps "_btn02"
    // from passing for "_btn2". With base "Sum_btn", "Sum_btn3" gives 3, while "Sum_btn1" gives 0
    // because that name is never generated.
    if (rest.size() > 6 || rest.front() == '0' ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int n = std::stoi(rest);
    return n >= 2 ? n : 0;
}

} // namespace

void RenameEditButtons(vcl::TWinControl* edit, const std::string& oldName)
{
    if (!edit)
        return;
    const std::string oldBase = ButtonBase(oldName);
    // The new base is read from the edit itself, so the edit must already carry its new name when
    // this is called.
    const std::string newBase = ButtonBase(edit->Name());
    if (vcl::detail::SameTextAscii(oldBase, newBase))
        return;
    for (vcl::TSpeedButton* button : EditButtons(edit)) {
        const int n = ButtonNumber(button->Name(), oldBase);
        if (n == 0)
            continue;
        // Numbers are kept where possible: renaming edit A to B turns "A_btn2" into "B_btn2", or
        // into "B_btn3" if another component of the edit already has that name.
        std::string name = n == 1 ? newBase : newBase + std::to_string(n);
        // A name already taken inside the edit: the next free number.
        for (int next = n + 1; edit->FindComponent(name) && edit->FindComponent(name) != button; ++next)
            name = newBase + std::to_string(next);
        button->SetName(name);
    }
}

vcl::TSpeedButton* AddButtonToEditExt(vcl::TWinControl* edit, TEditButtonKind kind, vcl::TBasicAction* action,
                                      const std::string& hint)
{
    if (!edit)
        throw rtl::EInvalidOperation("Не указано поле ввода для кнопки");
    // Taken before the new button becomes a child, so the count covers only the earlier buttons.
    const std::vector<vcl::TSpeedButton*> existing = EditButtons(edit);
    auto* button = new vcl::TSpeedButton(edit); // owned by the edit
    const std::string base = ButtonBase(edit->Name());
    std::string name = base;
    for (int n = 2; edit->FindComponent(name); ++n)
        name = base + std::to_string(n);
    button->SetName(name);
    button->SetParent(edit);
    button->SetFlat(true);
    button->SetGlyph(EditButtonGlyphName(kind));
    // Buttons fill from the right edge leftwards. In an edit 100 wide with one button, right is 82
    // and the new one spans 64 to 82. When there is no room left the position is held at 0 instead
    // of going negative.
    const int right = edit->Width() - EditButtonWidth * static_cast<int>(existing.size());
    button->SetBounds(right > EditButtonWidth ? right - EditButtonWidth : 0, 0, EditButtonWidth,
                      edit->Height() > 0 ? edit->Height() : EditButtonWidth);
    // Anchored right but not left, so the button keeps its width and moves with the edit's right
    // edge, and stretches with its height.
    button->SetAnchors(vcl::akTop | vcl::akRight | vcl::akBottom);
    if (action)
        button->SetAction(action);
    // Applied after the action is linked, since the button takes a hint from the action too; an
    // explicit hint then replaces it.
    if (!hint.empty()) {
        button->SetHint(hint);
        button->SetShowHint(true);
    }
    return button;
}

vcl::TSpeedButton* AddButtonToEdit(vcl::TWinControl* edit, vcl::TNotifyEvent handler, TEditButtonKind kind)
{
    // A null edit raises here, before the handler is attached to anything.
    vcl::TSpeedButton* button = AddButtonToEditExt(edit, kind);
    button->OnClick = std::move(handler);
    return button;
}

} // namespace deskpack
