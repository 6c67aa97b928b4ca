/*
 * Shows the service register as a grid over a client-side store and narrows it by the filter panel
 * above the grid. StateServiceStore supplies the record layout, and the form's constructor binds
 * fields, columns and filter controls to it by column name. A change in a filter control goes to
 * FilterControlClick, while the row test itself is cdsFilterRecord, reached through the small
 * TRowFilter adapter that the form owns and installs. Init must read the payment-details switch
 * before the window shows, because FormShow uses it to decide whether to fold away part of the
 * panel. The module object at the end checks a system parameter before it lets the list open.
 */
#include "books/execution/StateServiceList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"



namespace execution {

// Returns a reference to a store obtained from ClientDM under the name "StateService", so callers
// do not own it. The column names are a contract: the field list in the constructor,
// cdsFilterRecord and CheckCellOf address values by these strings, and a renamed column compiles
// without complaint while breaking them.
nucpack::TNDataStore& StateServiceStore()
{
    using nucpack::ftLargeint;
    using nucpack::ftMemo;
    using nucpack::ftString;
    // The whole record: the card opens on the list's row.
    return product::ClientDM().Store(
        "StateService", deskpack::TableStore("STATESERVICE", {
                                                                 {"BUDGET_ID", ftLargeint},
                                                                 {"CODE", ftString, 50},
                                                                 {"CAPTION", ftString, 255},
                                                                 {"ADMIN_ID", ftLargeint},
                                                                 {"MAIN_ADMIN_ID", ftLargeint},
                                                                 {"IS_STATESERVICE", ftLargeint},
                                                                 {"IS_TRAFFIC_CODE", ftLargeint},
                                                                 {"SEND_TO_RPGU_FLAG", ftLargeint},
                                                                 {"SUPPLIER_NAME", ftString, 2000},
                                                                 {"SUPPLIER_POSTAL_ADDRESS", ftString, 300},
                                                                 {"REC_NAME", ftString, 2000},
                                                                 {"REC_ID", ftLargeint},
                                                                 {"REC_FACE_ACC_ID", ftLargeint},
                                                                 {"REC_ACC_ID", ftLargeint},
                                                                 {"LAWACT_ID", ftMemo},
                                                                 {"REC_TAXCODE", ftString, 12},
                                                                 {"REC_KPP", ftString, 9},
                                                                 {"EMAIL", ftString, 255},
                                                                 {"REC_ACCOUNT", ftString, 20},
                                                                 {"REC_BIC", ftString, 9},
                                                                 {"REC_CORACCOUNT", ftString, 20},
                                                                 {"REC_B_NAME", ftString, 255},
                                                                 {"REC_FACE_ACC", ftString, 20},
                                                                 {"AUTHOR_ID", ftLargeint},
                                                                 {"PI_ANAL_KIND", ftLargeint},
                                                                 {"PI_BUDGET_CODE", ftString, 106},
                                                                 {"PAY_OKTMO", ftString, 11},
                                                                 {"GROUND_ID", ftLargeint},
                                                                 {"TAXPERIOD", ftString, 10},
                                                                 {"GRND_DOC_NUMBER", ftString, 20},
                                                                 {"GRND_DOC_DATE", ftString, 10},
                                                                 {"PAYTYPE_ID", ftLargeint},
                                                                 {"DESCRIPTION", ftMemo},
                                                             }));
}

// Wrapping both sides in commas makes the search match whole items only. With List "5,12,30" the
// text searched is ",5,12,30,": Id "12" is found as ",12,", while Id "1" is not, although "12"
// contains it. An empty Id becomes ",," and so is not found in a list of real identifiers. Items
// must be separated by bare commas, since a space after a comma would prevent the match.
bool IdInList(const std::string& Id, const std::string& List)
{
    return ("," + List + ",").find("," + Id + ",") != std::string::npos;
}

// Adapts the deskpack filter interface to the form's cdsFilterRecord. It keeps a plain reference
// to the form, which is sound because the form owns the filter and detaches it before its own
// members go.
class TStateServiceListForm::TRowFilter : public deskpack::TFilter {
public:
    explicit TRowFilter(TStateServiceListForm& List) : FList(List) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        FList.cdsFilterRecord(Store, Row, Accept);
    }

private:
    TStateServiceListForm& FList;
};

