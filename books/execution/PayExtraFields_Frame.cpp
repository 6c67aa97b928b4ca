/*
 * Keeps nine fields of the current record and one reference edit in step, in both directions. A
 * data change rebuilds the edit's array value and text, and a click on the edit writes differing
 * elements back while FGuard holds off the rebuild. A save in the identifier editor takes another
 * path: NotifyEvent copies its answers straight into the fields. Init comes after construction and
 * before use, as it binds the data source and chains the change handler that the destructor puts
 * back.
 */
#include "books/execution/PayExtraFields_Frame.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdDocForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

namespace {

// The fields' order of the value: author, budget code, territory code,
// ground, tax period, document number, document date, payment type, kind.
constexpr int kValueOrder[] = {0, 2, 3, 4, 5, 6, 7, 8, 1};

} // namespace

Tfr_PayExtraFields::Tfr_PayExtraFields(vcl::TComponent* AOwner) : TStdFrame(AOwner)
{
    SetName("fr_ExtraFields");
    edtPaymentIndex = new deskpack::TReferenceEdit(this);
    edtPaymentIndex->SetName("edtPaymentIndex");
    edtPaymentIndex->SetParent(this);
    edtPaymentIndex->SetText("");
    edtPaymentIndex->SetRefName(PaymentIndexEditRefName);
    edtPaymentIndex->SetKeyFieldName("KeyString");
    edtPaymentIndex->SetResultFieldName("CaptionString");
    edtPaymentIndex->SetHint("Идентификатор платежа");
    edtPaymentIndex->SetBounds(0, 0, 400, 21);
    edtPaymentIndex->OnKeyDown = [this](vcl::TObject* s, std::uint16_t& k, vcl::TShiftState sh) {
        edtPaymentIndexKeyDown(s, k, sh);
    };
    edtPaymentIndex->OnKeyPress = [this](vcl::TObject* s, vcl::TKeyChar& k) { edtPaymentIndexKeyPress(s, k); };
    edtPaymentIndex->OnClick = [this](vcl::TObject* s) { edtPaymentIndexClick(s); };
    edtPaymentIndex->OnRefToEdit = [this](deskpack::TReferenceEdit* s, host::IReference* r, bool& h) {
        edtPaymentIndexRefToEdit(s, r, h);
    };
    edtPaymentIndex->Button()->SetName("edtPaymentIndex_btn");
    edtPaymentIndex->Button()->OnClick = [this](vcl::TObject* s) { edtPaymentIndexEditButtonClick(s); };

    btnRef = new controls::TEllipsisButton(this);
    btnRef->SetName("btnRef");
    btnRef->SetParent(this);
    btnRef->SetHint("Расшифровка идентификатора платежа");
    // Hidden until Init has given it a place beside the edit.
    btnRef->SetVisible(false);
    btnRef->OnClick = [this](vcl::TObject* s) { btnRefClick(s); };

    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    actCtrlsRef = ActionList->AddAction("actCtrlsRef", "Расшифровка", "Shift+F3");
    actCtrlsRef->OnExecute = [this](vcl::TObject* s) { btnRefClick(s); };
    actClearPayindex = ActionList->AddAction("actClearPayindex");
    actClearPayindex->SetHint("Очистить");
    actClearPayindex->OnExecute = [this](vcl::TObject* s) { actClearPayindexExecute(s); };
    actClearPayindex->OnUpdate = [this](vcl::TObject* s) { actClearPayindexUpdate(s); };
}

// Puts back the handler that Init replaced, because the one set there captures this frame. The
// data source therefore has to outlive the frame.
Tfr_PayExtraFields::~Tfr_PayExtraFields()
{
    if (FDataSource)
        FDataSource->OnDataChange = FPrevDataChange;
}

