/*
 * Supplies the store of planning rows and the list window over it. The store holds rows of
 * different budgets, so the window narrows them itself: the constructor binds the fields, attaches
 * the row filter and the code's text handler, then turns filtering on.
 */
#include "books/execution/BudgMandatePlanRefList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& BudgMandatePlanRefStore()
{
    // The text sizes are repeated in the list's fields and, for DESCRIPTION, in the card's edit;
    // change them together.
    return product::ClientDM().Store(
        "BudgMandatePlanRef", deskpack::TableStore("BUDGMANDATEPLANREF", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                          {"KES_CODE", nucpack::ftString, 15},
                                                                          {"KOEFF", nucpack::ftFloat},
                                                                          {"DESCRIPTION", nucpack::ftString, 255}}));
}

TBudgMandatePlanRefListForm::TBudgMandatePlanRefListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("BudgMandatePlanRefListForm");
    SetCaption("Справочник планирования ПОФ");
    cds->SetDataStore(&BudgMandatePlanRefStore());

    // The field pointers have no initial value and get theirs here, so the format and handler
    // lines must stay below this call.
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden(),
        deskpack::Field(cdsKES_CODE, "KES_CODE", "КОСГУ").Size(15),
        deskpack::Field(cdsKOEFF, "KOEFF", "Коэффициент (%)"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Комментарий").Size(255),
    });
    // The sections are for positive, negative and zero values: 1234.5 shows with grouped thousands
    // and two decimals, -2 as -2.00, zero as 0.00.
    cdsKOEFF->SetDisplayFormat(",0.00;-,0.00;0.00");
    cdsKES_CODE->OnGetText = deskpack::Bind(this, &TBudgMandatePlanRefListForm::cdsKES_CODEGetText);
    cds->OnFilterRecord = deskpack::Bind(this, &TBudgMandatePlanRefListForm::cdsFilterRecord);
    cds->SetFiltered(true);
}

void TBudgMandatePlanRefListForm::cdsFilterRecord(nucpack::TNDataSet*, bool& Accept)
{
    // Accept is only ever narrowed, so a row refused earlier stays refused. A row with a null
    // budget is dropped before its value is read as a number.
    Accept = Accept && !cdsBUDGET_ID->IsNull() && cdsBUDGET_ID->AsLargeInt() == deskpack::SysDM().CurrentBudgetID();
}

void TBudgMandatePlanRefListForm::cdsKES_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText)
{
    Text = product::Budgetcodeutils::FormatCodeFieldEx(Sender, DisplayText, '0');
}

KADREF_REGISTER_OBJECT_CLASS(TBudgMandatePlanRefModule);

} // namespace execution
