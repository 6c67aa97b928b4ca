/*
 * Keeps a chosen key and the text shown for it in step, and brings a choice made in another book
 * back into the edit. A click opens the book as a child object; its saved event returns through
 * NotifyEvent, which knows the sender by child name and hands it to TakeChoice. SetValue is the
 * one place that stores a key, so notice of a new key starts there. The data-bound edit works both
 * ways: ShowField loads the field and KeyValueChanged writes it, while FShowing and FWriting keep
 * one from setting off the other.
 */
#include "platform/deskpack/ReferenceEdit.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

namespace {

// Null for nothing chosen: Empty, Null and blank text alike.
rtl::Variant NormalizeKey(const rtl::Variant& value)
{
    if (rtl::VarIsClear(value))
        return rtl::Variant::Null();
    if (value.Type() == rtl::VarType::String && rtl::Trim(value.AsString()).empty())
        return rtl::Variant::Null();
    return value;
}

// The keys of a multi-select choice as one comma list (the reference gives
// one row's key as it is, several as a list or an array).
rtl::Variant CommaListKey(const rtl::Variant& value)
{
    if (rtl::VarIsClear(value))
        return rtl::Variant::Null();
    // A single key becomes a string as well, so a multi-select edit holds text whether one row or
    // several were chosen, and LookupText can split it.
    if (!rtl::VarIsArray(value))
        return rtl::Variant(rtl::VarToStr(value));
    std::string list;
    for (const rtl::Variant& item : value.AsArray()) {
        if (rtl::VarIsClear(item))
            continue;
        if (!list.empty())
            list += ',';
        list += rtl::VarToStr(item);
    }
    return list.empty() ? rtl::Variant::Null() : rtl::Variant(list);
}

// Keys are compared as text, so a number 5 from a data field and the string "5" count as the same
// key and raise no change.
bool SameKey(const rtl::Variant& a, const rtl::Variant& b)
{
    if (rtl::VarIsClear(a) || rtl::VarIsClear(b))
        return rtl::VarIsClear(a) && rtl::VarIsClear(b);
    return rtl::VarToStr(a) == rtl::VarToStr(b);
}

} // namespace

TReferenceEdit::TReferenceEdit(vcl::TComponent* AOwner) : vcl::TEdit(AOwner)
{
    FButton = AddButtonToEdit(this, [this](vcl::TObject*) { ButtonClick(); });
}

TReferenceEdit::~TReferenceEdit() = default;

void TReferenceEdit::SetName(const std::string& value)
{
    const std::string oldName = Name();
    vcl::TEdit::SetName(value);
    RenameEditButtons(this, oldName);
}

bool TReferenceEdit::MultiSelect() const
{
    try {
        return rtl::TCallParams(FRefParams).Value("MULTISELECT") == "1";
    } catch (const rtl::EConvertError&) {
        return false;
    }
}

void TReferenceEdit::SetKeyValue(const rtl::Variant& Value)
{
    const rtl::Variant key = NormalizeKey(Value);
    // Without a lookup store the old text stays beside a new key until the caller sets another.
    std::string text = Text();
    if (rtl::VarIsClear(key))
        text.clear();
    else if (FLookupStore)
        text = LookupText(key);
    SetValue(key, text);
}

void TReferenceEdit::SetValue(const rtl::Variant& Key, const std::string& Text)
{
    const rtl::Variant key = NormalizeKey(Key);
    // Compared before FKeyValue is overwritten; a call that alters only the text fires no
    // OnChange.
    const bool changed = !SameKey(key, FKeyValue);
    FKeyValue = key;
    // Silences Change while the base sets the text, since the one notice is sent below, once key
    // and text are both in place. It is a count, so a nested SetValue does not end the silence of
    // the outer one.
    ++FSilent;
    try {
        vcl::TEdit::SetText(Text);
    } catch (...) {
        --FSilent;
        throw;
    }
    --FSilent;
    if (changed) {
        // OnChange runs before KeyValueChanged, so when a row is chosen in a bound edit, the
        // handler sees the new key before the field is written.
        vcl::TEdit::Change();
        KeyValueChanged();
    }
}

void TReferenceEdit::Clear()
{
    SetValue(rtl::Variant::Null(), "");
}

