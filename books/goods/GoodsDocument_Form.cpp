/*
 * Edits one goods or service record, or a category that groups them. XMLToForm fills the controls
 * and applies the enabling rules, FormShow sets the caption, the parent's name and the layout,
 * Validate refuses incomplete input, and FormToXML writes the controls back. FParentID is read
 * from the element on loading and serves display, writing and pasting. The two check prices are
 * shown but not written by FormToXML; NotifyEvent has them read again by request when a price
 * changes.
 */
#include "books/goods/GoodsDocument_Form.h"

#include "books/goods/GoodsPriceList_Form.h"
#include "frame/ClassRegistry.h"
#include "frame/PlanningUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace goods {

namespace {

// Purchase periods in months, by item of cmbControlPeriod.
constexpr int kPeriodMonths[] = {1, 3, 12};

// Turns months into the item of cmbControlPeriod: 3 gives 1 ("Квартал") and 12 gives 2 ("Год"). A
// number without an item, such as 0 or 6, gives -1, which means no selection.
int PeriodItem(std::int64_t Months)
{
    for (int i = 0; i < 3; ++i)
        if (kPeriodMonths[i] == Months)
            return i;
    return -1;
}

} // namespace

TGoodsDocumentForm::TGoodsDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("GoodsDocumentForm");
    SetCaption(SGoodsCardCaption);
    SetHeight(520);

    deskpack::TFormBuilder ui(*this, this);
    ParentEdit = ui.Edit("ParentEdit", "Вышестоящее наименование:");
    ParentEdit->SetReadOnly(true);
    ParentEdit->SetEnabled(false);
    ParentEdit->SetColor(vcl::clBtnFace);
    NameEdit = ui.Edit("NameEdit", "Наименование:", 512);
    reUnitName = ui.RefEdit("reUnitName", "Единица измерения: ",
                            {.RefName = "UNIT",
                             .KeyField = "ID",
                             .ResultField = "NAME",
                             .RefParams = {},
                             .LookupStore = &product::ClientDM().Units()});
    CodeEdit = ui.Edit("CodeEdit", "Код:", 50);
    mDescription = ui.Add<vcl::TMemo>("mDescription", "Краткое описание: ");
    mDescription->SetMaxLength(255);
    mShippingRule = ui.Add<vcl::TMemo>("mShippingRule", "Условия поставки:");
    mShippingRule->SetMaxLength(255);
    mDealingRule = ui.Add<vcl::TMemo>("mDealingRule", "Условия сделки:");
    mDealingRule->SetMaxLength(255);
    cmbGoodsKind = ui.Combo("cmbGoodsKind", "Категория:", {"  ", "Товар", "Услуга", "Работа"});
    cbFlag = ui.CheckBox("cbFlag", "Категория товара или услуги");
    edtCheckPriceGZ = ui.RefEdit(
        "edtCheckPriceGZ", "Цена с налогом\n(ГЗ):",
        {.RefName = "GOODSPRICE", .KeyField = "ID", .ResultField = "PRICE", .RefParams = {}, .LookupStore = nullptr});
    edtCheckBudgetPrice = ui.RefEdit("edtCheckBudgetPrice", "Цена с налогом \n(собственный бюджет):",
                                     {.RefName = "GOODSBUDGETPRICE",
                                      .KeyField = "ID",
                                      .ResultField = "PRICE",
                                      .RefParams = {},
                                      .LookupStore = nullptr});
    // The prices are not typed; the button opens the price book.
    for (deskpack::TReferenceEdit* edit : {edtCheckPriceGZ, edtCheckBudgetPrice}) {
        // The qualified call locks the typed text only. TReferenceEdit has a SetReadOnly of its
        // own, which must stay off; AfterEnabledChange restores the same split.
        edit->vcl::TEdit::SetReadOnly(true);
        edit->SetColor(vcl::clBtnFace);
    }

    gbControl = ui.Add<vcl::TGroupBox>("gbControl");
    gbControl->SetCaption("Контроль");
    gbControl->SetHeight(110);
    // The controls added from here on belong to the group box, until ui.On(this) returns to the
    // form.
    ui.On(gbControl);
    cbControlPrice = ui.CheckBox("cbControlPrice", "Контролировать цены");
    cbControlPeriod = ui.CheckBox("cbControlPeriod", "Контролировать периодичность закупок");
    cmbControlPeriod = ui.Combo("cmbControlPeriod", "Период закупки:", {"Месяц", "Квартал", "Год"});
    // No selection stands for no period control, which is how XMLToForm and FormToXML read it too.
    cmbControlPeriod->SetItemIndex(-1);
    edtPeriodCount = ui.Add<controls::TQzNumEdit>("edtPeriodCount", "Количество закупок:");
    edtPeriodCount->SetKind(controls::TQzNumKind::nkInteger);
    edtPeriodCount->SetMinValue(0.0);
    edtPeriodCount->SetAlignment(vcl::TAlignment::taRightJustify);
    edtPeriodCount->SetText("0");
    ui.On(this);
    chkIsActual = ui.CheckBox("chkIsActual", "Активный");
    chkIsActual->SetTop(gbControl->Top() + gbControl->Height() + 8);

    cbFlag->OnClick = deskpack::ShowingErrors([this] { cbFlagClick(); });
    chkIsActual->OnClick = deskpack::ShowingErrors([this] { cbFlagClick(); });
    cbControlPeriod->OnClick = deskpack::ShowingErrors([this] { cbControlPeriodClick(); });
    cmbControlPeriod->OnClick = deskpack::ShowingErrors([this] { cmbControlPeriodClick(); });
    cmbControlPeriod->OnChange = deskpack::ShowingErrors([this] { cmbControlPeriodClick(); });

    // FormCreate: the height as designed.
    FDesignedHeight = Height();
    // The handler is replaced, not chained; FormShow calls the base's FormShow itself, so the base
    // step is kept.
    OnShow = [this](vcl::TObject* Sender) { FormShow(Sender); };
}