TStateServiceListForm::TStateServiceListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("StateServiceListForm");
    SetCaption(SStateServiceListCaption);
    Constraints().MinWidth = 750;
    Constraints().MinHeight = 550;
    cds->SetDataStore(&StateServiceStore());

    // The register's rows hold only the organisations' IDs; the two lookup fields below turn
    // MAIN_ADMIN_ID and ADMIN_ID into the DESCRIPTION found in this data set.
    nucpack::TNDataSet* orgs = &deskpack::StdDM().cds_Org_();
    using deskpack::Field;
    using deskpack::Lookup;
    AddFields({
        Field(cdsCODE, "CODE", "Код").Size(50),
        Field(cdsCAPTION, "CAPTION", "Наименование услуги").Size(255).CountFooter(SStateServiceCountFooter),
        Lookup(cdsMainAdminDescription, "MainAdminDescription", "Главный администратор доходов (Учредитель)",
               "MAIN_ADMIN_ID", orgs, "DESCRIPTION")
            .Size(2000),
        Lookup(cdsAdminDescription, "AdminDescription", "Администратор начислений", "ADMIN_ID", orgs, "DESCRIPTION")
            .Size(2000),
        Field(cdsIS_STATESERVICE, "IS_STATESERVICE", "ГМУ (или платеж в бюджет)"),
        Field(cdsIS_TRAFFIC_CODE, "IS_TRAFFIC_CODE", "ПДД"),
        Field(cdsSEND_TO_RPGU_FLAG, "SEND_TO_RPGU_FLAG", "Выгружать на РПГУ"),
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsADMIN_ID, "ADMIN_ID", "Администратор начислений").Hidden().NoColumn(),
        Field(cdsMAIN_ADMIN_ID, "MAIN_ADMIN_ID", "Главный администратор доходов").Hidden().NoColumn(),
        Field(cdsSUPPLIER_NAME, "SUPPLIER_NAME", "Поставщик услуги").Size(2000).Hidden().NoColumn(),
        Field(cdsREC_NAME, "REC_NAME", "Получатель платежа").Size(2000).Hidden().NoColumn(),
        Field(cdsREC_ID, "REC_ID", "Получатель").Hidden().NoColumn(),
        Field(cdsREC_FACE_ACC_ID, "REC_FACE_ACC_ID", "Лицевой счет").Hidden().NoColumn(),
        Field(cdsREC_ACC_ID, "REC_ACC_ID", "Счет получателя").Hidden().NoColumn(),
    });
    // Columns are fetched by field name, so a field renamed in the list above must be renamed here
    // and in the lines that follow.
    Grid->ColumnByName("CAPTION").SetWidth(256);
    Grid->ColumnByName("MainAdminDescription").SetWidth(297);
    Grid->ColumnByName("AdminDescription").SetWidth(350);
    for (const char* name : {"IS_STATESERVICE", "IS_TRAFFIC_CODE", "SEND_TO_RPGU_FLAG"})
        Grid->ColumnByName(name).SetCheckboxes(true);
    // The numbers 4, 5 and 6 in the handler names match the zero-based places of the three flag
    // fields among the fields shown as columns. The binding goes by name, though, so reordering
    // the columns does not send a handler to the wrong flag.
    Grid->ColumnByName("IS_STATESERVICE").OnGetCellParams =
        deskpack::Bind(this, &TStateServiceListForm::GridColumns4GetCellParams);
    Grid->ColumnByName("IS_TRAFFIC_CODE").OnGetCellParams =
        deskpack::Bind(this, &TStateServiceListForm::GridColumns5GetCellParams);
    Grid->ColumnByName("SEND_TO_RPGU_FLAG").OnGetCellParams =
        deskpack::Bind(this, &TStateServiceListForm::GridColumns6GetCellParams);

    // ---- the filter panel
    pnl_StdListFilter->SetVisible(true);
    act_RestoreFilter->SetVisible(true);
    FilterPnlAction->SetVisible(true);
    nucpack::TNDataStore* orgStore = &product::OrgStore();
    nucpack::TNDataStore* accStore = &product::OrgAccountStore();
    // With MULTISELECT=1 the key value can be a comma list of IDs, which is why cdsFilterRecord
    // tests membership instead of equality. The account boxes below ask for MULTISELECT=0 and
    // still go through the same test, a single ID being a list of one.
    const char* orgParams = "MULTISELECT=1,DEFAULTROLEMASK=8704";
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtCodeFlt = ui.Edit("edtCodeFlt", "Код:", 50);
    edtCaptionFlt = ui.Edit("edtCaptionFlt", "Наименование:", 255);
    edtMainAdminFlt = ui.RefEdit("edtMainAdminFlt", "Главный администратор доходов (Учредитель):",
                                 {"ORG", "ID", "DESCRIPTION", orgParams, orgStore});
    edtAdminFlt = ui.RefEdit("edtAdminFlt", "Администратор начислений:",
                             {"ORG", "ID", "DESCRIPTION", orgParams, orgStore});
    pnlPaymentDetailsFilter = ui.Add<vcl::TPanel>("pnlPaymentDetailsFilter");
    // The heights here are tied together: this panel covers 96 to 192, the checkbox panel starts
    // at 192 and is 24 high, and the whole filter panel is 220. FormShow relies on this stacking
    // when it removes the middle panel, so a change to one figure calls for a look at the others.
    pnlPaymentDetailsFilter->SetBounds(0, 96, 740, 96);
    ui.On(pnlPaymentDetailsFilter);
    edtSupplierName = ui.Edit("edtSupplierName", "Поставщик услуги:", 2000);
    edtRecName = ui.RefEdit("edtRecName", "Получатель платежа:", {"ORG", "ID", "CAPTION", "MULTISELECT=1", orgStore});
    edtFaceAccount = ui.RefEdit("edtFaceAccount", "Лицевой счет:",
                                {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "MULTISELECT=0", accStore});
    edtRecAcc = ui.RefEdit("edtRecAcc", "Счет получателя:",
                           {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "MULTISELECT=0", accStore});
    // Returns the builder to the outer panel, so that the checkbox panel becomes a sibling of the
    // payment-details panel. Nested inside it, the checkboxes would vanish together with it in
    // FormShow.
    ui.On(pnl_StdListFilter);
    pnlCheckboxes = ui.Add<vcl::TPanel>("pnlCheckboxes");
    pnlCheckboxes->SetBounds(0, 192, 740, 24);
    ui.On(pnlCheckboxes);
    cbIsStateService = ui.CheckBox("cbIsStateService", "ГМУ (или платеж в бюджет)");
    cbIsTrafficCode = ui.CheckBox("cbIsTrafficCode", "ПДД");
    cbSendToRpguFlag = ui.CheckBox("cbSendToRpguFlag", "Выгружать на РПГУ");
    pnl_StdListFilter->SetHeight(220);

    // A new filter control needs two things: a handler hooked up here, and a matching condition in
    // cdsFilterRecord. Without the first a change goes unnoticed, without the second it has no
    // effect on the rows.
    for (vcl::TEdit* edit : {edtCodeFlt, edtCaptionFlt, edtSupplierName})
        edit->OnChange = [this](vcl::TObject* Sender) { FilterControlClick(Sender); };
    for (deskpack::TReferenceEdit* edit : {edtMainAdminFlt, edtAdminFlt, edtRecName, edtFaceAccount, edtRecAcc})
        edit->OnChange = [this](vcl::TObject* Sender) { FilterControlClick(Sender); };
    for (vcl::TCheckBox* box : {cbIsStateService, cbIsTrafficCode, cbSendToRpguFlag})
        box->OnClick = [this](vcl::TObject* Sender) { FilterControlClick(Sender); };

    // Installed last because cdsFilterRecord dereferences the filter controls, which must exist
    // before a row can be tested. SetOwnRowFilter is handed a raw pointer; ownership stays with
    // FFilter.
    FFilter = std::make_unique<TRowFilter>(*this);
    SetOwnRowFilter(FFilter.get());
}

