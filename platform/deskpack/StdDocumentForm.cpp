/*
 * Runs the cycle of a record card: a record is fetched or given as XML, read into the controls,
 * edited, checked, written back and sent to the server. Load and SetRecordXML meet in OpenRecord,
 * which takes over the record's identity and calls ReadRecord; Paste calls ReadRecord directly.
 * ReadRecord lets XMLToForm fill the card and, if that throws, puts back the controls, the kept
 * stores, the mode and the modified flag. Saving goes through Validate and FormToXML to Insert or
 * Update, both of which end in SendRecord, where the ID and version from the reply become the
 * card's own.
 */
#include "platform/deskpack/StdDocumentForm.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace deskpack {

namespace {

// Attributes of the card's own that never reach the server.
bool IsCardAttribute(std::string_view name)
{
    return rtl::SameText(name, "DocAction") || rtl::SameText(name, "IsCopy");
}

// The value an input control shows, kept while a record is read so that a
// refused record leaves the control as it was.
struct TControlValue {
    // Does not own the control. Null marks a component that is no known input control and is not
    // recorded.
    vcl::TComponent* Component = nullptr;
    std::string Text;
    rtl::Variant Key;
    // -1 stands for no selection, as in the controls themselves.
    int Index = -1;
    bool Checked = false;
    bool Modified = false;
    vcl::TCheckBoxState State = vcl::TCheckBoxState::cbUnchecked;
};

// The input controls the owner owns, those of its frames and the like
// included, with their values.
void CollectControlValues(const vcl::TComponent& Owner, std::vector<TControlValue>& Values)
{
    for (vcl::TComponent* c : OwnedComponents(Owner)) {
        TControlValue v;
        v.Component = c;
        // The first matching type wins, so the reference edit is tested ahead of the general edit:
        // its key has to be kept along with its text.
        if (auto* ref = dynamic_cast<TReferenceEdit*>(c)) {
            v.Key = ref->KeyValue();
            v.Text = ref->Text();
            v.Modified = ref->Modified();
        } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(c)) {
            v.Index = combo->ItemIndex();
            v.Text = combo->Text();
        } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(c)) {
            v.Text = edit->Text();
            v.Modified = edit->Modified();
        } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(c)) {
            // The state is kept rather than a yes or no, so a grayed box comes back grayed.
            v.State = check->State();
        } else if (auto* radio = dynamic_cast<vcl::TRadioButton*>(c)) {
            v.Checked = radio->Checked();
        } else if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(c)) {
            v.Index = group->ItemIndex();
        } else if (auto* list = dynamic_cast<vcl::TCustomListBox*>(c)) {
            v.Index = list->ItemIndex();
        } else {
            v.Component = nullptr;
        }
        if (v.Component)
            Values.push_back(std::move(v));
        // Goes down into any component that owns others, whether or not it was recorded itself;
        // that is how the controls of frames are reached.
        if (c->ComponentCount() > 0)
            CollectControlValues(*c, Values);
    }
}

