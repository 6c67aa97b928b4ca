/*
 * Shows operation kinds by code and description from one store of a data module. The constructor
 * adds the fields but sets no store; the module object and the reference object each do that in
 * BindDataSets, so both work over the same store.
 */
#include "books/execution/OperKindList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& OperKindStore()
{
    return product::QEL2StdDM().Store(
        "OperKind",
        deskpack::TableStore("OPERKIND", {{"CODE", nucpack::ftString, 15}, {"DESCRIPTION", nucpack::ftString, 1000}}));
}

TOperKindListForm::TOperKindListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OperKindListForm");
    SetCaption("Виды операций по ЛС");

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(15),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(1000),
    });
}

void TOperKindListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                             bool SelectMode)
{
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The qualifier this-> is needed, since the argument Params hides the method of that name.
    // Just the exact value "1" turns marking on; otherwise the grid keeps its setting.
    if (this->Params().Value("MULTISELECT") == "1")
        Grid->SetAlternateSelection(true);
}

void TOperKindModule::BindDataSets(TOperKindListForm& List)
{
    List.cds->SetDataStore(&OperKindStore());
}

void TOperKindReference::BindDataSets(TOperKindListForm& List)
{
    List.cds->SetDataStore(&OperKindStore());
}

KADREF_REGISTER_OBJECT_CLASS(TOperKindModule);
KADREF_REGISTER_OBJECT_CLASS(TOperKindReference);

} // namespace execution