TStateServiceListForm::~TStateServiceListForm()
{
    // FFilter is destroyed after this body but before the base class destructor runs. Detaching it
    // here keeps the base part from holding a pointer to a freed filter.
    SetOwnRowFilter(nullptr);
}

void TStateServiceListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                 bool SelectMode)
{
    // The reference boxes get the client object before the inherited Init, since that call already
    // shows the window.
    for (deskpack::TReferenceEdit* edit : {edtMainAdminFlt, edtAdminFlt, edtRecName, edtFaceAccount, edtRecAcc})
        edit->SetClientObject(Obj);
    // Read before the window shows (the inherited Init shows it).
    FPaymentDetails = deskpack::SysDM().GetSysParamValue(PaymentDetailsParam, true, "0") == "1";
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    const rtl::TCallParams params(Params);
    bool refilter = false;
    // Opening parameters can preset two of the checkboxes. "IS_TRAFFIC_CODE=1" ticks its box,
    // another non-empty value such as "0" clears it, and an absent or empty parameter leaves the
    // box as it was and asks for no refiltering.
    for (auto [name, box] : {std::pair{"IS_TRAFFIC_CODE", cbIsTrafficCode}, std::pair{"IS_STATESERVICE", cbIsStateService}})
        if (const std::string value = params.Value(name); !value.empty()) {
            box->SetChecked(value == "1");
            refilter = true;
        }
    // Runs once after both boxes are set, so the filter sees the final combination. There is no
    // originating control, hence the null sender.
    if (refilter)
        FilterControlClick(nullptr);
}

