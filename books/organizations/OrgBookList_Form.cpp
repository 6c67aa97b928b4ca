#include "books/organizations/OrgBookList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/OrgStores.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& OrgBookBookStore()
{
    return product::OrgBookStore();
}

std::string RefEditKeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

TOrgBookListForm::TOrgBookListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgBookListForm");
    SetCaption("Привязка бухгалтерских книг к организациям");
    cds->SetDataStore(&OrgBookBookStore());
    cdsCaptions = deskpack::AddDataSet(*this, "cdsCaptions", product::OrgBookCaptionStore());
    cdsAccBooks = deskpack::AddDataSet(*this, "cdsAccBooks", product::AccBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden(),
        deskpack::Field(cdsBOOK_CAPTION_ID, "BOOK_CAPTION_ID", "Заголовок").Hidden(),
        deskpack::Field(cdsACCBOOK_ID, "ACCBOOK_ID", "Бухгалтерская книга").Hidden(),
        deskpack::Field(cdsORG_ID, "ORG_ID", "Организация").Hidden(),
        deskpack::Lookup(cdsCaption, "Caption", "Заголовок", "BOOK_CAPTION_ID", cdsCaptions, "CAPTION"),
        deskpack::Lookup(cdsAccBookCaption, "AccBookCaption", "Бухгалтерская книга", "ACCBOOK_ID", cdsAccBooks,
                         "CAPTION"),
        deskpack::Lookup(cdsOrgCaption, "OrgCaption", "Организация", "ORG_ID", nullptr, "CAPTION"),
    });

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtCaption = ui.RefEdit("edtCaption", "Заголовок:", {"ORGBOOKCAPT", "ID", "CAPTION", "", nullptr});
    edtOrg = ui.RefEdit("edtOrg", "Организация:", {"ORG", "ID", "CAPTION", "", nullptr});
    edtCaption->OnChange = deskpack::Bind(this, &TOrgBookListForm::edtFilterChange);
    edtOrg->OnChange = deskpack::Bind(this, &TOrgBookListForm::edtFilterChange);
}

TOrgBookListForm::~TOrgBookListForm()
{
    SetOwnRowFilter(nullptr);
}

void TOrgBookListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                            bool SelectMode)
{
    for (nucpack::TNDataSet* ds : {cdsCaptions, cdsAccBooks})
        if (!ds->Active())
            ds->Open();
    cdsOrgCaption->SetLookupDataSet(&product::OrgLookupSet());
    if (!FRowFilter) {
        FRowFilter =
            std::make_unique<deskpack::TMethodFilter<TOrgBookListForm>>(*this, &TOrgBookListForm::cdsFilterRecord);
        SetOwnRowFilter(FRowFilter.get());
    }
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TOrgBookListForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const std::string caption = RefEditKeyText(*edtCaption);
    const std::string org = RefEditKeyText(*edtOrg);
    Accept = (caption.empty() || caption == Store.GetAsString(Row, "BOOK_CAPTION_ID")) &&
             (org.empty() || org == Store.GetAsString(Row, "ORG_ID")) &&
             Store.GetAsString(Row, "BUDGET_ID") == std::to_string(deskpack::SysDM().CurrentBudgetID());
}

void TOrgBookListForm::edtFilterChange(vcl::TObject* Sender)
{
    if (cds->Active())
        FilterControlClick(Sender);
}

bool TOrgBookListForm::NewRecordXML(xml::Element& Element)
{
    TStdListForm::NewRecordXML(Element);
    Element.setAttribute("ORG_ID", RefEditKeyText(*edtOrg));
    Element.setAttribute("BOOK_CAPTION_ID", RefEditKeyText(*edtCaption));
    return true;
}

KADREF_REGISTER_OBJECT_CLASS(TOrgBookModule);

} // namespace organizations
