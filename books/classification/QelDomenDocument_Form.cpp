/*
 * Extends the base domain card with two tree checks on the chosen parent and with its own
 * captions. The checks run after the base validation and read the shared domain store.
 */
#include "books/classification/QelDomenDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/nucpack/NucTreeUtils.h"

namespace classification {

TQelDomenDocumentForm::TQelDomenDocumentForm(vcl::TComponent* AOwner) : TDomenDocumentForm(AOwner)
{
    SetName("QelDomenDocumentForm");
}

void TQelDomenDocumentForm::Validate()
{
    TDomenDocumentForm::Validate();
    const std::int64_t parent = ParentID();
    if (parent == ID())
        deskpack::RefuseInput(*this, nullptr, SDomenSelfParent, deskpack::TRefusal::Exception);
    // With domain 3 above domain 7, giving 3 the parent 7 is refused, since it would close a loop.
    if (nucpack::Nuctreeutils::IsDescendant(DomenTreeStore(), parent, ID()))
        deskpack::RefuseInput(*this, nullptr, SDomenLowerParent, deskpack::TRefusal::Exception);
}

std::string TQelDomenDocumentForm::GetFormCaption()
{
    return GetIsNew() ? "Новый домен" : "Редактирование домена";
}

KADREF_REGISTER_OBJECT_CLASS(TQelDomenDocument);
KADREF_REGISTER_REFERENCE_NAME("DOMEN", "QelDomenDocument");

} // namespace classification
