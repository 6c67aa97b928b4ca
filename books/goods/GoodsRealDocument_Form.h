// The product card: a concrete article of a goods record. It only checks
// its input; the goods tree that opened it stores the record.
#pragma once

#include "books/goods/GoodsTree_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace goods {

inline constexpr const char* SGoodsRealCaption = "Продукция";
inline constexpr const char* SNewGoodsReal = "Новая продукция";
inline constexpr const char* SEditGoodsReal = "Редактирование продукции ";
inline constexpr const char* SGoodsRealNoName = "Наименование должно быть заполнено!";
inline constexpr const char* SGoodsRealNoUnit = "Единица измерения должна быть заполнена!";
inline constexpr const char* SGoodsRealNoCode = "Необходимо заполнить поле \"Код\"";

class TGoodsRealDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TGoodsRealDocumentForm(vcl::TComponent* AOwner = nullptr);

    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Save() override;
    void Validate() override;
    // The price fields open their books in view mode too (for viewing).
    void AfterEnabledChange() override;
    void FormShow(vcl::TObject* Sender) override;

    void RefreshCheckPrice();
    void RefreshCheckBudgetPrice();
    void UpdatePriceRefParams();

    const std::string& GoodsID() const { return FGoodsID; }
    bool IsHomeSite() const { return FIsHomeSite; }

    vcl::TEdit* NameEdit;
    vcl::TEdit* CodeEdit;
    deskpack::TReferenceEdit* reUnitName;
    vcl::TMemo* mDescription;
    deskpack::TReferenceEdit* edtCheckPriceGZ;
    deskpack::TReferenceEdit* edtCheckBudgetPrice;

private:
    std::string FGoodsID;
    bool FIsHomeSite = true;
};

using TGoodsRealDocument = deskpack::TCardDocument<TGoodsRealDocumentForm, GoodsRealRefName>;

} // namespace goods
