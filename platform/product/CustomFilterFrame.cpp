#include "platform/product/CustomFilterFrame.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

namespace product {

TCustomFilterFrame::TCustomFilterFrame(vcl::TComponent* AOwner) : vcl::TFrame(AOwner) {}

deskpack::TReferenceEdit* TCustomFilterFrame::AddCodeField(const std::string& FieldName, const std::string& EditName,
                                                           const std::string& Caption, const std::string& RefName,
                                                           const std::string& KeyField, const std::string& ResultField,
                                                           const std::string& CheckName, int Kind)
{
    deskpack::TFormBuilder ui(*this, this);
    vcl::TLabel* label = nullptr;
    const std::string labelName = "lbl" + EditName.substr(3);
    deskpack::TReferenceEdit* edit = ui.RefEdit(EditName, {labelName.c_str(), Caption.c_str(), &label},
                                                {RefName, KeyField, ResultField, {}, nullptr});
    vcl::TCheckBox* check = ui.CheckBox(CheckName, "все");
    AddFilterField(std::make_unique<TLargeIntFieldDef>(FieldName, Kind, edit, check));
    FLabels.push_back(label);
    return edit;
}

void TCustomFilterFrame::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                     bool& Handled)
{
    for (const auto& field : FFields) {
        if (Handled)
            return;
        if (auto* def = dynamic_cast<TLargeIntFieldDef*>(field.get()))
            def->Edit()->NotifyEvent(Sender, Event, Data, Handled);
    }
}

void TCustomFilterFrame::ShowOnly(const std::vector<std::string>& FieldNames)
{
    for (const auto& field : FFields) {
        auto* def = dynamic_cast<TLargeIntFieldDef*>(field.get());
        if (!def)
            continue;
        bool shown = false;
        for (const std::string& name : FieldNames)
            shown = shown || name == def->FieldName();
        def->Edit()->SetVisible(shown);
        def->Check()->SetVisible(shown);
        for (std::size_t i = 0; i < FFields.size() && i < FLabels.size(); ++i)
            if (FFields[i].get() == def && FLabels[i])
                FLabels[i]->SetVisible(shown);
    }
}

void TCustomFilterFrame::Init(host::IClientObject* Obj, bool MultiSelect, vcl::TNotifyEvent OnChange)
{
    FMultiSelect = MultiSelect;
    for (const auto& field : FFields) {
        auto* def = dynamic_cast<TLargeIntFieldDef*>(field.get());
        if (!def)
            continue;
        def->Edit()->SetClientObject(Obj);
        if (MultiSelect && !def->Edit()->MultiSelect()) {
            std::string params = def->Edit()->RefParams();
            params += params.empty() ? "MULTISELECT=1" : ",MULTISELECT=1";
            def->Edit()->SetRefParams(params);
        }
        def->Edit()->OnChange = OnChange;
        def->Check()->OnClick = OnChange;
    }
}

const TLargeIntFieldDef* TCustomFilterFrame::FieldOfEdit(const deskpack::TReferenceEdit* Edit) const
{
    for (const auto& field : FFields)
        if (auto* def = dynamic_cast<const TLargeIntFieldDef*>(field.get()); def && def->Edit() == Edit)
            return def;
    return nullptr;
}

std::string TCustomFilterFrame::FieldValue(const TLargeIntFieldDef& Field) const
{
    if (Field.Check()->Checked() || Field.Edit()->IsEmpty())
        return {};
    return rtl::VarToStr(Field.Edit()->KeyValue());
}

std::string TCustomFilterFrame::GetFilterParams() const
{
    std::string text;
    for (const auto& field : FFields)
        if (auto* def = dynamic_cast<const TLargeIntFieldDef*>(field.get()))
            rtl::AddCallParam(text, def->FieldName(), FieldValue(*def));
    return text;
}

