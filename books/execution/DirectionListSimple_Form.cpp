/*
 * Shows the obligations of the current budget, narrowed by a list of type IDs, and lets another
 * window pick one. The type list is shared state: Init takes it from the call parameters,
 * SetParamsDataStore takes it from the type edit, and cdsFilterRecord tests rows against it. The
 * row filter is an object owned by the form and lent to the base class, so it is attached after
 * the list is opened and detached before it is destroyed. A saved document refreshes the open
 * list.
 */
#include "books/execution/DirectionListSimple_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace execution {

nucpack::TNDataStore& DirectionStore()
{
    return product::ClientDM().Store("Direction",
                                     deskpack::TableStore("DIRECTION", {{"DIRECTIONTYPE_ID", nucpack::ftLargeint},
                                                                        {"BUDGET_ID", nucpack::ftLargeint},
                                                                        {"DOC_NUMBER", nucpack::ftString, 15},
                                                                        {"DOC_DATE", nucpack::ftDateTime},
                                                                        {"DESCRIPTION", nucpack::ftString, 1000},
                                                                        {"PURPOSE", nucpack::ftString, 255},
                                                                        {"AMOUNT", nucpack::ftCurrency},
                                                                        {"ARTICLE_CODE", nucpack::ftLargeint}}));
}

// Adapts the form's cdsFilterRecord to the TFilter interface. It keeps a reference to the form and
// must not outlive it.
class TDirectionListSimpleForm::TRowFilter : public deskpack::TFilter {
public:
    explicit TRowFilter(TDirectionListSimpleForm& List) : FList(List) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        FList.cdsFilterRecord(Store, Row, Accept);
    }

private:
    TDirectionListSimpleForm& FList;
};

TDirectionListSimpleForm::TDirectionListSimpleForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("DirectionListSimpleForm");
    SetCaption("Список расходных обязательств");
    cds->SetDataStore(&DirectionStore());

    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsDIRECTIONTYPE_ID, "DIRECTIONTYPE_ID", "Тип").Hidden().NoColumn(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsDOC_NUMBER, "DOC_NUMBER", "Номер").Size(15),
        Field(cdsDOC_DATE, "DOC_DATE", "Дата"),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Заглавие").Size(1000),
        Field(cdsPURPOSE, "PURPOSE", "На цели").Size(255),
        Field(cdsAMOUNT, "AMOUNT", "Сумма"),
        Field(cdsARTICLE_CODE, "ARTICLE_CODE", "Код статьи"),
    });
    cdsAMOUNT->SetDisplayFormat(",0.00;-,0.00;0.00");

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    reDirectionType =
        ui.RefEdit("reDirectionType", {"lblDirectionType", "Типы расходных обязательств:", &lblDirectionType},
                   {.RefName = "DIRECTIONTYPE",
                    .KeyField = "ID",
                    .ResultField = "DESCRIPTION",
                    .RefParams = "MULTISELECT=1",
                    .LookupStore = nullptr});

    // Obligations are edited elsewhere: no New, no Delete.
    KeepActionsOff({NewAction, DeleteAction}, true);
    // Replaces the action's handler, so that choosing a row first passes through
    // SelectActionExecute.
    SelectAction->OnExecute = deskpack::BindShowingErrors(this, &TDirectionListSimpleForm::SelectActionExecute);
    FRowFilter = std::make_unique<TRowFilter>(*this);
}

TDirectionListSimpleForm::~TDirectionListSimpleForm()
{
    // The base class still holds the plain pointer to the filter and is destroyed after this
    // class, so the filter is detached before it is freed.
    SetOwnRowFilter(nullptr);
    FRowFilter.reset();
}

void TDirectionListSimpleForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                    bool SelectMode)
{
    // The edit gets its client object first, so it is already bound when the base opens the list.
    reDirectionType->SetClientObject(Obj);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The argument Params hides the method of the same name, hence this->. The method gives the
    // parsed call parameters, read after the base Init.
    const std::string types = rtl::Trim(this->Params().Value("DIRECTIONTYPE_LIST"));
    if (!types.empty()) {
        // Set directly as well as through the edit, so the filter attached below already sees the
        // fixed types. The edit holds the same list, so a later SetParamsDataStore reads the same
        // types again.
        FTypeList = types;
        reDirectionType->SetKeyValue(rtl::Variant(types));
        reDirectionType->SetReadOnly(true);
    }
    SetOwnRowFilter(FRowFilter.get());
}

void TDirectionListSimpleForm::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    // The edit allows several types, so its key may be a comma list such as 3,7. An empty edit
    // gives an empty list, which lifts the type limit.
    FTypeList = reDirectionType->IsEmpty() ? std::string() : rtl::VarToStr(reDirectionType->KeyValue());
}

void TDirectionListSimpleForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                           bool& Handled)
{
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED || !Sender)
        return;
    // Saves reported by objects that are not documents are ignored, and a list not yet open has
    // nothing to refresh.
    if (com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>() && cds->Active())
        cds->Refresh();
}

void TDirectionListSimpleForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // The row is read from the store by its handle, not through the cds fields, as those give the
    // dataset's current record and not the row under test.
    const nucpack::TNRowHandle handle = Store.HandleOf(Row);
    const int budgetField = Store.GetFieldIndex("BUDGET_ID");
    std::int64_t budget = 0;
    // A missing column or a value that is not a number counts as budget 0, so such a row passes
    // only if the current budget's ID is 0 too.
    if (budgetField < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(handle, budgetField)), budget))
        budget = 0;
    if (budget != deskpack::SysDM().CurrentBudgetID()) {
        Accept = false;
        return;
    }
    // Without a type list the incoming Accept is left as it is.
    if (FTypeList.empty())
        return;
    const int typeField = Store.GetFieldIndex("DIRECTIONTYPE_ID");
    // With the list 3,7 a row of type 7 is accepted and one of type 5 refused; if the store has no
    // type column, no row passes.
    Accept = typeField >= 0 && deskpack::IsInCommaList(FTypeList, rtl::Trim(Store.HandleAsString(handle, typeField)));
}

void TDirectionListSimpleForm::SelectActionExecute(vcl::TObject*)
{
    // The type edit may have changed since the last filtering. Filtering first means the record
    // handed back comes from rows that match the types now chosen.
    FilterControlClick(nullptr);
    SelectRecord();
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionSimpleModule);
KADREF_REGISTER_OBJECT_CLASS(TDirectionSimpleReference);

// The objects are named after DirectionSimple while the reference name is DIRECTION, so the link
// is registered explicitly, once for the module and once for the reference.
KADREF_REGISTER_REFERENCE_NAME("DIRECTION", "DirectionSimpleModule");
KADREF_REGISTER_REFERENCE_NAME("DIRECTION", "DirectionSimpleReference");

} // namespace execution