void Tfr_PayExtraFields::Init(host::IClientObject* Obj, vcl::TDataSource* DataSource, const std::string& AuthorField,
                              const std::string& AnalKindField, const std::string& BudgetCodeField,
                              const std::string& OkatoField, const std::string& GroundField,
                              const std::string& TaxPeriodField, const std::string& DocNumberField,
                              const std::string& DocDateField, const std::string& PayTypeField)
{
    // The button's place is counted from the edit's old width, so it is set before the edit is
    // narrowed. The edit loses one pixel less than the button's width, which makes them overlap by
    // one: with an edit of 400 and a button of 21, the button starts at 379 and the edit becomes
    // 380 wide.
    btnRef->SetBounds(edtPaymentIndex->Left() + edtPaymentIndex->Width() - btnRef->Width(), edtPaymentIndex->Top(),
                      btnRef->Width(), btnRef->Height());
    edtPaymentIndex->SetWidth(edtPaymentIndex->Width() - (btnRef->Width() - 1));
    btnRef->SetVisible(true);

    FObj = Obj;
    FDataSource = DataSource;
    edtPaymentIndex->SetClientObject(Obj);
    // The names are stored in the order of the enum, not in that of the value; kValueOrder maps
    // one to the other. An empty name stands for a field the record does not have.
    FFields = {AuthorField,    AnalKindField,  BudgetCodeField, OkatoField,  GroundField,
               TaxPeriodField, DocNumberField, DocDateField,    PayTypeField};
    if (FDataSource) {
        // The former handler is kept so that OwnerDataChange can pass events on to it. Init is
        // meant for one call per frame: after a second one with the same source, the saved handler
        // would be the frame's own.
        FPrevDataChange = FDataSource->OnDataChange;
        FDataSource->OnDataChange = [this](vcl::TObject* Sender, const std::string* FieldName) {
            OwnerDataChange(Sender, FieldName);
        };
    }
    SetHeight(edtPaymentIndex->Height() + 4);
    deskpack::AddButtonToEditExt(edtPaymentIndex, deskpack::TEditButtonKind::ebkClear, actClearPayindex, "Очистить");
}

void Tfr_PayExtraFields::SetReadOnly(bool Value)
{
    TStdFrame::SetReadOnly(Value);
    edtPaymentIndex->SetReadOnly(Value);
}

// Returns null when there is no source, its data set is not a TNDataSet, or Init got an empty
// name, so callers have to test the result. Index is a value of the enum below fCount, not a place
// in the edit's value.
nucpack::TNField* Tfr_PayExtraFields::Field(int Index)
{
    auto* dataSet = FDataSource ? dynamic_cast<nucpack::TNDataSet*>(FDataSource->DataSet()) : nullptr;
    if (!dataSet || FFields[Index].empty())
        return nullptr;
    return &dataSet->FieldByName(FFields[Index]);
}

// A missing field and a Null one both read as empty text, so the value built from them keeps all
// its places.
std::string Tfr_PayExtraFields::FieldText(int Index)
{
    nucpack::TNField* field = Field(Index);
    return field && !field->IsNull() ? field->AsString() : std::string();
}

int Tfr_PayExtraFields::GroundType()
{
    const std::int64_t ground = rtl::StrToInt64Def(rtl::Trim(FieldText(fGround)), 1);
    return product::ClientDM().GetPayGroundType(ground);
}

void Tfr_PayExtraFields::UpdateEditorValue()
{
    rtl::VariantArray value;
    std::string text;
    // The kind has index 1 but comes last of the nine, at place 8, and the budget code with index
    // 2 comes at place 1. The ground type is appended afterwards as element 9 of the array and is
    // not part of the text.
    for (const int index : kValueOrder) {
        value.emplace_back(FieldText(index));
        // A semicolon is put only after text that is not empty, so leading empty fields leave no
        // mark. With no author, budget code "182" and territory code "45" the text starts
        // "182;45", while the array still holds an empty first element. Places are to be taken
        // from the array.
        text += (text.empty() ? "" : ";") + FieldText(index);
    }
    value.emplace_back(GroundType());
    edtPaymentIndex->SetValue(rtl::Variant(std::move(value)), text);
}

void Tfr_PayExtraFields::UpdateFieldsValues()
{
    // While the count is above 0, OwnerDataChange does not rebuild the edit. Otherwise the first
    // field written could replace the edit's value with one made from fields that are only partly
    // updated.
    ++FGuard;
    try {
        auto* dataSet = FDataSource ? dynamic_cast<nucpack::TNDataSet*>(FDataSource->DataSet()) : nullptr;
        if (dataSet) {
            const rtl::Variant& value = edtPaymentIndex->KeyValue();
            const auto edit = [&] {
                if (dataSet->State() != vcl::TDataSetState::dsEdit && dataSet->State() != vcl::TDataSetState::dsInsert)
                    dataSet->Edit();
            };
            // A value that is not an array, such as the Null set by Clear, empties each bound
            // field.
            if (!value.IsArray()) {
                edit();
                for (int i = 0; i < fCount; ++i)
                    if (nucpack::TNField* field = Field(i))
                        field->Clear();
            } else {
                const rtl::VariantArray& items = value.AsArray();
                // The loop covers the nine ordered elements, so the ground type at place 9 is not
                // written anywhere. A shorter array leaves the remaining fields as they were.
                for (std::size_t e = 0; e < std::size(kValueOrder) && e < items.size(); ++e) {
                    nucpack::TNField* field = Field(kValueOrder[e]);
                    const std::string text = rtl::VarToStr(items[e]);
                    // Equal elements are skipped before edit() is reached, so a value that matches
                    // the record does not put the data set into edit state.
                    if (!field || text == FieldText(kValueOrder[e]))
                        continue;
                    edit();
                    if (text.empty())
                        field->Clear();
                    else
                        field->SetAsString(text);
                }
            }
        }
    } catch (...) {
        // The count has to come down on failure too, or the edit would stop following the record.
        --FGuard;
        throw;
    }
    --FGuard;
}