void TReferenceEdit::SetReadOnly(bool Value)
{
    FRefReadOnly = Value;
    vcl::TEdit::SetReadOnly(Value);
    if (FButton)
        FButton->SetEnabled(!Value);
}

std::string TReferenceEdit::ChildName() const
{
    // NotifyEvent compares the sender with this same name, so it has to stay unchanged while the
    // reference is open.
    if (!FChildName.empty())
        return FChildName;
    return Name().empty() ? "RefEdit_" + FRefName : Name();
}

host::IClientObject* TReferenceEdit::ClientObject() const
{
    if (FClientObject)
        return FClientObject;
    TStdCustomForm* form = FindStdForm(this);
    return form ? form->GetObj() : nullptr;
}

void TReferenceEdit::ButtonClick()
{
    if (FRefReadOnly)
        return;
    try {
        OpenReference();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TReferenceEdit::OpenReference()
{
    if (FRefName.empty())
        throw rtl::EInvalidOperation(rtl::Format("Не задан справочник поля \"%s\"", Name()));
    host::IClientObject* obj = ClientObject();
    if (!obj)
        throw rtl::EInvalidOperation("Окно не связано с объектом");
    // An empty field name tells OpenChildReference to skip the preselection. A child already open
    // under this name is shown again instead of created, and FRefParams is not applied to it.
    FRefObject = OpenChildReference(obj, FRefName, ChildName(), FRefParams, IsEmpty() ? std::string() : FKeyFieldName,
                                    FKeyValue);
}

void TReferenceEdit::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant&, bool& Handled)
{
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return;
    // ChildName never gives an empty string, so a sender without a name does not match.
    if (!rtl::SameText(ObjectName(Sender), ChildName()))
        return;
    com::ComPtr<host::IReference> ref = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    if (!ref)
        return;
    Handled = true;
    FRefObject = ref;
    TakeChoice(ref.Get());
}

void TReferenceEdit::TakeChoice(host::IReference* Reference)
{
    if (!Reference)
        return;
    bool handled = false;
    if (OnRefToEdit)
        OnRefToEdit(this, Reference, handled);
    if (!handled) {
        rtl::Variant key;
        com::OleCheck(Reference->Get_FieldValues(FKeyFieldName, &key));
        rtl::Variant text;
        if (!FResultFieldName.empty())
            com::OleCheck(Reference->Get_FieldValues(FResultFieldName, &text));
        if (MultiSelect()) {
            // Keys 5 and 7 with the texts "A" and "B" become the key "5,7" and the text "A,B";
            // clear items are left out.
            key = CommaListKey(key);
            text = CommaListKey(text);
        }
        SetValue(key, rtl::VarToStr(text));
    }
    if (OnCloseOK)
        OnCloseOK(this);
}

bool TReferenceEdit::UserInsert(const std::u32string& Text)
{
    if (FTypedText && !FRefReadOnly)
        return vcl::TEdit::UserInsert(Text);
    return false;
}

void TReferenceEdit::UserBackspace()
{
    if (FTypedText) {
        if (!FRefReadOnly)
            vcl::TEdit::UserBackspace();
        return;
    }
    // SetValue does not look at the read-only state, so it has to be checked before clearing.
    // Clear drops the whole value, not one character.
    if (!FRefReadOnly && !vcl::TEdit::ReadOnly())
        Clear();
}

void TReferenceEdit::UserDelete()
{
    if (FTypedText) {
        if (!FRefReadOnly)
            vcl::TEdit::UserDelete();
        return;
    }
    UserBackspace();
}

void TReferenceEdit::Change()
{
    // Typed text passes on to OnChange here but does not reach KeyValueChanged, so a bound edit
    // writes nothing for it.
    if (FSilent)
        return;
    vcl::TEdit::Change();
}

std::string TReferenceEdit::LookupText(const rtl::Variant& Key) const
{
    if (!FLookupStore || rtl::VarIsClear(Key))
        return {};
    const int resultField = FLookupStore->GetFieldIndex(FResultFieldName);
    if (resultField < 0)
        return {};
    std::vector<std::string> keys;
    if (Key.Type() == rtl::VarType::String)
        keys = rtl::SplitList(Key.AsString(), ',');
    else
        keys.push_back(rtl::VarToStr(Key));
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int row = FindStoreRow(*FLookupStore, FKeyFieldName, rtl::Variant(keys[i]));
        // The comma goes by position, so a key without a row leaves an empty place: keys "5,7,9"
        // with no row for 7 give "A,,C".
        if (i > 0)
            text += ',';
        if (row >= 0)
            text += FLookupStore->GetAsString(row, resultField);
    }
    return text;
}

