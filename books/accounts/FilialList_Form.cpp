/*
 * Lists the additional offices of banks, narrowed to one bank by the call parameters or by the
 * user's choice in edtBank. The chosen ID lives in FFilter: SetParamsDataStore copies the picker
 * into it, and InitFilterParams copies it back when the picker is locked. The form owns the filter
 * and lends the base a bare pointer to it, while the reference object creates separate filters.
 */
#include "books/accounts/FilialList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"

namespace accounts {

nucpack::TNDataStore& FilialStore()
{
    return deskpack::StdDM().Filial();
}

TFilialListForm::TFilialListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("FilialListForm");
    SetCaption("Дополнительные офисы банков");
    deskpack::TStdDM& dm = deskpack::StdDM();
    cds->SetDataStore(&dm.Filial());

    using deskpack::Field;
    using deskpack::Lookup;
    AddFields({
        Field(cdsID, "ID", "Номер").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsNAME, "NAME", "Наименование").Size(255),
        Field(cdsCODE, "CODE", "Код").Size(10).NoColumn(),
        Field(cdsBANK_ID, "BANK_ID", "BANK_ID").Hidden().NoColumn(),
        Lookup(cdsBANK_DESCRIPTION, "BANK_DESCRIPTION", "Банк", "BANK_ID", nullptr, "DESCRIPTION").Size(255).NoColumn(),
    });

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtBank = ui.RefEdit("edtBank", "Банк", {"BANK", "ID", "DESCRIPTION", "", &dm.Bank()});
}

TFilialListForm::~TFilialListForm()
{
    // The base's pointer is withdrawn before reset frees the filter, so it never points at a dead
    // object.
    SetOwnRowFilter(nullptr);
    FFilter.reset();
}

void TFilialListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                           bool SelectMode)
{
    // The bank names come from the shared bank set.
    cdsBANK_DESCRIPTION->SetLookupDataSet(&deskpack::StdDM().cds_Bank_());
    edtBank->SetClientObject(Obj);
    // A repeated Init keeps the same filter object; Restore below loads the new parameters into
    // it.
    if (!FFilter)
        FFilter = std::make_unique<TFilialFilter>(Params, SelectMode, *cds->DataStore());
    InstallFilter();
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // Restored after the base Init, since a SetParamsDataStore run with edtBank still empty would
    // have set BankID to AllBanks.
    FFilter->Restore(CallParams());
    if (FFilter->BankID >= 0) {
        edtBank->SetKeyValue(rtl::Variant(static_cast<long long>(FFilter->BankID)));
        edtBank->SetReadOnly(true);
    }
    FilterControlClick(nullptr);
}

void TFilialListForm::InstallFilter()
{
    SetOwnRowFilter(FFilter.get());
}

void TFilialListForm::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    if (FFilter)
        FFilter->BankID = edtBank->IsEmpty() ? AllBanks : rtl::VarToInt64Def(edtBank->KeyValue(), AllBanks);
}

void TFilialListForm::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    if (FFilter && edtBank->ReadOnly() && FFilter->BankID >= 0)
        edtBank->SetKeyValue(rtl::Variant(static_cast<long long>(FFilter->BankID)));
}

bool TFilialListForm::NewRecordXML(xml::Element& Element)
{
    // With no bank chosen this writes "-1", which the office card opens as no bank.
    Element.setAttribute("BANK_ID", std::to_string(FFilter ? FFilter->BankID : AllBanks));
    return true;
}

// ---- the reference object

std::unique_ptr<deskpack::TFilter> TFilialReference::CreateFilter()
{
    return std::make_unique<TFilialFilter>(GetParams(), true, FilialStore());
}

KADREF_REGISTER_OBJECT_CLASS(TFilialModule);
KADREF_REGISTER_OBJECT_CLASS(TFilialReference);

} // namespace accounts
