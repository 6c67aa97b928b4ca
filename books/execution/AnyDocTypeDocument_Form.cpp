#include "books/execution/AnyDocTypeDocument_Form.h"

#include "frame/ClassRegistry.h"

namespace execution {

TfrmAnyDocTypeDocument::TfrmAnyDocTypeDocument(vcl::TComponent* AOwner) : TUniDocTypeDocumentForm(AOwner)
{
    SetName("frmAnyDocTypeDocument");
    SetCaption("Тип произвольных документов КЕЛ");
    edtID->SetDigits(13);
    // Shown, the universal card's captions give way to these.
    FNewCaptionText = SNewAnyDocType;
    FEditCaptionFormat = SEditAnyDocType;
}

KADREF_REGISTER_OBJECT_CLASS(TAnyDocTypeDocument);

} // namespace execution
