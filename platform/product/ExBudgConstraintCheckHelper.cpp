#include "platform/product/ExBudgConstraintCheckHelper.h"

namespace product {

const TExBudgConstraint PurposefulGrantConstraints[8] = {
    {0x01, "Контроль остатка к распределению"},
    {0x02, "Контроль остатка перечисления"},
    {0x04, "Контроль остатка зачисления"},
    {0x08, "Контроль остатка ассигнований"},
    {0x10, "Контроль остатка лимитов"},
    {0x20, "Контроль остатка кассового плана"},
    {0x40, "Контроль остатка бюджетных назначений по доходам"},
    {0x80, "Контроль остатка лимитов 14 л/с"},
};

const TExBudgConstraint PurposefulGrantLimConstraints[1] = {
    {0x100, "Контроль остатка кассового прогноза"},
};

TExBudgConstraintCheckHelper::TExBudgConstraintCheckHelper(vcl::TCheckListBox* List,
                                                           const TExBudgConstraint* Constraints, std::size_t Count,
                                                           const TExBudgConstraint* LimConstraints,
                                                           std::size_t LimCount, bool LimDocModuleEnabled,
                                                           bool Editable, bool KeepHiddenBits)
    : FList(List), FKeepHiddenBits(KeepHiddenBits)
{
    const auto add = [this, Editable](const TExBudgConstraint& c) {
        FBits.push_back(c.Bit);
        if (FList) {
            FList->Items().Add(c.Caption);
            FList->SetItemEnabled(FList->Items().Count() - 1, Editable);
        }
    };
    for (std::size_t i = 0; i < Count; ++i)
        add(Constraints[i]);
    if (LimDocModuleEnabled)
        for (std::size_t i = 0; i < LimCount; ++i)
            add(LimConstraints[i]);
}

TExBudgConstraintCheckHelper::~TExBudgConstraintCheckHelper() = default;

std::int64_t TExBudgConstraintCheckHelper::GetMask() const
{
    std::int64_t mask = FKeepHiddenBits ? FHiddenBits : 0;
    for (std::size_t i = 0; i < FBits.size(); ++i)
        if (FList && FList->Checked(static_cast<int>(i)))
            mask |= FBits[i];
    return mask;
}

void TExBudgConstraintCheckHelper::SetMask(std::int64_t Mask)
{
    std::int64_t shown = 0;
    for (std::size_t i = 0; i < FBits.size(); ++i) {
        shown |= FBits[i];
        if (FList)
            FList->SetChecked(static_cast<int>(i), (Mask & FBits[i]) != 0);
    }
    FHiddenBits = Mask & ~shown;
}

} // namespace product
