/*
 * Carries text both ways between a field and an edit control. ShowField puts the field's text into
 * the control with FShowing set, so that the resulting Change does not write it back. UpdateRecord
 * writes the control's text through the link with FWriting set, so that ShowField ignores
 * notifications caused by the control's own write.
 */
#include "platform/controls/QzDBCtrls.h"

#include "platform/rtl/StrUtils.h"

namespace controls {

template <class TBase>
void TQzDBTextControl<TBase>::ShowField()
{
    if (FWriting || this->Destroying())
        return;
    std::string text;
    nucpack::TNField* field = FLink.Field();
    if (field && FLink.HasRecord())
        text = field->Text();
    FShowing = true;
    try {
        TBase::SetText(text);
    } catch (...) {
        // The flag has to fall on failure too, or later typing would no longer reach the field.
        FShowing = false;
        throw;
    }
    FShowing = false;
    this->SetModified(false);
}

template <class TBase>
void TQzDBTextControl<TBase>::UpdateRecord()
{
    nucpack::TNField* field = FLink.Field();
    if (!field || !FLink.HasRecord())
        return;
    const std::string text = FAutoTrim ? rtl::Trim(TBase::Text()) : TBase::Text();
    // An emptied control clears the field (Null), as for every type.
    const bool toNull = text.empty();
    // With AutoTrim, a blank typed after "ab" still compares as "ab", so nothing is written and
    // the data set is not put into edit mode.
    const bool same = toNull ? field->Text().empty() : (!field->IsNull() && field->Text() == text);
    if (same)
        return;
    // Without FWriting, a notification during the write would show the trimmed text and take away
    // a blank the user has just typed.
    FLink.WriteField(FWriting, [&](nucpack::TNField& f) {
        if (toNull)
            f.Clear();
        else
            f.SetText(text);
    });
}

template <class TBase>
bool TQzDBTextControl<TBase>::UserInsert(const std::u32string& text)
{
    if (!FLink.CanModify())
        return false;
    nucpack::TNField* field = FLink.Field();
    const int size = field ? field->Size() : 0;
    if (size > 0 && (field->DataType() == nucpack::ftString || field->DataType() == nucpack::ftMemo)) {
        // The selection is about to be replaced, so it does not use up room: size 10 with 8
        // characters, 3 of them selected, leaves room for 5, and an insert of 7 is cut to its
        // first 5.
        const int length = vcl::detail::CharCount(TBase::Text()) - this->SelLength();
        const int room = size - length;
        if (room <= 0)
            return false;
        if (static_cast<int>(text.size()) > room)
            return TBase::UserInsert(text.substr(0, static_cast<std::size_t>(room)));
    }
    return TBase::UserInsert(text);
}

// The member bodies above are visible only here, so another base class needs its own
// instantiation.
template class TQzDBTextControl<vcl::TEdit>;
template class TQzDBTextControl<vcl::TMemo>;

TQzDBEdit::TQzDBEdit(vcl::TComponent* AOwner) : TQzDBTextControl<vcl::TEdit>(AOwner)
{
    SetTabStop(true);
}

TQzDBMemo::TQzDBMemo(vcl::TComponent* AOwner) : TQzDBTextControl<vcl::TMemo>(AOwner)
{
    SetTabStop(true);
    // Line breaks and inner blanks of a memo are its content.
    SetAutoTrim(false);
    // Changes made through Lines reach the field as typed ones do.
    auto memoHandler = Lines().OnChange;
    // The memo's own handler is kept and runs first; the field is written only if that handler
    // altered the memo's text.
    Lines().OnChange = [this, memoHandler](rtl::TStrings& lines) {
        const std::string before = vcl::TMemo::Text();
        if (memoHandler)
            memoHandler(lines);
        if (!ShowingField() && vcl::TMemo::Text() != before)
            UpdateRecord();
    };
}

// ------------------------------------------------------------- TQzFieldLabel

TQzFieldLabel::TQzFieldLabel(vcl::TComponent* AOwner) : vcl::TLabel(AOwner)
{
    FLink.OnDataChange = [this] { ShowLabel(); };
}

TQzFieldLabel::~TQzFieldLabel()
{
    FLink.Detach();
}

void TQzFieldLabel::SetSuffix(const std::string& value)
{
    FSuffix = value;
    ShowLabel();
}

void TQzFieldLabel::ShowLabel()
{
    if (Destroying())
        return;
    if (nucpack::TNField* field = FLink.Field())
        SetCaption(field->DisplayLabel() + FSuffix);
}

} // namespace controls
