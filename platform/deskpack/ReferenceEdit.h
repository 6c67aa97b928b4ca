// Reference edits: an edit with a button that chooses a row of another book.
// The edit holds the chosen key (KeyValue) and shows a text of the row.
//
// The button opens the book's reference object (RefName, RefParams) as a
// child of the window's object, preselecting the current key; when the
// reference reports its choice (event 0), the edit takes the chosen row's
// KeyFieldName as KeyValue and its ResultFieldName as the text, then runs
// OnCloseOK. With "MULTISELECT=1" in RefParams several rows may be chosen:
// KeyValue is then the comma list of their keys.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/DeskIntf.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <string>

namespace deskpack {

class TReferenceEdit;

// Runs when the reference made its choice, before the edit takes it; set
// Handled to fill the edit yourself from the reference.
using TRefToEditEvent = std::function<void(TReferenceEdit* Sender, host::IReference* Reference, bool& Handled)>;

class TReferenceEdit : public vcl::TEdit, public INotifyHandler, public IRequiredValue {
public:
    explicit TReferenceEdit(vcl::TComponent* AOwner = nullptr);
    ~TReferenceEdit() override;

    // The button's name follows the edit's ("<name>_btn"), so that the
    // buttons of two reference edits of one window are told apart by name.
    void SetName(const std::string& value) override;

    // The book the button opens and its call parameters.
    const std::string& RefName() const { return FRefName; }
    void SetRefName(const std::string& Value) { FRefName = Value; }
    const std::string& RefParams() const { return FRefParams; }
    void SetRefParams(const std::string& Value) { FRefParams = Value; }
    // Several rows may be chosen ("MULTISELECT=1" in RefParams).
    bool MultiSelect() const;
    // The chosen row's field that is the key ("ID") and the one shown
    // ("CAPTION").
    const std::string& KeyFieldName() const { return FKeyFieldName; }
    void SetKeyFieldName(const std::string& Value) { FKeyFieldName = Value; }
    const std::string& ResultFieldName() const { return FResultFieldName; }
    void SetResultFieldName(const std::string& Value) { FResultFieldName = Value; }

    // The key: Null when nothing is chosen (empty text and Empty read as
    // Null), a comma list of keys when several rows are chosen. Setting it
    // fires OnChange when it changes; with a lookup store the text is looked
    // up (a comma list of texts for several keys), otherwise the caller sets
    // the text.
    const rtl::Variant& KeyValue() const { return FKeyValue; }
    void SetKeyValue(const rtl::Variant& Value);
    // The key and the text at once (one OnChange).
    void SetValue(const rtl::Variant& Key, const std::string& Text);
    bool IsEmpty() const { return rtl::VarIsClear(FKeyValue); }
    // Nothing chosen, no text.
    void Clear();

    // Where SetKeyValue looks the text up (KeyFieldName -> ResultFieldName);
    // not owned.
    nucpack::TNDataStore* LookupStore() const { return FLookupStore; }
    void SetLookupStore(nucpack::TNDataStore* Store) { FLookupStore = Store; }

    // Typed text: the user may type the text as well as choose it (a name
    // kept as text, not as a key). Typing then edits the text as in a plain
    // edit and leaves the key as it was; off by default, where typing does
    // not change the text and Backspace clears the value.
    bool TypedText() const { return FTypedText; }
    void SetTypedText(bool Value) { FTypedText = Value; }

    bool ReadOnly() const { return FRefReadOnly; }
    // A read-only edit keeps its value: the button and clearing are off.
    void SetReadOnly(bool Value);

    // The button inside the edit.
    vcl::TSpeedButton* Button() const { return FButton; }
    // What the button does: opens the book for choosing. Errors are shown.
    void ButtonClick();
    // The same, letting errors go on.
    void OpenReference();
    // The reference object the edit opened (null before the first opening).
    host::IReference* RefObject() const { return FRefObject.Get(); }
    // The child name on the window's object (the edit's name by default).
    std::string ChildName() const;
    void SetChildName(const std::string& Value) { FChildName = Value; }
    // The object the reference is opened as a child of: set here, else the
    // object of the framework window the edit sits on.
    host::IClientObject* ClientObject() const;
    void SetClientObject(host::IClientObject* Obj) { FClientObject = Obj; }

    // The reference's choice (event 0 from RefObject); other events pass.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // Takes the choice of a reference: OnRefToEdit, else KeyFieldName and
    // ResultFieldName; then OnCloseOK.
    void TakeChoice(host::IReference* Reference);

    bool IsValueEmpty() const override { return IsEmpty(); }

    TRefToEditEvent OnRefToEdit;
    vcl::TNotifyEvent OnCloseOK;

protected:
    // The user's typing does not change the key; Backspace and Delete clear
    // the value (unless read-only). With TypedText they edit the text.
    bool UserInsert(const std::u32string& Text) override;
    void UserBackspace() override;
    void UserDelete() override;
    void Change() override;
    // A new key was set (after OnChange).
    virtual void KeyValueChanged() {}
    std::string LookupText(const rtl::Variant& Key) const;

private:
    std::string FRefName;
    std::string FRefParams;
    std::string FKeyFieldName = "ID";
    std::string FResultFieldName = "CAPTION";
    rtl::Variant FKeyValue = rtl::Variant::Null();
    nucpack::TNDataStore* FLookupStore = nullptr;
    bool FRefReadOnly = false;
    bool FTypedText = false;
    vcl::TSpeedButton* FButton = nullptr;
    com::ComPtr<host::IReference> FRefObject;
    std::string FChildName;
    host::IClientObject* FClientObject = nullptr;
    int FSilent = 0;
};

// The reference edit bound to a field of a data set: it shows the field of
// the current row as KeyValue (and the text of ResultDataField, when set, or
// of the lookup store) and writes a chosen key into the field, the data set
// going into edit mode when it browses.
class TDBReferenceEdit : public TReferenceEdit, public IFieldControl, private nucpack::INDataSetLink {
public:
    explicit TDBReferenceEdit(vcl::TComponent* AOwner = nullptr);
    ~TDBReferenceEdit() override;

    nucpack::TNDataSet* DataSource() const { return FDataSet; }
    void SetDataSource(nucpack::TNDataSet* DataSet);
    const std::string& DataField() const { return FDataField; }
    void SetDataField(const std::string& Value);
    // A field of the same data set holding the text to show (written too
    // when it is a data field).
    const std::string& ResultDataField() const { return FResultDataField; }
    void SetResultDataField(const std::string& Value);
    nucpack::TNField* Field() const;
    // The field the edit is bound to (a required-field check on it moves
    // the focus here).
    nucpack::TNField* EditedField() const override { return Field(); }

protected:
    void KeyValueChanged() override;

private:
    void DataEvent(nucpack::TNDataSet& DataSet, nucpack::TDataEvent Event, nucpack::TNField* Field) override;
    void DataSetDestroying(nucpack::TNDataSet& DataSet) override;
    void ShowField();

    nucpack::TNDataSet* FDataSet = nullptr;
    std::string FDataField;
    std::string FResultDataField;
    bool FShowing = false;
    bool FWriting = false;
};

} // namespace deskpack
