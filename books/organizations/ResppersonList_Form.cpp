/*
 * Builds the list of responsible persons and keeps its rows, filter and actions in step with the
 * call parameters and the user's access. Init turns the parameter text into an organization and a
 * changeable-or-locked flag, then puts the organization into edtOrg, which cdsFilterRecord reads
 * for every row it judges. ACCESS_MODE ties the rest together: the filter hides rows without a
 * positive level, NotifyEvent fills in levels missing after a save, and CheckActionsEnabled may
 * consult the current row's level before it leaves deletion enabled.
 */
#include "books/organizations/ResppersonList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

nucpack::TNDataStore& ResppersonBookStore()
{
    return product::ResppersonStore();
}

// The two forms are told apart by an upper-case "SOFT" anywhere in the text. "SOFT=1,ORG_ID=25"
// gives Soft true and OrgID 25, "SOFT=0,ORG_ID=25" the same organization with Soft false, and " 25
// " is trimmed and read as 25. Empty or non-numeric plain text gives -1.
TResppersonParams::TResppersonParams(const std::string& Params)
{
    if (Params.find("SOFT") != std::string::npos) {
        const rtl::TCallParams pairs(Params);
        Soft = pairs.Value("SOFT") == "1";
        OrgID = pairs.Int64Def("ORG_ID", -1);
    } else {
        OrgID = rtl::StrToInt64Def(rtl::Trim(Params), -1);
    }
}

TfrmResppersonList::TfrmResppersonList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frmResppersonList");
    SetCaption(SResppersonListCaption);
    cds->SetDataStore(&ResppersonBookStore());

    using deskpack::Calculated;
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsORG_ID, "ORG_ID", "Организация").Hidden().NoColumn(),
        Field(cdsAPPOINTMENT_ID, "APPOINTMENT_ID", "Должность").Hidden().NoColumn(),
        Calculated(cdsAPPOINTMENT_CAPTION, "APPOINTMENT_CAPTION", "Должность").Size(255),
        Field(cdsFIO, "FIO", "ФИО"),
        Field(cdsPHONE, "PHONE", "Телефон"),
        Calculated(cdsORG_CAPTION, "ORG_CAPTION", "Организация").Size(255),
        Field(cdsNOTE, "NOTE", "Примечание"),
        Field(cdsACTUAL_FLAG, "ACTUAL_FLAG", "Актуальное"),
        Field(cdsACCESS_MODE, "ACCESS_MODE", "Доступ").Hidden().NoColumn(),
    });
    cds->OnCalcFields = deskpack::Bind(this, &TfrmResppersonList::cdsCalcFields);
    cdsACTUAL_FLAG->OnGetText = deskpack::Bind(this, &TfrmResppersonList::cdsACTUAL_FLAGGetText);
    // CheckActionsEnabled looks at the current row's ACCESS_MODE, so the actions are judged again
    // whenever the current row changes.
    cds->AfterScroll = [this](nucpack::TNDataSet*) { CheckActionsEnabled(); };
    // The organization's name sorts by its key.
    Grid->ColumnByName("ORG_CAPTION").SetSortFieldName("ORG_ID");
    Grid->ColumnByName("ACTUAL_FLAG").SetAlignment(grid::TColumnAlignment::taCenter);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtOrg = ui.RefEdit("edtOrg", "Организация", {"ORG", "ID", "CAPTION", {}, &product::OrgStore()});
    edtOrg->OnChange = [this](vcl::TObject*) { FilterControlClick(edtOrg); };
    cbxActualFlag = ui.CheckBox("cbxActualFlag", "Актуальные");
    cbxActualFlag->OnClick = [this](vcl::TObject*) { FilterControlClick(cbxActualFlag); };

    // cdsFilterRecord reads edtOrg and cbxActualFlag, so both controls must exist before the
    // filter is installed.
    FFilter =
        std::make_unique<deskpack::TMethodFilter<TfrmResppersonList>>(*this, &TfrmResppersonList::cdsFilterRecord);
    SetOwnRowFilter(FFilter.get());
}

TfrmResppersonList::~TfrmResppersonList()
{
    // FFilter is destroyed before the base class part of the form; detaching it first keeps the
    // base from holding a dangling pointer.
    SetOwnRowFilter(nullptr);
}

void TfrmResppersonList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                              bool SelectMode)
{
    // FModuleMode may have been set beforehand through SetModuleMode, as TResppersonModule does;
    // passing it on keeps that choice.
    Init(RefName, Obj, Params, SelectMode, FModuleMode);
}

// Clearing matters as much as setting: a repeated Init without an organization must not keep
// filtering by the previous one.
void TfrmResppersonList::PresetOrg(const std::string& Params)
{
    if (!Params.empty() && FOrgID != -1)
        edtOrg->SetKeyValue(rtl::Variant(static_cast<long long>(FOrgID)));
    else
        edtOrg->Clear();
}

