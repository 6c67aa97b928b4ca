#include "books/organizations/ResppersonDocument_Form.h"

#include "books/organizations/ResppersonDocsDocument_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

namespace {

std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

// The last direct child of that name, or a null element.
xml::Element LastChildNamed(const xml::Element& Element, const char* Name)
{
    xml::Element found;
    for (const xml::Element& child : Element.childNodes())
        if (child.nodeName() == Name)
            found = child;
    return found;
}

} // namespace

TfrmResppersonDocument::TfrmResppersonDocument(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("frmResppersonDocument");
    SetCaption("Ответственное лицо");

    PageControl = new vcl::TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(PageControl);
        s->SetCaption(Caption);
        return s;
    };
    tsPerson = sheet("tsPerson", "Ответственное лицо");
    tsDocs = sheet("tsDocs", "Документ, удостоверяющий личность");

    deskpack::TFormBuilder ui(*this, tsPerson);
    CompanyEdit =
        ui.RefEdit("CompanyEdit", "Организация:", {"ORG", "ID", "CAPTION", "CONTRACTOR=1", &product::OrgStore()});
    CompanyEdit->SetReadOnly(true);
    CompanyEdit->SetColor(vcl::clBtnFace);
    CompanyEdit->SetTabStop(false);
    AppointmentEdit = ui.RefEdit(
        "AppointmentEdit", "Тип должности:", {"APPOINTMENT", "ID", "CAPTION", {}, &deskpack::StdDM().Appointment()});
    edtAppName = ui.Edit("edtAppName", "Наименование должности:", 255);
    FIOEdit = ui.Edit("FIOEdit", "ФИО:", 255);
    edtFamilyName = ui.Edit("edtFamilyName", "Фамилия:", 255);
    edtFirstName = ui.Edit("edtFirstName", "Имя:", 255);
    edtPatronymic = ui.Edit("edtPatronymic", "Отчество:", 255);
    PhoneEdit = ui.Edit("PhoneEdit", "Телефон:", 255);
    EmailEdit = ui.Edit("EmailEdit", "Электронный адрес:", 255);
    edtNote = ui.Edit("edtNote", "Примечание:", 255);
    cbxActualFlag = ui.CheckBox("cbxActualFlag", "Актуальное");
    AppointmentEdit->OnChange = deskpack::Bind(this, &TfrmResppersonDocument::AppointmentEditChange);
    AppointmentEdit->OnCloseOK = deskpack::Bind(this, &TfrmResppersonDocument::AppointmentEditChange);
    CompanyEdit->OnChange = deskpack::Bind(this, &TfrmResppersonDocument::CompanyEditChange);

    // ---- the identity document
    ResppersonDocs = new nucpack::TNDataStore(this);
    ResppersonDocs->SetName("ResppersonDocs");
    ResppersonDocs->AddField("ID", nucpack::ftLargeint);
    ResppersonDocs->AddField("VERSION", nucpack::ftLargeint);
    ResppersonDocs->AddField("NAME", nucpack::ftString, 50);
    ResppersonDocs->AddField("SERIAL", nucpack::ftString, 10);
    ResppersonDocs->AddField("DOCNUMBER", nucpack::ftString, 10);
    ResppersonDocs->AddField("GIVEN_ORG", nucpack::ftString, 255);
    ResppersonDocs->AddField("GIVEN_DATE", nucpack::ftDate);
    ResppersonDocs->AddField("RESPPERSON_ID", nucpack::ftLargeint);
    ResppersonDocs->AddIndex("ByID", "ID");
    cdsDocs = deskpack::AddDataSet(*this, "cdsDocs", *ResppersonDocs);
    ResppersonDocsGrid = ui.On(tsDocs).Add<nucpack::TNDBGrid>("ResppersonDocsGrid");
    ResppersonDocsGrid->SetDataSet(cdsDocs);
    nucpack::TNField *fName, *fSerial, *fNumber, *fGivenOrg, *fGivenDate;
    deskpack::AddFields(*cdsDocs, ResppersonDocsGrid,
                        {
                            deskpack::Field(fName, "NAME", "Наименование документа"),
                            deskpack::Field(fSerial, "SERIAL", "Серия"),
                            deskpack::Field(fNumber, "DOCNUMBER", "Номер"),
                            deskpack::Field(fGivenOrg, "GIVEN_ORG", "Кем выдан"),
                            deskpack::Field(fGivenDate, "GIVEN_DATE", "Дата выдачи"),
                        });
    DocActions = new vcl::TActionList(this);
    DocActions->SetName("DocActions");
    ResppersonDocsNewAction = DocActions->AddAction("ResppersonDocsNewAction", "Создать", "F9");
    ResppersonDocsEditAction = DocActions->AddAction("ResppersonDocsEditAction", "Редактировать", "F4");
    ResppersonDocsDeleteAction = DocActions->AddAction("ResppersonDocsDeleteAction", "Удалить", "F8");
    ResppersonDocsNewAction->OnExecute =
        deskpack::BindShowingErrors(this, &TfrmResppersonDocument::ResppersonDocsNewActionExecute);
    ResppersonDocsEditAction->OnExecute =
        deskpack::BindShowingErrors(this, &TfrmResppersonDocument::ResppersonDocsEditActionExecute);
    ResppersonDocsDeleteAction->OnExecute =
        deskpack::BindShowingErrors(this, &TfrmResppersonDocument::ResppersonDocsDeleteActionExecute);
    for (vcl::TAction* action : {ResppersonDocsNewAction, ResppersonDocsEditAction, ResppersonDocsDeleteAction})
        action->OnUpdate = [this](vcl::TObject*) { UpdateDocActions(); };
    ResppersonDocsGrid->OnDblClick = deskpack::ShowingErrors([this] {
        if (ResppersonDocsEditAction->Enabled())
            ResppersonDocsEditActionExecute(nullptr);
    });

    actOK->OnExecute = deskpack::BindShowingErrors(this, &TfrmResppersonDocument::OKActionExecute);
    actApply->OnExecute = deskpack::BindShowingErrors(this, &TfrmResppersonDocument::ApplyActionExecute);
    cdsDocs->Open();
    UpdateDocActions();
}

