// The product's domain card: a domain is neither its own parent nor the
// parent of a domain above it; its document object.
#pragma once

#include "books/classification/DomenDocument_Form.h"
#include "platform/deskpack/BookObjects.h"

namespace classification {

inline constexpr const char* SDomenSelfParent = "Домен не может быть вышестоящим для самого себя.";
inline constexpr const char* SDomenLowerParent = "Нижестоящий домен не может быть вышестоящим.";

class TQelDomenDocumentForm : public TDomenDocumentForm {
public:
    explicit TQelDomenDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The base checks; then the parent is neither the domain itself nor a
    // domain below it (which would cut the branch out of the tree).
    void Validate() override;
    // "Новый домен" or "Редактирование домена".
    std::string GetFormCaption() override;
};

using TQelDomenDocument = deskpack::TCardDocument<TQelDomenDocumentForm, DomenRefName>;

} // namespace classification
