// The domain card: the domain's name and its parent domain.
#pragma once

#include "books/classification/DomenList_Form.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

inline constexpr const char* SDomenNoParent = "Вышестоящий домен должен быть указан.";
inline constexpr const char* SDomenNoName = "Наименование должно быть указано.";

class TDomenDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TDomenDocumentForm(vcl::TComponent* AOwner = nullptr);

    // PARENT_ID is read as a number (-1 when absent or not a number); a new
    // record goes under the root (0).
    void XMLToForm(xml::Element& Element) override;
    // CAPTION, then PARENT_ID as the chosen key ("" when none).
    void FormToXML(xml::Element& Element) override;
    // Every domain but the root (ID 0) needs a parent; the name is required.
    void Validate() override;
    // The parent edit opens the domains under the card's object.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TStdDocumentForm::Init;
    // "Новый домен", or "Редактирование домена " and the ID.
    std::string GetFormCaption() override;
    // The focus to the name.
    void FormShow(vcl::TObject* Sender) override;

    // The chosen parent, -1 when none.
    std::int64_t ParentID() const;

    vcl::TLabel* lblName;
    vcl::TEdit* NameEdit;
    vcl::TLabel* lblDomen;
    deskpack::TReferenceEdit* DomenEdit;
};

// The key of a 64-bit attribute: -1 when it is absent or not a number.
rtl::Variant TreeParentKey(const xml::Element& Element, const char* Name);

} // namespace classification