void Tfr_PayExtraFields::Clear()
{
    // The key is set first, because UpdateFieldsValues reads it and clears the fields when it
    // finds Null.
    edtPaymentIndex->SetKeyValue(rtl::Variant::Null());
    UpdateFieldsValues();
}

void Tfr_PayExtraFields::OwnerDataChange(vcl::TObject* Sender, const std::string* FieldName)
{
    // The former handler gets the event first, and gets it even while the guard is up.
    if (FPrevDataChange)
        FPrevDataChange(Sender, FieldName);
    if (FGuard > 0)
        return;
    // No field name means the record as a whole may have changed, so the edit is rebuilt. With a
    // name, it has to match one of the bound fields, letter case aside.
    bool ours = !FieldName;
    for (const std::string& name : FFields)
        ours = ours || (!name.empty() && FieldName && rtl::SameText(*FieldName, name));
    if (ours)
        UpdateEditorValue();
}

void Tfr_PayExtraFields::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                     bool& Handled)
{
    TStdFrame::NotifyEvent(Sender, Event, Data, Handled);
    // Reacts just to a save in the child that the edit's button opens, recognised by its name, and
    // not in a read-only frame. On these early returns Handled stays as the base left it.
    if (GetReadOnly() || Event != host::EVENT_SAVED || deskpack::ObjectName(Sender) != PayIndexChildName)
        return;
    com::ComPtr<host::IReference> ref = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    auto* dataSet = FDataSource ? dynamic_cast<nucpack::TNDataSet*>(FDataSource->DataSet()) : nullptr;
    if (!ref || !dataSet)
        return;
    // Fields can be assigned only in edit or insert state, so this comes before the loop.
    if (dataSet->State() != vcl::TDataSetState::dsEdit && dataSet->State() != vcl::TDataSetState::dsInsert)
        dataSet->Edit();
    static constexpr std::pair<int, const char*> answers[] = {
        {fAuthor, "AUTHOR_ID"},          {fAnalKind, "ANAL_KIND"},    {fBudgetCode, "BUDGET_CODE"},
        {fOkato, "PAY_OKATO"},           {fGround, "GROUND_ID"},      {fTaxPeriod, "TAXPERIOD"},
        {fDocNumber, "GRND_DOC_NUMBER"}, {fDocDate, "GRND_DOC_DATE"}, {fPayType, "PAYTYPE_ID"},
    };
    for (const auto& [index, name] : answers) {
        rtl::Variant value;
        com::OleCheck(ref->Get_FieldValues(name, &value));
        nucpack::TNField* field = Field(index);
        if (!field)
            continue;
        const std::string text = rtl::VarIsNull(value) || rtl::VarIsClear(value) ? std::string() : rtl::VarToStr(value);
        if (text.empty())
            field->Clear();
        else
            field->SetAsString(text);
    }
    // Rebuilds the edit from the finished set of fields. FGuard is not raised on this path, so the
    // writes above may already have caused rebuilds of their own.
    UpdateEditorValue();
    Handled = true;
}

void Tfr_PayExtraFields::edtPaymentIndexKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState)
{
    // Setting the key to 0 marks it as handled. Deleting is blocked because the text is derived
    // from the fields, while keys such as the arrows still pass.
    if (Key == vcl::VK_DELETE || Key == vcl::VK_BACK)
        Key = 0;
}

void Tfr_PayExtraFields::edtPaymentIndexKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    // Swallows each typed character for the same reason; the identifier is changed through the
    // windows or the clear action.
    Key = 0;
}

void Tfr_PayExtraFields::edtPaymentIndexClick(vcl::TObject*)
{
    // A read-only frame keeps its fields whatever the edit holds.
    if (GetReadOnly())
        return;
    UpdateFieldsValues();
}