void TfrmResppersonDocument::UpdateDocActions()
{
    const bool empty = ResppersonDocs->GetRecordCount() == 0;
    const bool editing = CurMode() == deskpack::cmEdit;
    ResppersonDocsNewAction->SetEnabled(empty && editing);
    ResppersonDocsEditAction->SetEnabled(!empty);
    ResppersonDocsDeleteAction->SetEnabled(!empty && editing);
}

std::string TfrmResppersonDocument::GetFormCaption()
{
    return FCaption;
}

void TfrmResppersonDocument::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    FShown = true;
}

void TfrmResppersonDocument::XMLToForm(xml::Element& Element)
{
    // The edits show the names of their keys from these.
    for (nucpack::TNDataStore* lookup : {&deskpack::StdDM().Appointment(), &product::OrgStore()})
        if (!lookup->Active())
            lookup->SetActive(true);
    if (!FShown) {
        FFromMenu = Element.getAttribute("FROM_MENU") == "True";
        FFromOrg = Element.getAttribute("FROM_ORG") == "True";
    }
    // A pasted person keeps the card's organization; none stays none, so
    // that the organization check still applies.
    if (IsPasting() && (FFromOrg || !FShown))
        Element.setAttribute("ORG_ID", KeyText(*CompanyEdit));
    TStdDocumentForm::XMLToForm(Element);

    if (Element.getAttribute("DocAction") == "Insert") {
        FCaption = SNewRespperson;
        CompanyEdit->SetReadOnly(!FFromMenu);
        if (FFromMenu) {
            PageControl->SetActivePage(tsPerson);
            SetActiveControl(CompanyEdit);
        }
    } else {
        FCaption = SEditRespperson;
        CompanyEdit->SetReadOnly(true);
    }
    CompanyEdit->SetKeyValue(rtl::Variant(Element.getAttribute("ORG_ID")));
    AppointmentEdit->SetKeyValue(rtl::Variant(Element.getAttribute("APPOINTMENT_ID")));
    edtAppName->SetText(Element.getAttribute("APPOINTMENT_NAME"));
    FIOEdit->SetText(Element.getAttribute("FIO"));
    edtFamilyName->SetText(Element.getAttribute("FAMILY_NAME"));
    edtFirstName->SetText(Element.getAttribute("FIRST_NAME"));
    edtPatronymic->SetText(Element.getAttribute("PATRONYMIC"));
    PhoneEdit->SetText(Element.getAttribute("PHONE"));
    EmailEdit->SetText(Element.getAttribute("EMAIL"));
    edtNote->SetText(Element.getAttribute("NOTE"));
    cbxActualFlag->SetChecked(!Element.hasAttribute("ACTUAL_FLAG") || Element.getAttribute("ACTUAL_FLAG") == "1");

    if (const xml::Element docs = LastChildNamed(Element, "RESPPERSONDOCS"))
        ResppersonDocs->PutXMLData(docs);
    else
        ResppersonDocs->Clear();
    if (!LastChildNamed(Element, "RESPPERSONDOCS") && !FFromOrg && !GetIsNew() && !IsPasting())
        ReadStoredDocs();
    if (!cdsDocs->Active())
        cdsDocs->Open();
    UpdateDocActions();
}

