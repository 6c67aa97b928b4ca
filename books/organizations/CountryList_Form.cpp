#include "books/organizations/CountryList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

nucpack::TNDataStore& CountryBookStore()
{
    return product::CountryStore();
}

std::string CountryCodeText(const std::string& Code)
{
    const int length = rtl::Length(Code);
    if (length >= CountryCodeWidth)
        return Code;
    return rtl::StringOfChar('0', CountryCodeWidth - length) + Code;
}

TCountryListForm::TCountryListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("CountryListForm");
    SetCaption("Страны");
    cds->SetDataStore(&CountryBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Код"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(512),
    });
    cdsID->OnGetText = [](nucpack::TNField* Sender, std::string& Text, bool) {
        Text = Sender->IsNull() ? std::string() : CountryCodeText(Sender->AsString());
    };
}

void TCountryReference::InternalInit()
{
    TListReference::InternalInit();
    SetDataStore(&CountryBookStore());
}

KADREF_REGISTER_OBJECT_CLASS(TCountryModule);
KADREF_REGISTER_OBJECT_CLASS(TCountryReference);

} // namespace organizations
