// The planning variant of the sources of changes of assignments and limits:
// the same rows with code and name only.
#pragma once

#include "books/execution/AssignSourceList_Form.h"

namespace execution {

// The book's reference name.
inline constexpr const char* PlAssignSourceRefName = "PL_ASSIGN_SOURCE";

class TPlAssignSourceListForm : public TAssignSourceListForm {
public:
    explicit TPlAssignSourceListForm(vcl::TComponent* AOwner = nullptr);
    // No classification columns.
    void InitProfileColumns() override {}
};

using TPlAssignSourceModule = deskpack::TListModule<TPlAssignSourceListForm, PlAssignSourceRefName>;
using TPlAssignSourceReference =
    deskpack::TListReference<TPlAssignSourceListForm, PlAssignSourceRefName, AssignSourceStore>;

} // namespace execution