// Folds the payment-details filters away when the switch is off. The visibility test makes this a
// one-time step: the first pass takes the panel from 220 to 124, and a second show would otherwise
// subtract another 96.
void TStateServiceListForm::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    if (FPaymentDetails || !pnlPaymentDetailsFilter->Visible())
        return;
    // This box sits on the checkbox panel, which stays visible, so it has to be hidden separately.
    cbSendToRpguFlag->SetVisible(false);
    pnlPaymentDetailsFilter->SetVisible(false);
    // Moves the checkboxes up into the freed place, from 192 to 96, before the outer panel shrinks
    // by the same height.
    pnlCheckboxes->SetTop(pnlPaymentDetailsFilter->Top());
    pnl_StdListFilter->SetHeight(pnl_StdListFilter->Height() - pnlPaymentDetailsFilter->Height());
}

// A row is accepted when it passes every condition, and a control left empty or unticked passes
// any row. The values come from the store by row index, not from the data set's current record.
void TStateServiceListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Null becomes an empty string, so a row without a value fails as soon as the corresponding
    // text box is filled in.
    const auto text = [&](const char* field) {
        const rtl::Variant v = Store.GetValue(Row, field);
        return rtl::VarIsNull(v) ? std::string() : rtl::VarToStr(v);
    };
    // Compares the whole text exactly: "12" in the code box does not accept a row whose code is
    // "123".
    const auto sameText = [&](vcl::TEdit* edit, const char* field) {
        return edit->Text().empty() || text(field) == edit->Text();
    };
    // Both the null and the clear variant mean that nothing is chosen. Once something is chosen, a
    // row with a null ID is turned away, because its empty text is not an item of the list.
    const auto member = [&](deskpack::TReferenceEdit* edit, const char* field) {
        return rtl::VarIsNull(edit->KeyValue()) || rtl::VarIsClear(edit->KeyValue()) ||
               IdInList(text(field), rtl::VarToStr(edit->KeyValue()));
    };
    // A ticked box demands the value 1; an unticked one does not ask for 0 but lets both kinds of
    // row through.
    const auto flag = [&](vcl::TCheckBox* box, const char* field) {
        return !box->Checked() || rtl::VarToInt64Def(Store.GetValue(Row, field), 0) == 1;
    };
    Accept = sameText(edtCodeFlt, "CODE") && sameText(edtCaptionFlt, "CAPTION") &&
             member(edtMainAdminFlt, "MAIN_ADMIN_ID") && member(edtAdminFlt, "ADMIN_ID") &&
             member(edtRecName, "REC_ID") && sameText(edtSupplierName, "SUPPLIER_NAME") &&
             member(edtRecAcc, "REC_ACC_ID") && member(edtFaceAccount, "REC_FACE_ACC_ID") &&
             flag(cbIsStateService, "IS_STATESERVICE") && flag(cbIsTrafficCode, "IS_TRAFFIC_CODE") &&
             flag(cbSendToRpguFlag, "SEND_TO_RPGU_FLAG");
}

