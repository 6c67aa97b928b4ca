// The planning variant's card: code and name only, the type "other".
#pragma once

#include "books/execution/AssignSourceDocument_Form.h"
#include "books/execution/PlAssignSourceList_Form.h"

namespace execution {

class TPlAssignSourceDocumentForm : public TAssignSourceDocumentForm {
public:
    explicit TPlAssignSourceDocumentForm(vcl::TComponent* AOwner = nullptr);
};

using TPlAssignSourceDocument = deskpack::TCardDocument<TPlAssignSourceDocumentForm, PlAssignSourceRefName>;

} // namespace execution
