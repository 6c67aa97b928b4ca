// The card of a book: one record as an XML element, read into the controls
// (XMLToForm), checked (Validate), written back (FormToXML) and sent to the
// server on OK or Apply; then the card reports event 0 to whoever opened it.
//
// The cycle:
//   SetRecordXML(text) / Load(id)  ->  XMLToForm(record)  ->  Show
//   OK / Apply  ->  Save: Validate, FormToXML(copy of the record), Insert or
//                   Update through the server (unless the server-save switch
//                   is off, as in sub-record cards), event 0 to the opener
//   OK closes the card, Apply keeps it open. Any exception keeps the card
//   open with the user's input and is shown (EAbort silently).
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdFrame.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace deskpack {

// Card modes.
enum TCardMode : int {
    cmEdit = 0, // the record may be changed
    cmView = 2, // view only: input and OK/Apply disabled
};

class TStdObjectForm : public TStdCustomForm {
public:
    explicit TStdObjectForm(vcl::TComponent* AOwner = nullptr);
    ~TStdObjectForm() override;

    // ---- the virtual operations, in slot order
    // Window layouts of the user (grids of the card): saved on close, loaded
    // in Init, restored to the design.
    virtual void SaveParams();
    virtual void LoadParams();
    virtual void RestoreParams();
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // Writes the controls into the record element (overrides call it first).
    virtual void FormToXML(xml::Element& Element);
    // Reads the record element into the controls (overrides call it first).
    virtual void XMLToForm(xml::Element& Element);
    // Fills the card from a copied record: XMLToForm while IsPasting and
    // IsCopy are set.
    virtual void Paste(xml::Element& Element);
    // After the card's input was enabled or disabled (mode changes).
    virtual void AfterEnabledChange();
    // The caption for the current mode (new, edited, viewed record); "" keeps
    // the form's own caption.
    virtual std::string GetFormCaption();
    // Validate, FormToXML, Insert/Update, event 0. Raises what they raise.
    virtual void Save();
    // The card's checks; raise to refuse the save.
    virtual void Validate();
    // Sends a new record (<REFERENCE action="insert">) and takes its ID and
    // VERSION from the reply.
    virtual void Insert(xml::Element& Element);
    // Sends a changed record (<REFERENCE action="update">) and takes VERSION.
    virtual void Update(xml::Element& Element);
    // Binds the card to its object with call parameters.
    virtual void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params);
    virtual void Init(const std::string& RefName, host::IClientObject* Obj);
    using TStdCustomForm::Init;
    // Reads the record of the ID from the server (<REFERENCE action="get">)
    // and opens it.
    virtual void Load(std::int64_t ID);

    // ---- the record
    // Opens a record: an element with DocAction "Insert" (a new record; an
    // absent or empty ID gets a fresh negative one) or "Edit". Raises
    // EXMLError for text that is not one element. A record XMLToForm
    // refuses (at any step) leaves the card as it was: its record, ID,
    // VERSION, copy and modified flags, mode, the values of its input
    // controls and the stores kept for the reading (KeepForLoad).
    void SetRecordXML(const std::string& Text);
    void OpenRecord(const xml::Element& Record);
    // The record as the card holds it (after a save: as saved, with its ID
    // and VERSION), as text.
    std::string GetRecordXML() const;
    const xml::Element& Record() const { return FRecord; }
    const std::string& DocAction() const { return FDocAction; }
    // The record's ID (negative while not stored) and VERSION.
    std::int64_t ID() const { return FID; }
    std::int64_t Version() const { return FVersion; }
    // A record with a negative ID is new.
    bool GetIsNew() const { return FID < 0; }

    // The IDocument operations that store the record without the dialog:
    // FormToXML, then an update (StoreChanged) or an insert (StoreNew).
    void StoreChanged();
    void StoreNew();

    // ---- state
    int CurMode() const { return FCurMode; }
    void SetCurMode(int Mode);
    // Disables the input controls (edits read-only, other inputs disabled).
    void DisableInput();
    void EnableInput();
    bool InputDisabled() const { return FInputDisabled; }
    // The copy flag: the record is a copy of another one (opened with
    // IsCopy="1", or being pasted). Books only read it.
    bool IsCopy() const { return FIsCopy; }
    void SetIsCopy(bool Value) { FIsCopy = Value; }
    // While Paste runs.
    bool IsPasting() const { return FPasting; }
    bool IsModified() const { return FModified; }
    void SetIsModified(bool Value) { FModified = Value; }
    // The server-save switch: off in sub-record cards, which only hand their
    // record back to the opener.
    bool SaveToServer() const { return FSaveToServer; }
    void SetSaveToServer(bool Value) { FSaveToServer = Value; }
    // Captions by mode, used by GetFormCaption.
    void SetNewCaption(const std::string& Value) { FNewCaption = Value; }
    void SetEditCaption(const std::string& Value) { FEditCaption = Value; }
    void SetViewCaption(const std::string& Value) { FViewCaption = Value; }

    // OK (save and close), Apply (save, stay), Cancel (close). OK and Apply
    // give true when the record was saved; a failure is shown.
    bool OKClick();
    bool ApplyClick();
    void CancelClick();

    // The base's OnShow handler: the caption from GetFormCaption. Books'
    // FormShow handlers call it first. The caption follows the record: it is
    // set again when a record is opened, the mode changes or a save gave a
    // new record its stored ID.
    virtual void FormShow(vcl::TObject* Sender);
    // Sets the caption from GetFormCaption ("" keeps the form's own).
    void ShowFormCaption();

    // ---- parts of the window
    vcl::TPanel* ButtonPanel;
    vcl::TButton* OKButton;
    vcl::TButton* CancelButton;
    vcl::TButton* ApplyButton;
    vcl::TActionList* ActionList;
    vcl::TAction* actOK;
    vcl::TAction* OkAction; // the same action as actOK
    vcl::TAction* actApply;
    vcl::TAction* actCancel;

    // ---- reading a record that may be refused
    // While a record is read into the card (OpenRecord, Paste), a step that
    // changes more than the controls hands over how to give its change back:
    // when the reading fails, the controls get their values back, then the
    // kept steps run in the reverse order of keeping. Outside a reading
    // nothing is kept.
    void KeepForLoad(std::function<void()> GiveBack);
    // Keeps the store's rows for the reading (once per reading); a failed
    // reading puts them back.
    void KeepStoreForLoad(nucpack::TNDataStore& Store);
    // True while a record is read into the card.
    bool LoadingRecord() const { return FLoading; }

protected:
    // Save's steps with the choice between insert and update made by the
    // card: for cards whose record ID the user types, where a negative ID
    // no longer tells a new record.
    void SaveRecord(bool AsNew);
    // The element sent to the server: named after the reference name, the
    // record's attributes and children without DocAction.
    xml::Element RequestRecord(const xml::Element& Element) const;
    void SetID(std::int64_t Value) { FID = Value; }
    void SetVersion(std::int64_t Value) { FVersion = Value; }

private:
    void DoInit(const std::string& RefName, host::IClientObject* Obj, const std::string& Params);
    bool DoSave(bool Close);
    void SetInputEnabled(bool Enabled);
    void SendRecord(const std::string& Action, xml::Element& Element);
    // XMLToForm with what it changes kept: when it fails, GiveBackOwn runs
    // first, then the controls, the kept steps, the mode and the modified
    // flag are given back, and the error goes on.
    void ReadRecord(xml::Element& Element, const std::function<void()>& GiveBackOwn);

    xml::Element FRecord;
    std::string FDocAction;
    std::int64_t FID = -1;
    std::int64_t FVersion = 0;
    int FCurMode = cmEdit;
    bool FInputDisabled = false;
    // What DisableInput changed, to be given back by EnableInput.
    std::vector<TInputChange> FDisabled;
    bool FIsCopy = false;
    bool FPasting = false;
    bool FModified = false;
    bool FSaveToServer = true;
    std::string FNewCaption, FEditCaption, FViewCaption;
    bool FLoading = false;
    std::vector<std::function<void()>> FLoadGiveBack;
    std::vector<const nucpack::TNDataStore*> FLoadKeptStores;
};

