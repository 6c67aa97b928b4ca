// The amount controls of budget documents that a record may switch off: a
// check list of the controls, each item one bit of an integer mask that the
// record keeps (a ticked item is a control switched off).
#pragma once

#include "platform/vcl/CheckLst.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace product {

// One amount control: its bit in the mask and its text in the list.
struct TExBudgConstraint {
    std::int64_t Bit;
    const char* Caption;
};

// The controls of the earmarked transfers' amounts, and the one that only
// the limit-documents module runs.
extern const TExBudgConstraint PurposefulGrantConstraints[8];
extern const TExBudgConstraint PurposefulGrantLimConstraints[1];

class TExBudgConstraintCheckHelper {
public:
    // Fills the list with the controls, then with the limit controls when
    // the limit-documents module is on. Editable: the user may tick the
    // items. KeepHiddenBits: the bits of a mask that no item shows (a limit
    // control while the module is off) come back unchanged in the mask.
    template <std::size_t N, std::size_t M>
    TExBudgConstraintCheckHelper(vcl::TCheckListBox* List, const TExBudgConstraint (&Constraints)[N],
                                 const TExBudgConstraint (&LimConstraints)[M], bool LimDocModuleEnabled, bool Editable,
                                 bool KeepHiddenBits)
        : TExBudgConstraintCheckHelper(List, Constraints, N, LimConstraints, M, LimDocModuleEnabled, Editable,
                                       KeepHiddenBits)
    {}
    TExBudgConstraintCheckHelper(vcl::TCheckListBox* List, const TExBudgConstraint* Constraints, std::size_t Count,
                                 const TExBudgConstraint* LimConstraints, std::size_t LimCount,
                                 bool LimDocModuleEnabled, bool Editable, bool KeepHiddenBits);
    virtual ~TExBudgConstraintCheckHelper();
    TExBudgConstraintCheckHelper(const TExBudgConstraintCheckHelper&) = delete;
    TExBudgConstraintCheckHelper& operator=(const TExBudgConstraintCheckHelper&) = delete;

    // The ticked items as a mask (with the hidden bits of the last mask set,
    // when they are kept).
    virtual std::int64_t GetMask() const;
    // Ticks exactly the items whose bits the mask has.
    virtual void SetMask(std::int64_t Mask);

    vcl::TCheckListBox* List() const { return FList; }

private:
    vcl::TCheckListBox* FList;
    std::vector<std::int64_t> FBits; // of the list's items, in order
    bool FKeepHiddenBits;
    std::int64_t FHiddenBits = 0;
};

} // namespace product