void TCustomFilterFrame::SetStoreParams(nucpack::TNDataStore& Store)
{
    SetDataStoreParams(Store, GetFilterParams());
}

void SetDataStoreParams(nucpack::TNDataStore& Store, const std::string& ParamsText)
{
    const rtl::TCallParams params(ParamsText);
    const rtl::TStringList& list = params.List();
    for (int i = 0; i < list.Count(); ++i)
        if (nucpack::TNParam* param = Store.Params().FindParam(list.Names(i)))
            param->SetAsString(list.ValueFromIndex(i));
}

Tfr_AuBuLineWoWoSpendingAndKvrFilter::Tfr_AuBuLineWoWoSpendingAndKvrFilter(vcl::TComponent* AOwner)
    : TCustomFilterFrame(AOwner)
{
    SetName("fr_AuBuLineWoWoSpendingAndKvrFilter");
    edtKESR = AddCodeField("KESR_CODE", "edtKESR", "КОСГУ:", "KES", "CODE", "CODE", "chkKESR", 2);
    edtFSR = AddCodeField("FSR_ID", "edtFSR", "КВФО:", "FINSOURCE", "ID", "ID", "chkFSR", 0);
    edtIndustryCode = AddCodeField("INDUSTRYCODE_ID", "edtIndustryCode", "Отраслевой код:", "INDUSTRYCODE", "ID",
                                   "CODE", "chkIndustryCode", 0);
    edtGrantInvestment = AddCodeField("GRANTINVESTMENT_ID", "edtGrantInvestment", "Код субсидии:", "GRANTINVESTMENT",
                                      "ID", "CODE", "chkGrantInvestment", 0);
    edtKVR = AddCodeField("KVR_CODE", "edtKVR", "КВР:", "KVR", "CODE", "CODE", "chkKVR", 2);
    vcl::TCheckBox** checks[] = {&chkKESR, &chkFSR, &chkIndustryCode, &chkGrantInvestment, &chkKVR};
    for (std::size_t i = 0; i < FilterFields().size(); ++i)
        *checks[i] = static_cast<const TLargeIntFieldDef&>(*FilterFields()[i]).Check();
}

Tfr_ZuzIziduvCodesFilter::Tfr_ZuzIziduvCodesFilter(vcl::TComponent* AOwner) : TCustomFilterFrame(AOwner)
{
    SetName("fr_ZuzIziduvCodesFilter");
    edtKFSR = AddCodeField("KFSR_CODE", "edtKFSR", "Раздел, подраздел:", "KFSR", "CODE", "CODE", "chkKFSR", 2);
    edtKCSR = AddCodeField("KCSR_CODE", "edtKCSR", "Целевая статья:", "KCSR", "CODE", "CODE", "chkKCSR", 2);
    edtKVR = AddCodeField("KVR_CODE", "edtKVR", "Вид расходов:", "KVR", "CODE", "CODE", "chkKVR", 2);
    edtKADMR = AddCodeField("KADMR_CODE", "edtKADMR", "Гл. распорядитель:", "KADMR", "CODE", "CODE", "chkKADMR", 2);
    edtKESR = AddCodeField("KESR_CODE", "edtKESR", "КОСГУ:", "KESR", "CODE", "CODE", "chkKESR", 2);
    edtKESR->SetRefParams("ANAL_KIND=2");
    ShowOnly({"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "KADMR_CODE"});
}

Tfr_SrcBudgetCodesFilter::Tfr_SrcBudgetCodesFilter(vcl::TComponent* AOwner) : TCustomFilterFrame(AOwner)
{
    SetName("fr_SrcBudgetCodesFilter");
    edtKADMI = AddCodeField("KADMI_CODE", "edtKADMI", "Гл. администратор:", "KADMI", "CODE", "CODE", "chkKADMI", 2);
    edtKI = AddCodeField("KI_CODE", "edtKI", "Код источника:", "KI", "CODE", "CODE", "chkKI", 2);
}

} // namespace product