void TfrmResppersonList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                              bool SelectMode, bool ModuleMode)
{
    FModuleMode = ModuleMode;
    const TResppersonParams params(Params);
    FOrgID = params.OrgID;
    // "25" outside module mode locks the list to organization 25, while "SOFT=1,ORG_ID=25", empty
    // parameters or module mode leave the choice to the user.
    FOrgEditable = ModuleMode || Params.empty() || params.Soft;
    FilterPnlAction->SetVisible(FOrgEditable);
    edtOrg->SetClientObject(Obj);
    edtOrg->SetReadOnly(!FOrgEditable);
    PresetOrg(Params);
    // CheckActionsEnabled compares this level, so it is read before the framework's Init gets a
    // chance to update the actions.
    FAccessLevel = deskpack::SysDM().ObjectAccessLevel(RefName);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // A filter value the window settings restored does not replace it.
    PresetOrg(Params);
    if (cds->Active())
        cds->SoftRefresh();
}

void TfrmResppersonList::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // The defaults differ on purpose of the comparison: a row without an organization reads as -1
    // and an unreadable key as -2, so the two can't match by accident. Accept is only ever lowered
    // here, which preserves a refusal made earlier.
    if (!edtOrg->IsEmpty() &&
        rtl::VarToInt64Def(Store.GetValue(Row, "ORG_ID"), -1) != rtl::VarToInt64Def(edtOrg->KeyValue(), -2))
        Accept = false;
    if (Accept && cbxActualFlag->Checked() && rtl::VarToInt64Def(Store.GetValue(Row, "ACTUAL_FLAG"), 0) != 1)
        Accept = false;
    // A missing level counts as 0 and hides the row.
    if (Accept && rtl::VarToInt64Def(Store.GetValue(Row, "ACCESS_MODE"), 0) <= 0)
        Accept = false;
}

void TfrmResppersonList::cdsCalcFields(nucpack::TNDataSet* DataSet)
{
    deskpack::TStdDM& dm = deskpack::StdDM();
    const std::int64_t appointment = rtl::VarToInt64Def(DataSet->FieldByName("APPOINTMENT_ID").Value(), -1);
    DataSet->FieldByName("APPOINTMENT_CAPTION").SetAsString(dm.LookupText(dm.Appointment(), appointment, "CAPTION"));
    const std::int64_t org = rtl::VarToInt64Def(DataSet->FieldByName("ORG_ID").Value(), -1);
    DataSet->FieldByName("ORG_CAPTION").SetAsString(dm.GetOrgCaption(org));
}

void TfrmResppersonList::cdsACTUAL_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // Null and every value other than "1" show as the negative answer.
    Text = !Sender->IsNull() && Sender->AsString() == "1" ? "Да" : "Нет";
}

bool TfrmResppersonList::NewRecordXML(xml::Element& Element)
{
    Element.setAttribute("DocAction", "Insert");
    // In module mode the new record gets no organization, even if one is chosen in the filter;
    // otherwise it takes the filter's organization, or empty text when there is none.
    if (FModuleMode) {
        Element.setAttribute("FROM_MENU", "True");
    } else {
        Element.setAttribute("FROM_MENU", "False");
        Element.setAttribute("ORG_ID", edtOrg->IsEmpty() ? std::string() : rtl::VarToStr(edtOrg->KeyValue()));
    }
    return true;
}

void TfrmResppersonList::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                     bool& Handled)
{
    if (Event == host::EVENT_SAVED && rtl::UpperCase(deskpack::ObjectName(Sender)).find("INSERT") != std::string::npos)
        if (nucpack::TNDataStore* store = cds->DataStore(); store && store->Active())
            store->FetchNextPacket();
    if (!cds->Active())
        cds->Open();
    cds->SoftRefresh();
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
    // A row taken from a card's record carries no access level of its own:
    // it gets the user's level to its organization.
    if (Event == host::EVENT_SAVED)
        if (nucpack::TNDataStore* store = cds->DataStore(); store && store->Active()) {
            bool changed = false;
            // The walk goes over the store and not the data set, because the filter hides the very
            // rows that lack a level.
            for (int i = 0; i < store->GetRecordCount(); ++i)
                if (store->IsNull(i, store->GetFieldIndex("ACCESS_MODE"))) {
                    const std::int64_t org = rtl::VarToInt64Def(store->GetValue(i, "ORG_ID"), 0);
                    store->SetValue(i, "ACCESS_MODE", rtl::Variant(product::QEL2StdDM().GetOrgAccessToOrg(org)));
                    changed = true;
                }
            // Rows that have just received a positive level can now pass the filter; without this
            // second refresh they would stay hidden.
            if (changed && cds->Active())
                cds->SoftRefresh();
        }
}

void TfrmResppersonList::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    // The base class decides first and this step can only narrow its answer. At list level 3 the
    // current row's own level must be 3 too, so an empty list or a row of level 2 turns deletion
    // off.
    if (FAccessLevel == 3 && DeleteAction->Enabled())
        DeleteAction->SetEnabled(cds->Active() && !cds->IsEmpty() &&
                                 rtl::VarToInt64Def(cdsACCESS_MODE->Value(), 0) == 3);
}

KADREF_REGISTER_OBJECT_CLASS(TResppersonModule);
KADREF_REGISTER_OBJECT_CLASS(TResppersonReference);

} // namespace organizations