// Gives each control still there the value it had; a control that shows
// that value already is left alone.
void RestoreControlValues(const vcl::TComponent& Owner, const std::vector<TControlValue>& Kept)
{
    // Collected afresh to learn which controls still exist. A kept pointer is only compared by
    // address until it is found here, because the reading may have freed its control.
    std::vector<TControlValue> now;
    CollectControlValues(Owner, now);
    for (const TControlValue& v : Kept) {
        const bool alive =
            std::any_of(now.begin(), now.end(), [&](const TControlValue& n) { return n.Component == v.Component; });
        if (!alive)
            continue;
        vcl::TComponent* c = v.Component;
        // Each control has its own try, so one that rejects its old value does not keep the rest
        // from getting theirs.
        try {
            if (auto* ref = dynamic_cast<TReferenceEdit*>(c)) {
                // Both parts are compared, since two different keys can show the same text.
                if (ref->Text() != v.Text || !(ref->KeyValue() == v.Key))
                    ref->SetValue(v.Key, v.Text);
                // Comes after the value, because setting a value may itself change the flag.
                ref->SetModified(v.Modified);
            } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(c)) {
                // The list may have become shorter during the reading: with index 3 kept and 2
                // items left the index is skipped. An index of -1 passes the test and clears the
                // selection.
                if (combo->ItemIndex() != v.Index && v.Index < combo->Items().Count())
                    combo->SetItemIndex(v.Index);
                // The text follows the index, as choosing an item changes the text; this also
                // brings back text that matches no item.
                if (combo->Text() != v.Text)
                    combo->SetText(v.Text);
            } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(c)) {
                if (edit->Text() != v.Text)
                    edit->SetText(v.Text);
                edit->SetModified(v.Modified);
            } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(c)) {
                if (check->State() != v.State)
                    check->SetState(v.State);
            } else if (auto* radio = dynamic_cast<vcl::TRadioButton*>(c)) {
                if (radio->Checked() != v.Checked)
                    radio->SetChecked(v.Checked);
            } else if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(c)) {
                if (group->ItemIndex() != v.Index)
                    group->SetItemIndex(v.Index);
            } else if (auto* list = dynamic_cast<vcl::TCustomListBox*>(c)) {
                if (list->ItemIndex() != v.Index)
                    list->SetItemIndex(v.Index);
            }
        } catch (const std::exception&) {
            // Giving a value back must not hide the error of the reading.
        }
    }
}

} // namespace

TStdObjectForm::TStdObjectForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    // The components made here are owned by the card and freed with it, so the raw pointers need
    // no deletion.
    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    actOK = ActionList->AddAction("actOK", "OK", "Ctrl+Enter");
    OkAction = actOK;
    actApply = ActionList->AddAction("actApply", "Применить");
    actCancel = ActionList->AddAction("actCancel", "Отмена");
    // Buttons and shortcuts both run through the actions, so disabling an action in SetCurMode
    // covers the two ways at once.
    actOK->OnExecute = [this](vcl::TObject*) { OKClick(); };
    actApply->OnExecute = [this](vcl::TObject*) { ApplyClick(); };
    actCancel->OnExecute = [this](vcl::TObject*) { CancelClick(); };

    ButtonPanel = new vcl::TPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(vcl::TAlign::alBottom);
    ButtonPanel->SetText("");
    OKButton = new vcl::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(ButtonPanel);
    OKButton->SetAction(actOK);
    // Enter presses the default button, and Esc the one marked as cancel below.
    OKButton->SetDefault(true);
    CancelButton = new vcl::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(ButtonPanel);
    CancelButton->SetAction(actCancel);
    CancelButton->SetCancel(true);
    ApplyButton = new vcl::TButton(this);
    ApplyButton->SetName("ApplyButton");
    ApplyButton->SetParent(ButtonPanel);
    ApplyButton->SetAction(actApply);

    OnShow = [this](vcl::TObject* Sender) { FormShow(Sender); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        try {
            SaveParams();
        } catch (const std::exception&) {
            // Layouts are a convenience; closing must not fail for them.
        }
    };

    // The card starts with an empty record, so saving before any record was opened still has an
    // element to fill.
    xml::Document doc;
    FRecord = doc.appendChild(doc.createElement("RECORD"));
}

TStdObjectForm::~TStdObjectForm() = default;

// ---- layouts

void TStdObjectForm::SaveParams()
{
    for (vcl::TComponent* c : OwnedComponents(*this))
        if (auto* grid = dynamic_cast<nucpack::TNDBGrid*>(c))
            grid->GlSave();
}

void TStdObjectForm::LoadParams()
{
    for (vcl::TComponent* c : OwnedComponents(*this))
        if (auto* grid = dynamic_cast<nucpack::TNDBGrid*>(c))
            grid->GlLoad();
}

void TStdObjectForm::RestoreParams()
{
    for (vcl::TComponent* c : OwnedComponents(*this))
        if (auto* grid = dynamic_cast<nucpack::TNDBGrid*>(c))
            grid->GlRestore();
}

void TStdObjectForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                 bool& Handled)
{
    TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
}

// ---- the record cycle