void TfrmResppersonDocument::ReadStoredDocs()
{
    // The list's rows carry no documents: without them the card would save
    // the person without the documents he has.
    xml::Element request = nucpack::NewRequest("REFERENCE", "get");
    request.setAttribute("ref_name", RefName());
    request.setAttribute("ID", ID());
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    if (const xml::Element docs = LastChildNamed(reply.documentElement(), "RESPPERSONDOCS"))
        ResppersonDocs->PutXMLData(docs);
}

void TfrmResppersonDocument::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ORG_ID", KeyText(*CompanyEdit));
    Element.setAttribute("APPOINTMENT_ID", KeyText(*AppointmentEdit));
    Element.setAttribute("APPOINTMENT_NAME", edtAppName->Text());
    Element.setAttribute("FIO", FIOEdit->Text());
    Element.setAttribute("FAMILY_NAME", edtFamilyName->Text());
    Element.setAttribute("FIRST_NAME", edtFirstName->Text());
    Element.setAttribute("PATRONYMIC", edtPatronymic->Text());
    Element.setAttribute("PHONE", PhoneEdit->Text());
    Element.setAttribute("EMAIL", EmailEdit->Text());
    Element.setAttribute("NOTE", edtNote->Text());
    Element.setAttribute("ACTUAL_FLAG", cbxActualFlag->Checked() ? "1" : "0");
    // The documents as the card holds them now, in place of those read.
    while (xml::Element old = LastChildNamed(Element, "RESPPERSONDOCS"))
        Element.removeChild(old);
    xml::Document owner;
    xml::Element docs = Element.appendChild(owner.createElement("RESPPERSONDOCS"));
    ResppersonDocs->GetXMLData(docs, "RESPPERSONDOCS");
}

void TfrmResppersonDocument::Validate()
{
    TStdDocumentForm::Validate();
    const auto refuse = [this](vcl::TWinControl* Control, const char* Message) {
        PageControl->SetActivePage(tsPerson);
        SetActiveControl(Control);
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    };
    if (CompanyEdit->IsEmpty() && !FFromOrg)
        refuse(CompanyEdit, SNoResppersonOrg);
    if (AppointmentEdit->IsEmpty())
        refuse(AppointmentEdit, SNoResppersonAppointment);
    if (rtl::Trim(FIOEdit->Text()).empty())
        refuse(FIOEdit, SNoResppersonFio);
}

void TfrmResppersonDocument::OKActionExecute(vcl::TObject*)
{
    if (IsModified() || FDocsChanged)
        SetIsModified(true);
    if (FFromOrg) {
        // Checked and handed back to the organization card, which saves it.
        SetSaveToServer(false);
    }
    OKClick();
}