void Tfr_PayExtraFields::edtPaymentIndexEditButtonClick(vcl::TObject*)
{
    if (!FObj)
        throw rtl::EInvalidOperation("Окно не связано с объектом");
    // An editor already open under this name is used again. NotifyEvent compares with the same
    // name, so the two have to agree.
    com::ComPtr<host::IReference> child = deskpack::FindChildObject(FObj, PayIndexChildName).As<host::IReference>();
    if (!child) {
        host::ILocalKernel* kernel = deskpack::ObjectKernel(FObj);
        com::OleCheck(
            kernel->CreateReference(PayIndexRefName, FObj, PayIndexChildName, edtPaymentIndex->RefParams(), &child));
        // Done at creation alone, so a child that is used again is not given the sink twice. The
        // object, not this frame, is the sink, and the save gets to NotifyEvent through it.
        com::OleCheck(child->AddNotifySink(FObj));
    }
    // Set on each click, since the frame may have changed its state after the child was made.
    com::OleCheck(child->Set_ReadOnly(GetReadOnly()));
    com::OleCheck(child->Show());
    // EAbort is the silent exception: it breaks off the rest of the click's handling without
    // showing a message.
    throw rtl::EAbort();
}

void Tfr_PayExtraFields::edtPaymentIndexRefToEdit(deskpack::TReferenceEdit*, host::IReference*, bool&)
{
    // The choice comes back as the book gives it.
}

std::string Tfr_PayExtraFields::ValueToBook(const rtl::Variant& Value)
{
    if (rtl::VarIsNull(Value) || rtl::VarIsClear(Value))
        return {};
    std::string text;
    if (Value.IsArray()) {
        for (const rtl::Variant& item : Value.AsArray())
            text += (text.empty() ? "" : ";") + rtl::VarToStr(item);
    } else {
        text = rtl::VarToStr(Value);
    }
    const std::int64_t kind = rtl::StrToInt64Def(rtl::Trim(FieldText(fAnalKind)), 0);
    // Kind and ground type are read from the fields, not from Value. With kind 3, ground type 2
    // and an array of "01", "182" and 2, the result is "3;2;01;182;2". An empty or non-numeric
    // kind counts as 0.
    return std::to_string(kind) + ";" + std::to_string(GroundType()) + ";" + text;
}

void Tfr_PayExtraFields::btnRefClick(vcl::TObject*)
{
    vcl::TSpeedButton* button = edtPaymentIndex->Button();
    vcl::TNotifyEvent handler = button->OnClick;
    // The edit's button does nothing while the window is being opened; its handler is put back on
    // both the normal and the failing way out.
    button->OnClick = nullptr;
    try {
        host::IClientObject* obj = edtPaymentIndex->ClientObject();
        if (!obj)
            throw rtl::EInvalidOperation("Окно не связано с объектом");
        const std::string childName = edtPaymentIndex->ChildName();
        com::ComPtr<host::IReference> book = deskpack::FindChildObject(obj, childName).As<host::IReference>();
        if (!book) {
            com::OleCheck(deskpack::ObjectKernel(obj)->CreateReference(PaymentIndexEditRefName, obj, childName,
                                                                       edtPaymentIndex->RefParams(), &book));
            com::OleCheck(book->AddNotifySink(obj));
        }
        host::WordBool found = false;
        com::OleCheck(book->Select("ReadOnly", rtl::Variant(edtPaymentIndex->ReadOnly() ? "1" : "0"), &found));
        const std::string& params = edtPaymentIndex->RefParams();
        // These two parameter texts are also passed on as selections, with an empty value, so they
        // reach a book that already existed. Other texts are given to it just at creation.
        if (params == "ClassificationsReadOnly" || params == "OnlyIncomeClassificationEnabled")
            com::OleCheck(book->Select(params, rtl::Variant(std::string()), &found));
        com::OleCheck(book->Select("KeyString", rtl::Variant(ValueToBook(edtPaymentIndex->KeyValue())), &found));
        com::OleCheck(book->Show());
    } catch (...) {
        button->OnClick = handler;
        throw;
    }
    button->OnClick = handler;
}

void Tfr_PayExtraFields::actClearPayindexExecute(vcl::TObject*)
{
    Clear();
    // Clear wrote the fields with the guard up, so the edit still holds Null. This gives it the
    // array form again, with empty elements and the ground type.
    UpdateEditorValue();
}

void Tfr_PayExtraFields::actClearPayindexUpdate(vcl::TObject*)
{
    actClearPayindex->SetEnabled(!GetReadOnly());
}

} // namespace execution
