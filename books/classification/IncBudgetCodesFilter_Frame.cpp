/*
 * Builds five income-code filter fields on the base filter frame and controls how a choice is
 * shown in them. The constructor registers the fields, Init hooks their edits to edtRefToEdit, and
 * that handler lays out the chosen codes by the mask of the edit's own book.
 */
#include "books/classification/IncBudgetCodesFilter_Frame.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/product/Budgetcodeutils.h"

namespace classification {

namespace {

constexpr const char* kIncomeType = "KDT_CODE";

} // namespace

Tfr_IncBudgetCodesFilter::Tfr_IncBudgetCodesFilter(vcl::TComponent* AOwner) : TCustomFilterFrame(AOwner)
{
    SetName("fr_IncBudgetCodesFilter");
    edtKDT = AddCodeField(kIncomeType, "edtKDT", "Тип дохода:", "KDT", "CODE", "DESCRIPTION", "chkKDT", 0);
    edtKADMD = AddCodeField("KADMD_CODE", "edtKADMD", "Гл. администратор:", "KADMD", "CODE", "CODE", "chkKADMD", 2);
    edtKD = AddCodeField("KD_CODE", "edtKD", "КВД:", "KD", "CODE", "CODE", "chkKD", 2);
    edtKES = AddCodeField("KESD_CODE", "edtKES", "КОСГУ:", "KESD", "CODE", "CODE", "chkKES", 2);
    edtFinsource = AddCodeField("FSD_ID", "edtFinsource", "КВФО:", "FINSOURCE", "ID", "ID", "chkFinsource", 0);
    // The order has to be that of the AddCodeField calls above, because check box i is taken from
    // filter field i: 0 is KDT and 4 is FINSOURCE. A further field needs a further entry here, as
    // the loop runs over FilterFields().
    vcl::TCheckBox** checks[] = {&chkKDT, &chkKADMD, &chkKD, &chkKES, &chkFinsource};
    for (std::size_t i = 0; i < FilterFields().size(); ++i)
        *checks[i] = static_cast<const product::TLargeIntFieldDef&>(*FilterFields()[i]).Check();
    edtFinsource->OnKeyPress = deskpack::Bind(this, &Tfr_IncBudgetCodesFilter::edtFinsourceKeyPress);
}

void Tfr_IncBudgetCodesFilter::Init(host::IClientObject* Obj, bool MultiSelect, vcl::TNotifyEvent OnChange)
{
    TCustomFilterFrame::Init(Obj, MultiSelect, OnChange);
    for (const auto& field : FilterFields()) {
        // A field of another definition type gives null here and is skipped.
        auto* def = dynamic_cast<const product::TLargeIntFieldDef*>(field.get());
        if (!def)
            continue;
        def->Edit()->OnRefToEdit = deskpack::Bind(this, &Tfr_IncBudgetCodesFilter::edtRefToEdit);
        if (MultiSelect)
            def->Edit()->SetRefParams("MULTISELECT=1");
    }
}

void Tfr_IncBudgetCodesFilter::edtRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                            bool& Handled)
{
    const product::TLargeIntFieldDef* field = FieldOfEdit(Sender);
    // Handled stays as it came for the income type and for an edit that belongs to no field, so
    // the mask is not applied to them.
    if (!field || field->FieldName() == kIncomeType)
        return;
    product::Budgetcodeutils::CODEListRefToEdit(Sender, Reference,
                                                product::Budgetcodeutils::GetCodeMask(Sender->RefName()), Handled);
}

void Tfr_IncBudgetCodesFilter::edtFinsourceKeyPress(vcl::TObject*, char32_t& Key)
{
    product::Budgetcodeutils::FSRKeyPress(Key);
}

} // namespace classification