void TStdObjectForm::FormToXML(xml::Element& Element)
{
    Element.setAttribute("ID", FID);
    // With version 0 the attribute is left as it is, not removed; a caller that wants it gone has
    // to remove it.
    if (FVersion > 0)
        Element.setAttribute("VERSION", FVersion);
}

// Does nothing at this level. ReadRecord calls it, and an exception thrown from it is what refuses
// a record.
void TStdObjectForm::XMLToForm(xml::Element&) {}

void TStdObjectForm::Paste(xml::Element& Element)
{
    // A pasted record is a copy: while it is read the copy flag is set too,
    // so that the card keeps its own owner identifiers and skips its server
    // reads; afterwards the flag is what it was.
    const bool wasCopy = FIsCopy;
    FPasting = true;
    FIsCopy = true;
    try {
        // Nothing is given to restore, because FRecord, FID and FVersion are not replaced by a
        // paste; the two flags are put back on both ways out.
        ReadRecord(Element, [] {});
    } catch (...) {
        FPasting = false;
        FIsCopy = wasCopy;
        throw;
    }
    FPasting = false;
    FIsCopy = wasCopy;
    // The pasted values are not saved yet, so the card counts as changed, but only once the
    // reading has succeeded.
    SetIsModified(true);
}

void TStdObjectForm::AfterEnabledChange() {}

std::string TStdObjectForm::GetFormCaption()
{
    // Without a caption for viewing, a viewed record falls back to the captions for new and edited
    // ones.
    if (FCurMode == cmView && !FViewCaption.empty())
        return FViewCaption;
    return GetIsNew() ? FNewCaption : FEditCaption;
}

void TStdObjectForm::Save()
{
    SaveRecord(GetIsNew());
}

void TStdObjectForm::SaveRecord(bool AsNew)
{
    // Comes first, so that an exception from it stops the save before the record is written or
    // sent.
    Validate();
    xml::Document doc;
    xml::Element record = doc.setDocumentElement(FRecord);
    FormToXML(record);
    // With this switched off the record stays in the card, but the steps below still run and
    // EVENT_SAVED is still sent.
    if (FSaveToServer) {
        if (AsNew)
            Insert(record);
        else
            Update(record);
    }
    // Reached only when the sending did not throw; until then FRecord is not reassigned and the
    // modified flag stays set.
    FRecord = record;
    SetIsModified(false);
    // A new record that got its stored ID is captioned as edited from now on.
    if (Visible())
        ShowFormCaption();
    // Sent last, so that listeners get the ID the server settled on and find the card in its saved
    // state.
    DispatchEvent(host::EVENT_SAVED, rtl::Variant(static_cast<long long>(FID)));
}

void TStdObjectForm::Validate() {}

void TStdObjectForm::Insert(xml::Element& Element)
{
    SendRecord("insert", Element);
}

void TStdObjectForm::Update(xml::Element& Element)
{
    SendRecord("update", Element);
}

xml::Element TStdObjectForm::RequestRecord(const xml::Element& Element) const
{
    xml::Document doc;
    // The root takes the reference name, or keeps the element's own name when there is none. The
    // request is built apart, so dropping DocAction and IsCopy from it leaves them on the card's
    // record.
    xml::Element record = doc.appendChild(doc.createElement(RefName().empty() ? Element.nodeName() : RefName()));
    for (const xml::Attribute& a : Element.attributes())
        if (!IsCardAttribute(a.nameView()))
            record.setAttribute(a.nameView(), a.valueView());
    for (const xml::Element& child : Element.childNodes())
        record.appendChild(child);
    return record;
}

void TStdObjectForm::SendRecord(const std::string& Action, xml::Element& Element)
{
    xml::Element request = nucpack::NewRequest("REFERENCE", Action);
    request.setAttribute("ref_name", RefName());
    request.appendChild(RequestRecord(Element));
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), request));
    const xml::Element result = reply.documentElement();
    // What the reply omits stays as it was: with ID 15 and version 3, a reply holding just VERSION
    // 4 gives 15 and 4.
    const std::int64_t id = nucpack::GetInt64Attr(result, "ID", FID);
    const std::int64_t version = nucpack::GetInt64Attr(result, "VERSION", FVersion);
    Element.setAttribute("ID", id);
    if (version > 0)
        Element.setAttribute("VERSION", version);
    FID = id;
    FVersion = version;
    // The record exists on the server now, so its text must say so if it is opened again.
    if (Action == "insert")
        Element.setAttribute("DocAction", "Edit");
}

