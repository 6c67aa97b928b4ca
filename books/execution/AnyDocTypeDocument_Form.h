// The book of arbitrary document types: the universal document type's card
// with codes of up to 13 digits and captions of its own, and its document
// object.
#pragma once

#include "books/execution/AnyDocTypeList_Form.h"
#include "books/execution/UniDocTypeDocument_Form.h"

namespace execution {

// Card captions (the existing one with the type's name).
inline constexpr const char* SNewAnyDocType = "Новый тип произвольных документов КЕЛ";
inline constexpr const char* SEditAnyDocType = "Редактирование типа произвольных документов КЕЛ \"%s\"";

class TfrmAnyDocTypeDocument : public TUniDocTypeDocumentForm {
public:
    explicit TfrmAnyDocTypeDocument(vcl::TComponent* AOwner = nullptr);
};

using TAnyDocTypeDocument = deskpack::TCardDocument<TfrmAnyDocTypeDocument, AnyDocTypeRefName>;

} // namespace execution