// The purchase count can be edited only when the record is no category and a period is chosen. It
// reads both controls, so it has to run after either of them changes.
void TGoodsDocumentForm::CountRule()
{
    frame::SetControlEnabledLook(edtPeriodCount, !cbFlag->Checked() && cmbControlPeriod->ItemIndex() >= 0);
}

void TGoodsDocumentForm::cbFlagClick()
{
    // In view mode the rules below would enable controls on a card that must not be edited.
    if (CurMode() == deskpack::cmView)
        return;
    const bool category = cbFlag->Checked();
    for (vcl::TMemo* memo : {mShippingRule, mDealingRule}) {
        frame::SetControlEnabledLook(memo, !category);
        // The two texts are emptied at once, and clearing the box again does not bring them back.
        if (category)
            memo->SetText("");
    }
    frame::SetControlEnabledLook(cmbControlPeriod, !category);
    cmbControlPeriod->SetEnabled(!category);
    cbControlPrice->SetEnabled(!category);
    reUnitName->SetReadOnly(category);
    // Item 0 is the blank entry: a category has no kind.
    if (category)
        cmbGoodsKind->SetItemIndex(0);
    frame::SetControlEnabledLook(cmbGoodsKind, !category);
    cmbGoodsKind->SetEnabled(!category);
    CountRule();
}

void TGoodsDocumentForm::cbControlPeriodClick()
{
    if (cbControlPeriod->Checked()) {
        cmbControlPeriod->SetEnabled(true);
        // A period that is already chosen is kept, which matters when XMLToForm calls this after
        // loading one. Otherwise ticking the box proposes one purchase per quarter.
        if (cmbControlPeriod->ItemIndex() < 0) {
            cmbControlPeriod->SetItemIndex(1);
            edtPeriodCount->SetAsString("1");
        }
    } else {
        cmbControlPeriod->SetEnabled(false);
        // With the period gone and the count blank, FormToXML sees -1 and 0, so it writes a
        // control row only if prices are controlled.
        cmbControlPeriod->SetItemIndex(-1);
        edtPeriodCount->SetText("");
    }
    CountRule();
}

void TGoodsDocumentForm::cmbControlPeriodClick()
{
    CountRule();
}

void TGoodsDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    const std::int64_t id = rtl::StrToInt64Def(Element.getAttribute("ID"), 0);
    FIsHomeSite = IsHomeSiteID(id);
    // Limits the price book to this record: ID 42 gives "GOODS_ID=42" for a home-site ID and
    // "GOODS_ID=42,HOME_SITE=0" for another.
    edtCheckPriceGZ->SetRefParams("GOODS_ID=" + std::to_string(id) + (FIsHomeSite ? "" : ",HOME_SITE=0"));
    edtCheckBudgetPrice->SetRefParams("GOODS_ID=" + std::to_string(id) +
                                      ",BUDGET_ID=" + std::to_string(product::BudgetDM().GetBudgetID()));

    FParentID = rtl::StrToInt64Def(Element.getAttribute("PARENT_ID"), 0);
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    // A missing and an empty UNIT_ID both become a Null key, which Validate takes as no unit
    // chosen.
    reUnitName->SetKeyValue(Element.hasAttribute("UNIT_ID") && !Element.getAttribute("UNIT_ID").empty()
                                ? rtl::Variant(Element.getAttribute("UNIT_ID"))
                                : rtl::Variant::Null());
    mDescription->SetText(Element.getAttribute("DESCRIPTION"));
    edtCheckPriceGZ->SetText(Element.getAttribute("CHECK_PRICE"));
    edtCheckBudgetPrice->SetText(Element.getAttribute("CHECK_BUDGET_PRICE"));
    CodeEdit->SetText(Element.getAttribute("CODE"));
    mShippingRule->SetText(Element.getAttribute("SHIPPING_RULE"));
    mDealingRule->SetText(Element.getAttribute("DEALING_RULE"));
    chkIsActual->SetChecked(nucpack::GetBoolAttr(Element, "IS_ACTUAL", true));
    if (Element.getAttribute("GOODS_FLAG") == "1") {
        cbFlag->SetChecked(true);
        GoodsStore();
        const bool below = deskpack::FindStoreRow(product::ClientDM().Open("Goods"), "PARENT_ID",
                                                  rtl::Variant(static_cast<long long>(ID()))) >= 0;
        // A category that has rows below it must stay a category, so its box is locked once a row
        // is found with this ID as PARENT_ID. It is locked outside edit mode as well.
        cbFlag->SetEnabled(CurMode() == deskpack::cmEdit && !below);
    } else {
        cbFlag->SetChecked(false);
    }
    // Called directly so that the rule is applied even when the box already had this state and
    // setting it changed nothing.
    cbFlagClick();
    cmbGoodsKind->SetItemIndex(static_cast<int>(rtl::StrToInt64Def(Element.getAttribute("GOODS_KIND"), 0)));
    // Only items 0 to 3 exist, so any other stored kind falls back to the blank item.
    if (cmbGoodsKind->ItemIndex() < 0 || cmbGoodsKind->ItemIndex() > 3)
        cmbGoodsKind->SetItemIndex(0);
    // The kind has just been loaded over the blank that cbFlagClick set for a category, so it is
    // reset once more.
    if (cbFlag->Checked())
        cmbGoodsKind->SetItemIndex(0);

    // The defaults come first, because a record without a control row must not keep the values of
    // the one shown before.
    cbControlPrice->SetChecked(false);
    cmbControlPeriod->SetItemIndex(-1);
    edtPeriodCount->SetAsString("0");
    const std::vector<xml::Element> controls = Element.getElementsByTagName("GOODSCONTROL");
    // The outer GOODSCONTROL element is a container whose child of the same name holds the values.
    // The outer one comes first in document order, so front() is the container; an empty container
    // means no control.
    if (!controls.empty() && !controls.front().firstChild().isNull()) {
        const xml::Element row = controls.front().firstChild();
        cbControlPrice->SetChecked(row.getAttribute("PRICE_CONTROL") == "1");
        cmbControlPeriod->SetItemIndex(PeriodItem(rtl::StrToInt64Def(row.getAttribute("CONTROL_PERIOD"), 0)));
        edtPeriodCount->SetAsString(std::to_string(rtl::StrToInt64Def(row.getAttribute("PERIOD_COUNT"), 0)));
    }
    // The box is not stored but derived from the period. The handler is then called to match the
    // combo to it, since cbFlagClick above may have enabled the combo. Without a known period it
    // blanks the count as well.
    cbControlPeriod->SetChecked(cmbControlPeriod->ItemIndex() >= 0);
    cbControlPeriodClick();
}

void TGoodsDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetCaption(GetIsNew() ? std::string(SNewGoods) : SEditGoods + ("\"" + NameEdit->Text() + "\""));
    SetActiveControl(NameEdit);
    GoodsStore();
    ParentEdit->SetText(FParentID > 0 ? product::ClientDM().LookupText("Goods", FParentID, "CAPTION") : "");
    const bool hidden = deskpack::SysDM().GetSysParamValue("planning.hide_price_control_block", false, "") == "1";
    gbControl->SetVisible(!hidden);
    if (hidden) {
        // Reckoned from the designed height, not the current one, so showing the card again does
        // not shrink it a second time. The check box moves up into the place of the hidden group.
        SetHeight(FDesignedHeight - gbControl->Height());
        chkIsActual->SetTop(gbControl->Top());
    } else {
        SetHeight(FDesignedHeight);
        chkIsActual->SetTop(gbControl->Top() + gbControl->Height() + 8);
    }
    // A stored record of another site is opened for viewing only; a new one stays editable
    // whatever its ID says.
    if (!GetIsNew() && !FIsHomeSite)
        SetCurMode(deskpack::cmView);
}

// The checks run in the order name, kind, unit, code, and the first failure ends them. Each
// failure moves the focus to its control before raising, so the user lands where input is needed.
void TGoodsDocumentForm::Validate()
{
    if (NameEdit->Text().empty()) {
        SetActiveControl(NameEdit);
        throw nucpack::ENError(SGoodsNoName, -1);
    }
    // A category needs neither kind nor unit. Among the kinds only item 1 ("Товар") needs a unit;
    // a service or a piece of work may go without.
    if (!cbFlag->Checked()) {
        if (cmbGoodsKind->ItemIndex() <= 0) {
            SetActiveControl(cmbGoodsKind);
            throw nucpack::ENError(SGoodsNoKind, -1);
        }
        if (cmbGoodsKind->ItemIndex() == 1 && rtl::VarToStr(reUnitName->KeyValue()).empty()) {
            SetActiveControl(reUnitName);
            throw nucpack::ENError(SGoodsNoUnit, -1);
        }
    }
    // The code is demanded only when this setting is on; its default here is "0".
    const std::string required = deskpack::SysDM().GetSysParamValue("planning.expense.plan_goods_codes", false, "0");
    if (rtl::StrToBool(required) && CodeEdit->Text().empty()) {
        // Either ability turns the refusal into a question, which the user may answer by going on
        // without a code.
        if (deskpack::SysDM().HasAbility("IgnoreException.GoodsCode") ||
            deskpack::SysDM().HasAbility("IgnoreAllException")) {
            if (nucpack::ShowMessage(SGoodsCodeQuestion, 0x34) == nucpack::NID_NO) {
                SetActiveControl(CodeEdit);
                // EAbort is the silent exception: it ends the save without a further message, as
                // the user has already answered.
                throw rtl::EAbort();
            }
        } else {
            SetActiveControl(CodeEdit);
            throw nucpack::ENError(SGoodsNoCode, -1);
        }
    }
}

void TGoodsDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // A parent ID of 0 or below means the top level, which is written as no attribute at all.
    if (FParentID > 0)
        Element.setAttribute("PARENT_ID", std::to_string(FParentID));
    else
        Element.removeAttribute("PARENT_ID");
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("UNIT_ID", rtl::VarToStr(reUnitName->KeyValue()));
    Element.setAttribute("CODE", CodeEdit->Text());
    Element.setAttribute("DESCRIPTION", mDescription->Text());
    Element.setAttribute("SHIPPING_RULE", mShippingRule->Text());
    Element.setAttribute("DEALING_RULE", mDealingRule->Text());
    Element.setAttribute("IS_ACTUAL", nucpack::BoolTo01Str(chkIsActual->Checked()));
    // A category writes an empty kind, a chosen kind writes 1 to 3, and a blank choice removes the
    // attribute.
    if (cbFlag->Checked())
        Element.setAttribute("GOODS_KIND", "");
    else if (cmbGoodsKind->ItemIndex() > 0)
        Element.setAttribute("GOODS_KIND", std::to_string(cmbGoodsKind->ItemIndex()));
    else
        Element.removeAttribute("GOODS_KIND");
    // The child is looked up anew after each removal until none is left. An old GOODSCONTROL left
    // behind would come before the new one and be the one XMLToForm reads.
    for (const char* name : {"PRICES", "GOODSCONTROL"})
        for (xml::Element old = Element.childByName(name); !old.isNull(); old = Element.childByName(name))
            Element.removeChild(old);
    xml::Document doc;
    Element.appendChild(doc.createElement("PRICES"));
    Element.setAttribute("GOODS_FLAG", cbFlag->Checked() ? "1" : "0");
    xml::Element control = Element.appendChild(doc.createElement("GOODSCONTROL"));
    const int period = cmbControlPeriod->ItemIndex();
    // A blank count reads as 0.
    const std::int64_t count = rtl::StrToInt64Def(edtPeriodCount->GetAsString(), 0);
    // Without price control, count or period the container stays empty. "Квартал" with count 2 and
    // no price control gives PRICE_CONTROL 0, CONTROL_PERIOD 3 and PERIOD_COUNT 2.
    if (cbControlPrice->Checked() || count != 0 || period >= 0) {
        xml::Element row = control.appendChild(doc.createElement("GOODSCONTROL"));
        row.setAttribute("PRICE_CONTROL", nucpack::BoolTo01Str(cbControlPrice->Checked()));
        row.setAttribute("CONTROL_PERIOD", std::to_string(period >= 0 ? kPeriodMonths[period] : 0));
        row.setAttribute("PERIOD_COUNT", std::to_string(count));
    }
}

void TGoodsDocumentForm::Paste(xml::Element& Element)
{
    // The element gets this card's parent before the base takes it, so pasted data does not bring
    // along the parent of the record it was copied from.
    if (FParentID > 0)
        Element.setAttribute("PARENT_ID", std::to_string(FParentID));
    else
        Element.removeAttribute("PARENT_ID");
    TStdDocumentForm::Paste(Element);
}

void TGoodsDocumentForm::Save()
{
    // The framework's save checks, inserts (negative ID) or updates.
    TStdDocumentForm::Save();
}

// Asks for one check price by the record's ID and puts the named attribute of the reply into the
// box. Only that box is touched, so unsaved edits elsewhere on the card survive a price change.
void TGoodsDocumentForm::ReadPrice(const char* Action, const char* Attr, deskpack::TReferenceEdit* Edit)
{
    xml::Element request = nucpack::NewRequest("GOODS", Action);
    request.setAttribute("FIELD_NAME", "GOODS_ID");
    request.setAttribute("FIELD_VALUE", std::to_string(ID()));
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    Edit->SetText(reply.documentElement().getAttribute(Attr));
}

void TGoodsDocumentForm::RefreshCheckPrice()
{
    ReadPrice("read_price", "CHECK_PRICE", edtCheckPriceGZ);
}

void TGoodsDocumentForm::RefreshCheckBudgetPrice()
{
    ReadPrice("read_budget_price", "CHECK_BUDGET_PRICE", edtCheckBudgetPrice);
}

void TGoodsDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                     bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    // Only the price whose book has changed is read again; other events cause no request here.
    switch (ChangedPriceOf(Sender, Event)) {
    case TChangedPrice::General: RefreshCheckPrice(); break;
    case TChangedPrice::Budget: RefreshCheckBudgetPrice(); break;
    case TChangedPrice::None: break;
    }
}

void TGoodsDocumentForm::AfterEnabledChange()
{
    TStdDocumentForm::AfterEnabledChange();
    for (deskpack::TReferenceEdit* edit : {edtCheckPriceGZ, edtCheckBudgetPrice}) {
        // The reference's own lock is lifted first so that its button can open the price book. The
        // text box is locked last, so it ends up read-only whatever the first call does to it.
        edit->SetReadOnly(false);
        edit->vcl::TEdit::SetReadOnly(true);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsDocument);

} // namespace goods