void TStdObjectForm::DoInit(const std::string& RefName, host::IClientObject* Obj, const std::string& Params)
{
    // The layouts are loaded last, when the card already knows its owner object and reference
    // name.
    TStdCustomForm::Init(Obj, Params);
    SetRefName(RefName);
    LoadParams();
}

void TStdObjectForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params)
{
    DoInit(RefName, Obj, Params);
}

void TStdObjectForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    DoInit(RefName, Obj, {});
}

void TStdObjectForm::Load(std::int64_t ID)
{
    xml::Element request = nucpack::NewRequest("REFERENCE", "get");
    request.setAttribute("ref_name", RefName());
    request.setAttribute("ID", ID);
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(WindowKernel(*this), request));
    xml::Element record = reply.documentElement();
    // Set outright, so OpenRecord need not work the action out from the ID.
    record.setAttribute("DocAction", "Edit");
    OpenRecord(record);
}

void TStdObjectForm::SetRecordXML(const std::string& Text)
{
    const xml::Document doc = xml::LoadXMLDocument(Text);
    OpenRecord(doc.documentElement());
}

void TStdObjectForm::OpenRecord(const xml::Element& Record)
{
    // Refused before anything of the card has changed; the same holds for a malformed ID below.
    if (!Record)
        throw rtl::EInvalidOperation("Нет записи");
    xml::Document doc;
    xml::Element record = doc.setDocumentElement(Record);
    std::string action = record.getAttribute("DocAction");
    const std::string idText = rtl::Trim(record.getAttribute("ID"));
    // Without an action the ID decides: a record with ID 42 is opened for editing, one without an
    // ID as new.
    if (action.empty())
        action = idText.empty() ? "Insert" : "Edit";
    // A new record without an ID gets a generated one, written into the record too so that both
    // agree. A given ID is kept even for Insert, and an edited record without one keeps 0.
    std::int64_t id = 0;
    if (!idText.empty())
        id = rtl::StrToInt64(idText); // EConvertError for a malformed ID
    else if (rtl::SameText(action, "Insert")) {
        id = nucpack::Gen_ID64();
        record.setAttribute("ID", id);
    }
    const std::int64_t version = nucpack::GetInt64Attr(record, "VERSION", 0);
    // A record the card refuses leaves the card with the record it had.
    xml::Element keptRecord = FRecord;
    std::string keptAction = FDocAction;
    const std::int64_t keptID = FID, keptVersion = FVersion;
    const bool keptCopy = FIsCopy;
    // The new identity is in place before the reading, so XMLToForm already sees the ID, version
    // and copy flag of the record it reads.
    FRecord = record;
    FDocAction = action;
    FID = id;
    FVersion = version;
    FIsCopy = nucpack::GetBoolAttr(record, "IsCopy", false);
    // The function runs only if the reading fails, and at most once, which is why the kept action
    // may be moved out.
    ReadRecord(FRecord, [&] {
        FRecord = keptRecord;
        FDocAction = std::move(keptAction);
        FID = keptID;
        FVersion = keptVersion;
        FIsCopy = keptCopy;
    });
    // Filling the controls may have set the flag through their change handlers, so it is cleared
    // after the reading.
    SetIsModified(false);
    if (Visible())
        ShowFormCaption();
}