// ---- TDBReferenceEdit

TDBReferenceEdit::TDBReferenceEdit(vcl::TComponent* AOwner) : TReferenceEdit(AOwner) {}

TDBReferenceEdit::~TDBReferenceEdit()
{
    if (FDataSet)
        FDataSet->RemoveLink(this);
}

void TDBReferenceEdit::SetDataSource(nucpack::TNDataSet* DataSet)
{
    if (FDataSet == DataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveLink(this);
    FDataSet = DataSet;
    if (FDataSet)
        FDataSet->AddLink(this);
    ShowField();
}

void TDBReferenceEdit::SetDataField(const std::string& Value)
{
    FDataField = Value;
    ShowField();
}

void TDBReferenceEdit::SetResultDataField(const std::string& Value)
{
    FResultDataField = Value;
    ShowField();
}

nucpack::TNField* TDBReferenceEdit::Field() const
{
    if (!FDataSet || FDataField.empty())
        return nullptr;
    return FDataSet->FindField(FDataField);
}

void TDBReferenceEdit::ShowField()
{
    nucpack::TNField* field = Field();
    rtl::Variant key = rtl::Variant::Null();
    std::string text;
    if (field && FDataSet->Active() && !FDataSet->IsEmpty()) {
        key = field->Value();
        nucpack::TNField* resultField = FResultDataField.empty() ? nullptr : FDataSet->FindField(FResultDataField);
        if (resultField)
            text = resultField->DisplayText();
        else if (LookupStore())
            text = LookupText(key);
        else
            text = rtl::VarToStr(key);
    }
    // SetValue calls KeyValueChanged for a new key; without the flag, merely scrolling to another
    // row would put the data set into edit mode and write the value back.
    FShowing = true;
    try {
        SetValue(key, text);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
}

void TDBReferenceEdit::KeyValueChanged()
{
    if (FShowing)
        return;
    nucpack::TNField* field = Field();
    if (!field || !FDataSet->Active())
        return;
    // Edit, Append and the field writes can send data events back here. Without the flag,
    // ShowField could reload the old field value before KeyValue is read for the write.
    FWriting = true;
    try {
        if (FDataSet->State() == nucpack::TDataSetState::dsBrowse) {
            if (FDataSet->IsEmpty())
                FDataSet->Append();
            else
                FDataSet->Edit();
        }
        field->SetValue(KeyValue());
        if (nucpack::TNField* resultField =
                FResultDataField.empty() ? nullptr : FDataSet->FindField(FResultDataField)) {
            // SetValue has already put the new text in place; a result field of another kind is
            // left alone.
            if (resultField->FieldKind() == nucpack::fkData)
                resultField->SetAsString(Text());
        }
    } catch (...) {
        FWriting = false;
        throw;
    }
    FWriting = false;
}

void TDBReferenceEdit::DataEvent(nucpack::TNDataSet&, nucpack::TDataEvent Event, nucpack::TNField* EventField)
{
    if (FWriting)
        return;
    switch (Event) {
    case nucpack::TDataEvent::deDataSetChange:
    case nucpack::TDataEvent::deDataSetScroll: ShowField(); break;
    case nucpack::TDataEvent::deRecordChange:
    case nucpack::TDataEvent::deFieldChange:
        if (!EventField || EventField == Field() || rtl::SameText(EventField->FieldName(), FResultDataField))
            ShowField();
        break;
    default: break;
    }
}

void TDBReferenceEdit::DataSetDestroying(nucpack::TNDataSet&)
{
    // The data set is going away, so no RemoveLink is called; the edit keeps showing its last
    // value.
    FDataSet = nullptr;
}

} // namespace deskpack
