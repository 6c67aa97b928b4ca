/*
 * Builds a card for one legal act and moves its data between an XML row and the controls. The
 * number, caption, link and date edits are bound to the one-row store and travel with it. The two
 * combo boxes and the two reference edits are not bound, so XMLToForm and FormToXML copy them by
 * hand after the base class has run. For the combo boxes, the position of an item in the list is
 * the number kept in the row.
 */
#include "books/organizations/OrgLawactDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Exceptions.h"

namespace organizations {

TfrmOrgLawactDocument::TfrmOrgLawactDocument(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("frmOrgLawactDocument");
    SetCaption("Нормативный правовой акт");
    // The row goes back to the organization card, never to the server.
    SetSaveToServer(false);
    SetNewCaption(SNewOrgLawact);
    SetEditCaption(SEditOrgLawact);
    SetViewCaption(SViewOrgLawact);

    // One entry per column of the row. A size is given only for the string columns, and the
    // entries with a null Label, ID and VERSION, get no display label.
    struct {
        const char* Name;
        nucpack::TNFieldType Type;
        int Size;
        const char* Label;
    } const fields[] = {
        {"ID", nucpack::ftLargeint, 0, nullptr},
        {"VERSION", nucpack::ftLargeint, 0, nullptr},
        {"TYPE_DOC", nucpack::ftInteger, 0, "Тип документа"},
        {"LAWACTTYPE", nucpack::ftString, 100, "Вид правого акта"},
        {"ACT_DATE", nucpack::ftDate, 0, "Дата правового акта"},
        {"ACT_NUMBER", nucpack::ftString, 20, "Номер правового акта"},
        {"CAPTION", nucpack::ftString, 4000, "Наименование правового акта"},
        {"LAWWRITER", nucpack::ftString, 100, "Орган, издающий документ"},
        {"URL_DOWNLOAD_DOC", nucpack::ftString, 4000, "Ссылка для скачивания документа"},
        {"REORGTYPE", nucpack::ftInteger, 0, "Форма реорганизации"},
    };
    for (const auto& f : fields) {
        str_Doc->AddField(f.Name, f.Type, f.Size);
        if (f.Label)
            cds_Doc_->FieldByName(f.Name).SetDisplayLabel(f.Label);
    }

    deskpack::TFormBuilder ui(*this, this);
    // The item position, counted from 0, is the TYPE_DOC value, so the order is part of the data:
    // position 5 must stay TypeDocOther and position 7 TypeDocReorganization.
    cbTypeDoc = ui.Combo("cbTypeDoc", {"lblTypeDoc", "Тип документа:", &lblTypeDoc},
                         {"учредительный документ", "свидетельство о государственной регистрации",
                          "решение учредителя о назначении руководителя", "положение о филиалах, предста-вительствах",
                          "правовой акт о назначении членов наблюдательного совета", "прочие документы", "ликвидация",
                          "реорганизация"});
    // Key and text are both CAPTION, so the edit holds a name instead of an ID, and a name typed
    // by hand fits the same column.
    edtLAWACTTYPE = ui.RefEdit("edtLAWACTTYPE", {"lblLAWACTTYPE", "Вид правого акта:", &lblLAWACTTYPE},
                               {"PL_LAWACTTYPE", "CAPTION", "CAPTION", {}, nullptr});
    edtLAWACTTYPE->SetTypedText(true);
    edtLAWACTTYPE->SetMaxLength(100);
    edtActDate = ui.Add<nucpack::TNDBDateEdit>("edtActDate", {"lblActDate", "Дата правового акта:", &lblActDate});
    edtActDate->SetDataSource(cds_Doc_);
    edtActDate->SetDataField("ACT_DATE");
    const auto dbEdit = [&](const char* Name, const char* Field, const deskpack::TCaption& Caption, int MaxLength) {
        auto* edit = ui.Add<controls::TQzDBEdit>(Name, Caption);
        edit->SetDataSource(ds_Doc);
        edit->SetDataField(Field);
        edit->SetMaxLength(MaxLength);
        return edit;
    };
    edtActNumber = dbEdit("edtActNumber", "ACT_NUMBER", {"lblActNumber", "Номер правового акта:", &lblActNumber}, 20);
    edtCaption = dbEdit("edtCaption", "CAPTION", {"lblCaption", "Наименование правового акта:", &lblCaption}, 4000);
    edtLAWWRITER = ui.RefEdit("edtLAWWRITER", {"lblLAWWRITER", "Орган, издающий документ:", &lblLAWWRITER},
                              {"PL_LAWWRITER", "CAPTION", "CAPTION", {}, nullptr});
    edtLAWWRITER->SetTypedText(true);
    edtLAWWRITER->SetMaxLength(100);
    edtUrlDownloadDoc = dbEdit("edtUrlDownloadDoc", "URL_DOWNLOAD_DOC",
                               {"lblUrlDownloadDoc", "Ссылка для скачивания документа:", &lblUrlDownloadDoc}, 4000);
    edtUrlDownloadDoc->SetVisible(false);
    lblUrlDownloadDoc->SetVisible(false);
    // Position 0 is the blank choice, so a REORGTYPE of 0 means that no form is chosen; 2, for
    // example, is "слияние".
    cmbReorgType = ui.Combo("cmbReorgType", {"lblReorgType", "Форма реорганизации:", &lblReorgType},
                            {"", "преобразование", "слияние", "разделение", "выделение", "присоединение",
                             "разделение с одновременным присоединением", "выделение с одновременным присоединением",
                             "разделение с одновременным слиянием", "выделение с одновременным слиянием"});
}

void TfrmOrgLawactDocument::SetDefaultValues()
{
    // Only a null kind is filled, so a kind that came with the row survives. The row gets 5.
    nucpack::TNField& kind = DocField("TYPE_DOC");
    if (kind.IsNull())
        kind.SetAsString(std::to_string(TypeDocOther));
}

void TfrmOrgLawactDocument::XMLToForm(xml::Element& Element)
{
    // Both kinds are checked before anything is read: a row the lists do
    // not offer leaves the card as it was.
    const int reorg = nucpack::GetListIndexAttr(Element, "REORGTYPE", cmbReorgType->Items().Count());
    // Only the check counts here; the position itself is taken further down from the row, once the
    // default kind may have been filled in.
    nucpack::GetListIndexAttr(Element, "TYPE_DOC", cbTypeDoc->Items().Count());
    TStdSimpleDocDBForm::XMLToForm(Element);
    // A new act without a kind has the default kind in its row by now.
    xml::Document doc;
    // A scratch element carries the row's kind as an attribute, so that GetListIndexAttr can turn
    // it into a position just as it does for the incoming element.
    xml::Element kind = doc.appendChild(doc.createElement("ROW"));
    kind.setAttribute("TYPE_DOC", DocField("TYPE_DOC").AsString());
    cbTypeDoc->SetItemIndex(nucpack::GetListIndexAttr(kind, "TYPE_DOC", cbTypeDoc->Items().Count()));
    cmbReorgType->SetItemIndex(reorg);
    edtLAWACTTYPE->SetValue(rtl::Variant(Element.getAttribute("LAWACTTYPE")), Element.getAttribute("LAWACTTYPE"));
    edtLAWWRITER->SetValue(rtl::Variant(Element.getAttribute("LAWWRITER")), Element.getAttribute("LAWWRITER"));
}

void TfrmOrgLawactDocument::FormToXML(xml::Element& Element)
{
    // The base goes first; the lines after it then set the attributes of the unbound controls, so
    // what the user sees in them is what is handed back.
    TStdSimpleDocDBForm::FormToXML(Element);
    Element.setAttribute("TYPE_DOC", cbTypeDoc->ItemIndex());
    // No selection is -1 in the box and is written as 0, the blank form.
    Element.setAttribute("REORGTYPE", cmbReorgType->ItemIndex() < 0 ? 0 : cmbReorgType->ItemIndex());
    Element.setAttribute("LAWACTTYPE", edtLAWACTTYPE->Text());
    Element.setAttribute("LAWWRITER", edtLAWWRITER->Text());
}

void TfrmOrgLawactDocument::Validate()
{
    TStdSimpleDocDBForm::Validate();
    // With kind 7, both -1 (nothing selected) and 0 (the blank item) are refused; for the other
    // kinds the form is not looked at.
    if (cbTypeDoc->ItemIndex() == TypeDocReorganization && cmbReorgType->ItemIndex() <= 0)
        throw rtl::Exception(SNoReorgType);
}

KADREF_REGISTER_OBJECT_CLASS(TOrgLawactDocument);
KADREF_REGISTER_REFERENCE_NAME("ORG_LAWACT", "OrgLawactDocument");

} // namespace organizations