void TStdObjectForm::ReadRecord(xml::Element& Element, const std::function<void()>& GiveBackOwn)
{
    if (FLoading) { // a reading inside a reading: the outer one keeps
        XMLToForm(Element);
        return;
    }
    // Taken before XMLToForm touches anything; whatever needs more than a control's value has to
    // be registered through KeepForLoad while the reading runs.
    std::vector<TControlValue> controls;
    CollectControlValues(*this, controls);
    const bool modified = FModified;
    const int mode = FCurMode;
    FLoading = true;
    FLoadGiveBack.clear();
    FLoadKeptStores.clear();
    try {
        XMLToForm(Element);
    } catch (...) {
        // Cleared first, so that handlers set off by the restoring cannot register further steps.
        // The steps move to a local list for the same reason.
        FLoading = false;
        std::vector<std::function<void()>> steps = std::move(FLoadGiveBack);
        FLoadGiveBack.clear();
        FLoadKeptStores.clear();
        GiveBackOwn();
        // The controls first, the stores after them: what a control's change
        // handler writes meanwhile is then replaced by the kept rows, which
        // data-aware controls show again.
        RestoreControlValues(*this, controls);
        // Undone in reverse: steps registered as 1, 2, 3 run as 3, 2, 1, so each finds the state
        // it was registered in.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            try {
                (*step)();
            } catch (const std::exception&) {
                // The error of the reading is the one to report.
            }
        }
        if (FCurMode != mode) {
            try {
                SetCurMode(mode);
            } catch (const std::exception&) {
            }
        }
        // Set after all the restoring, whose change handlers may have altered the flag; then the
        // original error goes on to the caller.
        FModified = modified;
        throw;
    }
    FLoading = false;
    // The record was accepted, so the kept rows and steps are dropped.
    FLoadGiveBack.clear();
    FLoadKeptStores.clear();
}

void TStdObjectForm::KeepForLoad(std::function<void()> GiveBack)
{
    // Outside a reading the step is ignored, as nothing would ever run it.
    if (FLoading && GiveBack)
        FLoadGiveBack.push_back(std::move(GiveBack));
}

void TStdObjectForm::KeepStoreForLoad(nucpack::TNDataStore& Store)
{
    // A store is kept once per reading: a second copy could hold rows of the new record and put
    // those back instead of the old ones.
    if (!FLoading || std::find(FLoadKeptStores.begin(), FLoadKeptStores.end(), &Store) != FLoadKeptStores.end())
        return;
    FLoadKeptStores.push_back(&Store);
    std::vector<nucpack::TNRow> rows;
    rows.reserve(static_cast<std::size_t>(Store.GetRecordCount()));
    for (int i = 0; i < Store.GetRecordCount(); ++i)
        rows.push_back(Store.GetSafeRow(i));
    // The store may be freed before a failure (a frame dropped meanwhile):
    // it is given back only while the card still owns it somewhere.
    nucpack::TNDataStore* store = &Store;
    KeepForLoad([this, store, rows = std::move(rows)] {
        bool owned = false;
        // Walks the ownership tree with an explicit stack and only compares addresses, so a store
        // that was freed is not touched.
        std::vector<const vcl::TComponent*> owners{this};
        while (!owned && !owners.empty()) {
            const vcl::TComponent* o = owners.back();
            owners.pop_back();
            for (vcl::TComponent* c : OwnedComponents(*o)) {
                if (c == store)
                    owned = true;
                else if (c->ComponentCount() > 0)
                    owners.push_back(c);
            }
        }
        if (!owned)
            return;
        // Clearing and refilling form one update, and EndUpdate is called on the failing path too,
        // so the store is not left in update mode.
        store->BeginUpdate();
        try {
            store->Clear();
            for (const nucpack::TNRow& row : rows)
                store->AddRow(row);
        } catch (...) {
            store->EndUpdate();
            throw;
        }
        store->EndUpdate();
    });
}

std::string TStdObjectForm::GetRecordXML() const
{
    return FRecord.xml();
}

// Sends the card's present content as an update without the rest of SaveRecord: no Validate, no
// look at FSaveToServer, no clearing of the modified flag and no EVENT_SAVED.
void TStdObjectForm::StoreChanged()
{
    xml::Document doc;
    xml::Element record = doc.setDocumentElement(FRecord);
    FormToXML(record);
    Update(record);
    FRecord = record;
}