// Finds the row by its ID because the grid asks about whichever row it is drawing, which need not
// be the current one. A missing store, an unknown row ID or a null value all end as an unticked
// box. Any non-zero value ticks it, whereas the filter's flag test asks for exactly 1.
void TStateServiceListForm::CheckCellOf(nucpack::TNField* Field, std::int64_t RowId, grid::TGridCellParams& Params)
{
    nucpack::TNDataStore* store = cds->DataStore();
    int index = -1;
    bool ticked = false;
    if (store && store->GetByRowID(RowId, index))
        ticked = rtl::VarToInt64Def(store->GetValue(index, Field->FieldName()), 0) != 0;
    Params.CheckState = ticked ? grid::TCheckBoxState::cbChecked : grid::TCheckBoxState::cbUnchecked;
}

void TStateServiceListForm::GridColumns4GetCellParams(grid::TGridColumn&, std::int64_t RowId,
                                                      grid::TGridCellParams& Params)
{
    CheckCellOf(cdsIS_STATESERVICE, RowId, Params);
}

void TStateServiceListForm::GridColumns5GetCellParams(grid::TGridColumn&, std::int64_t RowId,
                                                      grid::TGridCellParams& Params)
{
    CheckCellOf(cdsIS_TRAFFIC_CODE, RowId, Params);
}

void TStateServiceListForm::GridColumns6GetCellParams(grid::TGridColumn&, std::int64_t RowId,
                                                      grid::TGridCellParams& Params)
{
    CheckCellOf(cdsSEND_TO_RPGU_FLAG, RowId, Params);
}

// ---- the module object

void TStateServiceModule::InternalInit()
{
    // The check comes before the inherited initialisation, so the exception leaves none of that
    // work begun. A parameter that is not set falls back to "0" and counts as off. Only the exact
    // text "0" blocks the opening, unlike the payment-details switch, which needs exactly "1".
    if (deskpack::SysDM().GetSysParamValue(GisGmpModuleParam, true, "0") == "0")
        throw rtl::Exception(SGisGmpModuleOff);
    TListModule::InternalInit();
}

// Both classes are built on the same form and the same reference name, so a change to the list
// form affects the module and the reference alike. The parameter check above belongs to the module
// class only.
KADREF_REGISTER_OBJECT_CLASS(TStateServiceModule);
KADREF_REGISTER_OBJECT_CLASS(TStateServiceReference);

} // namespace execution
