// The goods card: a category or an item (goods, service, work) with its
// unit, code, terms, purchase-control settings and check prices.
#pragma once

#include "books/goods/GoodsTree_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

namespace goods {

// The texts are UTF-8 or source-encoded literals shared through inline constexpr pointers, so each
// has one definition however many units include the header.
inline constexpr const char* SGoodsCardCaption = "Группа товара или услуги";
inline constexpr const char* SNewGoods = "Новые товар или услуга";
inline constexpr const char* SEditGoods = "Редактирование товара или услуги ";
inline constexpr const char* SGoodsNoName = "Наименование должно быть заполнено!";
inline constexpr const char* SGoodsNoKind = "Категория должна быть заполнена!";
inline constexpr const char* SGoodsNoUnit = "Единица измерения должна быть заполнена!";
// Two texts serve an empty code: this one asks whether to go on without it, the next one states
// that it is required.
inline constexpr const char* SGoodsCodeQuestion = "Не заполнено поле \"Код\". Продолжить?";
inline constexpr const char* SGoodsNoCode = "Необходимо заполнить поле \"Код\"";

class TGoodsDocumentForm : public deskpack::TStdDocumentForm {
public:
    // With the default null owner no VCL component frees the form, so whoever creates it that way
    // must delete it.
    explicit TGoodsDocumentForm(vcl::TComponent* AOwner = nullptr);

    // Handled is a reference, so the handler's answer about the event goes back to the caller
    // through it.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Paste(xml::Element& Element) override;
    void Save() override;
    void Validate() override;
    // The price fields open their books in view mode too (for viewing).
    void AfterEnabledChange() override;
    void FormShow(vcl::TObject* Sender) override;

    void cbFlagClick();
    void cbControlPeriodClick();
    void cmbControlPeriodClick();
    // Reads the check prices again from the server.
    void RefreshCheckPrice();
    void RefreshCheckBudgetPrice();

    // The form's own state can be read from outside through these accessors, but only the form can
    // change it.
    std::int64_t ParentID() const { return FParentID; }
    bool IsHomeSite() const { return FIsHomeSite; }
    int DesignedHeight() const { return FDesignedHeight; }

    vcl::TEdit* ParentEdit;
    vcl::TEdit* NameEdit;
    deskpack::TReferenceEdit* reUnitName;
    vcl::TEdit* CodeEdit;
    vcl::TMemo* mDescription;
    vcl::TMemo* mShippingRule;
    vcl::TMemo* mDealingRule;
    vcl::TCheckBox* chkIsActual;
    vcl::TComboBox* cmbGoodsKind;
    vcl::TCheckBox* cbFlag;
    deskpack::TReferenceEdit* edtCheckPriceGZ;
    deskpack::TReferenceEdit* edtCheckBudgetPrice;
    vcl::TGroupBox* gbControl;
    vcl::TCheckBox* cbControlPrice;
    vcl::TCheckBox* cbControlPeriod;
    vcl::TComboBox* cmbControlPeriod;
    controls::TQzNumEdit* edtPeriodCount;

private:
    void CountRule();
    // The action, the attribute and the target edit are all parameters, so one routine can serve
    // more than one price field.
    void ReadPrice(const char* Action, const char* Attr, deskpack::TReferenceEdit* Edit);

    // Zero stands here until a parent is set; the 64-bit type matches what ParentID() returns.
    std::int64_t FParentID = 0;
    bool FIsHomeSite = true;
    int FDesignedHeight = 0;
};

using TGoodsDocument = deskpack::TCardDocument<TGoodsDocumentForm, GoodsRefName>;

} // namespace goods