void TStdObjectForm::StoreNew()
{
    xml::Document doc;
    xml::Element record = doc.setDocumentElement(FRecord);
    // A record stored as new gets an ID of its own from the server.
    FID = nucpack::Gen_ID64();
    FVersion = 0;
    FormToXML(record);
    // FormToXML writes no version when FVersion is 0 but leaves one already in the record, so the
    // source's version is taken out here.
    record.removeAttribute("VERSION");
    Insert(record);
    FRecord = record;
}

// ---- modes

void TStdObjectForm::SetCurMode(int Mode)
{
    // Stored first, so code run by the input switching below sees the new mode. Any mode but
    // cmView enables input; Cancel stays usable in all of them.
    FCurMode = Mode;
    if (Mode == cmView)
        DisableInput();
    else
        EnableInput();
    actOK->SetEnabled(Mode != cmView);
    actApply->SetEnabled(Mode != cmView);
    if (Visible())
        ShowFormCaption();
}

void TStdObjectForm::DisableInput()
{
    SetInputEnabled(false);
}

void TStdObjectForm::EnableInput()
{
    SetInputEnabled(true);
}

void TStdObjectForm::SetInputEnabled(bool Enabled)
{
    // Leaves when nothing changes, so a second disabling does not overwrite the FDisabled list
    // that the next enabling needs.
    if (Enabled == !FInputDisabled)
        return;
    if (Enabled) {
        RestoreInputControls(FDisabled, OwnedComponents(*this));
        FDisabled.clear();
    } else {
        FDisabled = DisableInputControls(OwnedComponents(*this), {OKButton, CancelButton, ApplyButton});
    }
    // Updated before the hook is called, so that AfterEnabledChange finds the new state.
    FInputDisabled = !Enabled;
    AfterEnabledChange();
}

// ---- buttons

bool TStdObjectForm::DoSave(bool CloseCard)
{
    // Nothing is saved while viewing, even if the method is called past the disabled actions.
    if (FCurMode == cmView)
        return false;
    // A failed save is shown to the user and reported as false; the card stays open with what was
    // typed.
    try {
        Save();
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    if (CloseCard) {
        // A modal card ends through its result, which its caller reads; another one is simply
        // closed.
        if (Modal())
            SetModalResult(vcl::mrOk);
        else
            Close();
    }
    return true;
}

bool TStdObjectForm::OKClick()
{
    return DoSave(true);
}

bool TStdObjectForm::ApplyClick()
{
    return DoSave(false);
}

void TStdObjectForm::CancelClick()
{
    // Closes without saving and without asking about changes here.
    if (Modal())
        SetModalResult(vcl::mrCancel);
    else
        Close();
}

void TStdObjectForm::FormShow(vcl::TObject*)
{
    // The other places refresh the caption only on a visible card, so the first one is set here.
    ShowFormCaption();
}

void TStdObjectForm::ShowFormCaption()
{
    const std::string caption = GetFormCaption();
    // An empty text keeps the caption the form already has.
    if (!caption.empty())
        SetCaption(caption);
}

// ---- helpers of the books' cards

void RefuseInput(TStdObjectForm& Card, vcl::TWinControl* Focus, const std::string& Message, TRefusal Kind)
{
    // Focus moves before the throw, as the function does not return normally; null leaves it where
    // it is. Thrown from Validate, the exception reaches DoSave, which shows it and keeps the card
    // open.
    if (Focus)
        Card.SetActiveControl(Focus);
    if (Kind == TRefusal::ENError)
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    throw rtl::Exception(Message);
}

void ReadTextAttrs(const xml::Element& Element, std::span<const TTextAttr> Attrs)
{
    for (const TTextAttr& a : Attrs) {
        // A missing attribute reads as empty text, so the edit is cleared rather than left with
        // the previous record's value.
        const std::string text = Element.getAttribute(a.Name);
        a.Edit->SetText(a.Trimmed ? rtl::Trim(text) : text);
    }
}

void WriteTextAttrs(xml::Element& Element, std::span<const TTextAttr> Attrs)
{
    for (const TTextAttr& a : Attrs)
        Element.setAttribute(a.Name, a.Trimmed ? rtl::Trim(a.Edit->Text()) : a.Edit->Text());
}

} // namespace deskpack
