// The price card of the general price book.
#pragma once

#include "books/goods/GoodsPriceList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace goods {

inline constexpr const char* SGoodsPriceCardCaption = "Цена товара, услуги";
inline constexpr const char* SGoodsPriceNoPrice = "Введите цену";
inline constexpr const char* SGoodsPriceNoOwner = "Цена не привязана к товару";

// The form holds the owner's ids only to carry them from the loaded record to the saved one, and
// shows the owner as a read-only caption.
class TGoodsPriceDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TGoodsPriceDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void AfterEnabledChange() override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    const std::string& GoodsID() const { return FGoodsID; }
    const std::string& GoodsRealID() const { return FGoodsRealID; }

    vcl::TEdit* edtCaption;
    nucpack::TNDateEdit* edtDate;
    controls::TQzNumEdit* edtPrice;

private:
    void ShowOwnerCaption();

    // Kept as text, just as read from the attributes. Validate asks that at least one is not
    // empty, while ShowOwnerCaption needs one that reads as a positive number.
    std::string FGoodsID, FGoodsRealID;
};

using TGoodsPriceDocument = deskpack::TCardDocument<TGoodsPriceDocumentForm, GoodsPriceRefName>;

} // namespace goods