void TfrmResppersonDocument::ApplyActionExecute(vcl::TObject*)
{
    if (IsModified() || FDocsChanged)
        SetIsModified(true);
    ApplyClick();
}

void TfrmResppersonDocument::AppointmentEditChange(vcl::TObject*)
{
    if (edtAppName->Text().empty())
        edtAppName->SetText(AppointmentEdit->Text());
}

void TfrmResppersonDocument::CompanyEditChange(vcl::TObject*)
{
    const std::int64_t org = rtl::VarToInt64Def(CompanyEdit->KeyValue(), 0);
    if (org <= 0)
        return;
    if (CurMode() == deskpack::cmEdit && product::QEL2StdDM().GetOrgAccessToOrg(org) < 2) {
        SetCurMode(deskpack::cmView);
        UpdateDocActions();
    }
}

// ---- the identity document

void TfrmResppersonDocument::ResppersonDocsNewActionExecute(vcl::TObject*)
{
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(ResppersonDocsRefName));
    record.setAttribute("DocAction", "Insert");
    record.setAttribute("ReadOnly", "False");
    OpenChildDocument(ResppersonDocsRefName, ResppersonDocsChild, record);
}

void TfrmResppersonDocument::ResppersonDocsEditActionExecute(vcl::TObject*)
{
    if (!cdsDocs->Active() || cdsDocs->IsEmpty())
        return;
    const std::int64_t rowId = cdsDocs->GetRowID();
    int index = -1;
    if (!ResppersonDocs->GetByRowID(rowId, index))
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(ResppersonDocsRefName));
    ResppersonDocs->GetXMLRow(index, record);
    record.setAttribute("RESPPERSON_ID", ID());
    OpenChildDocument(ResppersonDocsRefName, std::string(ResppersonDocsChild) + "_" + std::to_string(rowId), record);
}

void TfrmResppersonDocument::ResppersonDocsDeleteActionExecute(vcl::TObject*)
{
    if (!cdsDocs->Active() || cdsDocs->IsEmpty())
        return;
    const std::int64_t rowId = cdsDocs->GetRowID();
    const std::string childName = std::string(ResppersonDocsChild) + "_" + std::to_string(rowId);
    com::ComPtr<host::IClientObject> child = FindChild(childName);
    if (child) {
        host::WordBool canClose = host::WordTrue;
        if (com::FAILED(child->CloseQuery(&canClose)) || !canClose)
            return;
    }
    if (nucpack::ShowMessage(SDeleteResppersonDoc, 0x31) != 1)
        return;
    int index = -1;
    if (ResppersonDocs->GetByRowID(rowId, index))
        ResppersonDocs->DeleteRow(index);
    if (child) {
        host::WordBool visible = host::WordFalse;
        if (com::SUCCEEDED(child->Get_Visible(&visible)) && visible)
            child->Close();
    }
    FDocsChanged = true;
    cdsDocs->SoftRefresh();
    UpdateDocActions();
}

void TfrmResppersonDocument::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                         bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED || !Sender)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    if (name.find(ResppersonDocsChild) == std::string::npos)
        return;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    if (!doc)
        return;
    Handled = true;
    xml::Element row = deskpack::ChildRecord(doc.Get());
    if (name == ResppersonDocsChild) {
        row.setAttribute("ID", nucpack::Gen_ID());
        ResppersonDocs->AddXMLRow(row);
    } else {
        const std::string prefix = std::string(ResppersonDocsChild) + "_";
        const std::int64_t rowId = name.rfind(prefix, 0) == 0 ? rtl::StrToInt64Def(name.substr(prefix.size()), -1) : -1;
        int index = -1;
        if (!ResppersonDocs->GetByRowID(rowId, index))
            throw nucpack::ENError(SResppersonDocNotFound, nucpack::NERR_INPUT);
        ResppersonDocs->UpdateXMLRow(index, row);
    }
    FDocsChanged = true;
    cdsDocs->SoftRefresh();
    UpdateDocActions();
}

KADREF_REGISTER_OBJECT_CLASS(TResppersonDocument);

} // namespace organizations
