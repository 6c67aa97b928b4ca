/*
 * Lists the fund sources of the current budget, optionally of one permission type only. The chosen
 * type lives in FFilter, which is filled from the call parameters in Init and from the filter edit
 * in SetParamsDataStore. The list's row filter asks FFilter first and then checks the budget. A
 * type given by the caller locks the edit, and that lock later tells InitFilterParams to put the
 * type back. New records take the filter's type and the current budget.
 */
#include "books/execution/FundSourceList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace execution {

// The window and the reference object both work on this store, so it holds rows of other budgets
// too if the server sends them; the window hides those with its own row filter.
nucpack::TNDataStore& FundSourceStore()
{
    return product::ClientDM().Store("FundSource",
                                     deskpack::TableStore("FUNDSOURCE", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                         {"CAPTION", nucpack::ftString, 100},
                                                                         {"CODE", nucpack::ftString, 15},
                                                                         {"PERMISSION_TYPE_ID", nucpack::ftLargeint}}));
}

// The list's own rows: the permission type's (the book's filter) of the
// current budget.
class TFundSourceListForm::TRowFilter : public deskpack::TFilter {
public:
    explicit TRowFilter(TFundSourceListForm& List) : FList(List) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        // FFilter is read through the form at each call, because it does not exist until Init.
        if (FList.FFilter)
            FList.FFilter->Filter(Store, Row, Accept);
        // cdsFilterRecord overwrites Accept instead of combining with it. Without this test, a row
        // refused for its type would be accepted again if its budget matched.
        if (Accept)
            FList.cdsFilterRecord(Store, Row, Accept);
    }

private:
    TFundSourceListForm& FList;
};

TFundSourceListForm::TFundSourceListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("FundSourceListForm");
    SetCaption("Источники образования средств");
    cds->SetDataStore(&FundSourceStore());

    product::TClientDM& dm = product::ClientDM();
    dm.PermissionType();
    using deskpack::Field;
    // The permission type appears twice: as the hidden ID and as a lookup column showing its
    // CAPTION. The lookup has no data set yet; Init supplies it.
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
        Field(cdsCODE, "CODE", "Код").Size(15),
        Field(cdsPERMISSION_TYPE_ID, "PERMISSION_TYPE_ID", "Тип разрешения").Hidden().NoColumn(),
        deskpack::Lookup(cdsPermissionType_LU, "PermissionType_LU", "Тип разрешения", "PERMISSION_TYPE_ID", nullptr,
                         "CAPTION")
            .Size(100),
    });
    // Only the displayed text goes through the mask; the field keeps the stored code.
    cdsCODE->OnGetText = deskpack::Bind(this, &TFundSourceListForm::cdsCODEGetText);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    cmb_PermissionType = ui.RefEdit("cmb_PermissionType", {"lblPermissionType", "Тип разрешения:", &lblPermissionType},
                                    {.RefName = "PERMISSION_TYPE",
                                     .KeyField = "ID",
                                     .ResultField = "CAPTION",
                                     .RefParams = {},
                                     .LookupStore = &dm.PermissionType()});
    FRowFilter = std::make_unique<TRowFilter>(*this);
}

TFundSourceListForm::~TFundSourceListForm()
{
    // The base holds a plain pointer to FRowFilter, so it is detached before the object is freed.
    // FFilter goes last because the row filter reads it.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
    FFilter.reset();
}

void TFundSourceListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                               bool SelectMode)
{
    cdsPermissionType_LU->SetLookupDataSet(&product::ClientDM().cds_Permission_Type_());
    cmb_PermissionType->SetClientObject(Obj);
    // Created once and kept if Init runs again.
    if (!FFilter)
        FFilter = std::make_unique<TFundSourceFilter>();
    // Attached before the base Init, so that it is in place when the list opens.
    SetOwnRowFilter(FRowFilter.get());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    FFilter->Restore(CallParams());
    // Only a type from the call parameters locks the edit; without one the user chooses freely.
    if (FFilter->PermissionTypeID != AllPermissionTypes) {
        cmb_PermissionType->SetKeyValue(rtl::Variant(static_cast<long long>(FFilter->PermissionTypeID)));
        cmb_PermissionType->SetReadOnly(true);
    }
    // The type was restored after the base Init, so the filter has to be applied again. The edit
    // must hold its key by now, because SetParamsDataStore takes the type from there.
    FilterControlClick(nullptr);
}

void TFundSourceListForm::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    // Before Init there is no filter to fill. A key that is not a number means all types, the same
    // as an empty edit.
    if (FFilter)
        FFilter->PermissionTypeID = cmb_PermissionType->IsEmpty()
                                        ? AllPermissionTypes
                                        : rtl::VarToInt64Def(cmb_PermissionType->KeyValue(), AllPermissionTypes);
}

void TFundSourceListForm::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    // A read-only edit marks a type fixed by the caller. An unlocked edit stays as the base left
    // it.
    if (FFilter && cmb_PermissionType->ReadOnly())
        cmb_PermissionType->SetKeyValue(rtl::Variant(static_cast<long long>(FFilter->PermissionTypeID)));
}

bool TFundSourceListForm::NewRecordXML(xml::Element& Element)
{
    // With no type chosen this writes "-1", which the card's XMLToForm shows as an empty
    // reference.
    Element.setAttribute("PERMISSION_TYPE_ID",
                         std::to_string(FFilter ? FFilter->PermissionTypeID : AllPermissionTypes));
    // The card does not write the budget: a new source is of the current
    // one, so that the list shows it once saved.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    return true;
}

void TFundSourceListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const int field = Store.GetFieldIndex("BUDGET_ID");
    std::int64_t budget = 0;
    // A missing field or unreadable budget counts as 0, so the row is shown only if the current
    // budget's ID is 0.
    if (field < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Store.HandleOf(Row), field)), budget))
        budget = 0;
    Accept = budget == deskpack::SysDM().CurrentBudgetID();
}

void TFundSourceListForm::cdsCODEGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // A null code skips the mask, so that it is not laid out as if it were a real code.
    if (Sender->IsNull()) {
        Text = Sender->AsString();
        return;
    }
    Text = product::Budgetcodeutils::FormatCode(Sender->AsString(),
                                                product::ExpenseDM().getCodetypeMask(FundSourceCodeType), '0', true);
}

// ---- the reference object

std::unique_ptr<deskpack::TFilter> TFundSourceReference::CreateFilter()
{
    // A separate filter built from the reference's own call parameters, independent of an open
    // window; the caller owns it.
    return std::make_unique<TFundSourceFilter>(GetParams());
}

// Both objects of the book are registered here: the module that opens the list and the reference
// that other forms choose from.
KADREF_REGISTER_OBJECT_CLASS(TFundSourceModule);
KADREF_REGISTER_OBJECT_CLASS(TFundSourceReference);

} // namespace execution
