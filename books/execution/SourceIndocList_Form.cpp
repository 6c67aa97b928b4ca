/*
 * Lists source records and limits them to a budget. The list window filters its rows through
 * cdsFilterRecord, while the reference object hands out a TSourceSrcdocFilter built from its call
 * parameters; both read a row's budget with RowBudget. The protected constructor lets a derived
 * list reuse the columns and the filter over another store. Init must run before the window's row
 * filter takes effect.
 */
#include "books/execution/SourceIndocList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

namespace {

// Reads BUDGET_ID as text and parses it. A store without the field, or a blank or non-numeric
// value, gives 0, so such a row belongs to budget 0 and does not raise an error.
std::int64_t RowBudget(nucpack::TNDataStore& Store, int Row)
{
    const int field = Store.GetFieldIndex("BUDGET_ID");
    std::int64_t budget = 0;
    if (field < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Store.HandleOf(Row), field)), budget))
        budget = 0;
    return budget;
}

} // namespace

nucpack::TNDataStore& SourceIndocStore()
{
    return product::ClientDM().Store("SourceIndoc",
                                     deskpack::TableStore("SOURCE_INDOC", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                           {"CODE", nucpack::ftLargeint},
                                                                           {"DESCRIPTION", nucpack::ftString, 255}}));
}

// ---- the filter

TSourceSrcdocFilter::TSourceSrcdocFilter(const std::string& Params)
{
    Restore(Params);
}

void TSourceSrcdocFilter::Restore(const std::string& Params)
{
    // The current budget is taken once, here; a later change of it reaches this filter only
    // through another Restore.
    BudgetID = deskpack::SysDM().CurrentBudgetID();
    std::int64_t multiBudget = -1;
    try {
        const rtl::TStringList items = rtl::ParseCallParams(Params);
        if (!nucpack::nd::ParseInt64(rtl::Trim(items.Values("MULTIBUDGET")), multiBudget))
            multiBudget = -1;
    } catch (const rtl::Exception&) {
        multiBudget = -1; // not parameter text: the current budget
    }
    // -1 is the mark for no limit that Filter tests. MULTIBUDGET=0, or no such parameter, keeps
    // the current budget.
    if (multiBudget == 1)
        BudgetID = -1;
}

void TSourceSrcdocFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // With BudgetID 5, a row of budget 5 is accepted and one of budget 7 refused. With -1 Accept
    // is left as the caller set it.
    if (BudgetID != -1)
        Accept = RowBudget(Store, Row) == BudgetID;
}

// ---- the list

TSourceIndocListForm::TSourceIndocListForm(vcl::TComponent* AOwner)
    : TSourceIndocListForm(AOwner, SourceIndocStore(), "Источники изменения бюджетных назначений по доходам")
{
    // The name is set here and not in the shared constructor, so a derived list gives its own.
    SetName("SourceIndocListForm");
}

TSourceIndocListForm::TSourceIndocListForm(vcl::TComponent* AOwner, nucpack::TNDataStore& Store,
                                           const std::string& Caption)
    : TStdListForm(AOwner)
{
    SetCaption(Caption);
    cds->SetDataStore(&Store);
    // Called for its effect, as the result is dropped; Init later points BUDGET_LU at this
    // module's cdsBudget_().
    deskpack::StdDM().Budget();
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsCODE, "CODE", "Код"),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
        deskpack::Lookup(cdsBUDGET_LU, "BUDGET_LU", "Бюджет", "BUDGET_ID", nullptr, "CAPTION").Size(512).Hidden(),
    });
    // The filter refers back to this form and is only created here; Init installs it.
    FRowFilter =
        std::make_unique<deskpack::TMethodFilter<TSourceIndocListForm>>(*this, &TSourceIndocListForm::cdsFilterRecord);
}

TSourceIndocListForm::~TSourceIndocListForm()
{
    // The filter is detached before it is freed, because the base class is destroyed later and
    // would otherwise still hold a pointer to it.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
}

void TSourceIndocListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                bool SelectMode)
{
    // The switches are looked for as plain text.
    Grid->SetAlternateSelection(Params.find("MULTISELECT=1") != std::string::npos);
    FAllBudgets = Params.find("MULTIBUDGET=1") != std::string::npos;
    // The lookup and the row filter are in place before the base Init, which opens the list.
    cdsBUDGET_LU->SetLookupDataSet(&deskpack::StdDM().cdsBudget_());
    SetOwnRowFilter(FRowFilter.get());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TSourceIndocListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Unlike TSourceSrcdocFilter, this asks for the current budget at every row, so a refiltering
    // follows a change of budget.
    Accept = FAllBudgets || RowBudget(Store, Row) == deskpack::SysDM().CurrentBudgetID();
}

std::unique_ptr<deskpack::TFilter> TSourceIndocReference::CreateFilter()
{
    return std::make_unique<TSourceSrcdocFilter>(GetParams());
}

KADREF_REGISTER_OBJECT_CLASS(TSourceIndocModule);
KADREF_REGISTER_OBJECT_CLASS(TSourceIndocReference);

KADREF_REGISTER_REFERENCE_NAME("SOURCE_INDOC", "SourceIndocModule");
KADREF_REGISTER_REFERENCE_NAME("SOURCE_INDOC", "SourceIndocReference");

} // namespace execution