// How a card's check refuses the save: the kernel's input error (ENError
// with the code -1) or a plain exception with the message.
enum class TRefusal { ENError, Exception };

// Refuses the save with the message: the control, when one is given, gets
// the focus first; then the error of the kind is raised.
[[noreturn]] void RefuseInput(TStdObjectForm& Card, vcl::TWinControl* Focus, const std::string& Message, TRefusal Kind);

// A text attribute of the record and the edit or memo that shows it;
// Trimmed: read and written without the blanks around it.
struct TTextAttr {
    const char* Name;
    vcl::TCustomEdit* Edit;
    bool Trimmed = false;
};
// Each edit takes its attribute (a missing one reads as empty).
void ReadTextAttrs(const xml::Element& Element, std::span<const TTextAttr> Attrs);
inline void ReadTextAttrs(const xml::Element& Element, std::initializer_list<TTextAttr> Attrs)
{
    ReadTextAttrs(Element, std::span<const TTextAttr>(Attrs.begin(), Attrs.size()));
}
// Each attribute takes its edit's text.
void WriteTextAttrs(xml::Element& Element, std::span<const TTextAttr> Attrs);
inline void WriteTextAttrs(xml::Element& Element, std::initializer_list<TTextAttr> Attrs)
{
    WriteTextAttrs(Element, std::span<const TTextAttr>(Attrs.begin(), Attrs.size()));
}

// The card base the books derive from.
class TStdDocumentForm : public TStdObjectForm {
public:
    using TStdObjectForm::TStdObjectForm;
};

} // namespace deskpack
