/*
 * Shows the revenue book's list over the SOURCE_SRCDOC table. Columns, budget filter and parameter
 * handling come from TSourceIndocListForm, which receives this store through its protected
 * constructor.
 */
#include "books/execution/SourceSrcdocList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& SourceSrcdocStore()
{
    // The columns must keep the names used for SOURCE_INDOC, since the inherited list binds its
    // fields by name and RowBudget looks for BUDGET_ID.
    return product::ClientDM().Store("srcSourceSrcDoc",
                                     deskpack::TableStore("SOURCE_SRCDOC", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                            {"CODE", nucpack::ftLargeint},
                                                                            {"DESCRIPTION", nucpack::ftString, 255}}));
}

TSourceSrcdocListForm::TSourceSrcdocListForm(vcl::TComponent* AOwner)
    : TSourceIndocListForm(AOwner, SourceSrcdocStore(), "Источники изменения бюджетных назначений по источникам")
{
    SetName("SourceSrcdocListForm");
}

std::unique_ptr<deskpack::TFilter> TSourceSrcdocReference::CreateFilter()
{
    // Built separately from the revenue reference's filter, but with the same budget rule.
    return std::make_unique<TSourceSrcdocFilter>(GetParams());
}

KADREF_REGISTER_OBJECT_CLASS(TSourceSrcdocModule);
KADREF_REGISTER_OBJECT_CLASS(TSourceSrcdocReference);

KADREF_REGISTER_REFERENCE_NAME("SOURCE_SRCDOC", "SourceSrcdocModule");
KADREF_REGISTER_REFERENCE_NAME("SOURCE_SRCDOC", "SourceSrcdocReference");

} // namespace execution
