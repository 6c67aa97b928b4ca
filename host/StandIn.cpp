#include "host/StandIn.h"

#include "host/Module.h"
#include "host/PaymentIndexEdit.h"
#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

namespace hostapp {

namespace {

// Books of other modules the books here pick from: reference name, caption.
// A name goes here with its rows as a file of host/data/.
constexpr TStandInBook kStandIns[] = {
    {"BUDGET", "Бюджеты"},
    {"BUDGLEVEL", "Уровни бюджетов"},
    {"KES", "КОСГУ"},
    // The classifiers the periodic code cards pick codes from.
    {"KCSR", "Целевые статьи"},
    {"KVR", "Виды расходов"},
    // The coordinates of the 20-digit code books and of the receivers' codes.
    {"KFSR", "Разделы, подразделы"},
    {"KADMR", "Главные распорядители"},
    {"KADMD", "Главные администраторы доходов"},
    {"KD", "Коды доходов"},
    {"KDT", "Типы доходов"},
    {"KESD", "КОСГУ доходов"},
    {"KADMI", "Главные администраторы источников"},
    {"KI", "Коды источников"},
    {"FINSOURCE", "Виды финансового обеспечения"},
    // The organization card's pickers.
    {"DOMEN", "Домены"},
    {"PPO", "Публично-правовые образования"},
    {"KADM", "Коды административной подчиненности"},
    {"ACCOUNT", "Счета бухгалтерского учета"},
    {"USERCERT", "Сертификаты пользователей"},
    // The permission types' and their account settings' pickers.
    {"ESTKIND", "Виды бланков расходов"},
    {"KDT", "Типы доходов"},
    // The budget lines the sources of changes and the transfer lines pick
    // (the expense blanks too, with ESTIMATES).
    {"ESTIMATE", "Бланки расходов", "ESTIMATES,ESTIMATE_ID,FILTER_PURPOSEFULGRANT_ID"},
    {"INCBUDGET", "Строки бюджета по доходам", "FILTERED,FILTER_PURPOSEFULGRANTD_ID"},
    {"SRCBUDGET", "Строки бюджета по источникам"},
    // The organization account card's pickers.
    {"CURRENCY", "Валюты"},
    {"ASSETKIND", "Типы активов"},
    // The pickers of the organization's sub-record cards and persons.
    {"APPOINTMENT", "Типы должностей"},
    {"PL_LAWACTTYPE", "Виды правовых актов"},
    {"PL_LAWWRITER", "Органы, издающие правовые акты"},
    // The spawn rules' pickers.
    {"ACCBOOK", "Бухгалтерские книги"},
    {"BALANCEACC", "Балансовые счета"},
    {"ACCTYPE", "Типы бухгалтерских счетов"},
    {"NUMGENERATOR", "Генераторы номеров"},
    {"PN", "Ценные бумаги"},
    {"PAYNOTE", "Векселя"},
    {"FIXASS", "Основные средства"},
    {"ASSET", "Активы"},
    // The classifier correspondence rules' pickers.
    {"INDUSTRYCODE", "Отраслевые коды"},
    {"GRANTINVESTMENT", "Коды субсидий"},
    // The legal acts of the earmarked transfers.
    {"PL_LAWACT", "Правовые акты"},
    // The payment identifier editor of the state service card (its rows are
    // sample identifiers).
    {"PAYINDEX", "Идентификатор платежа"},
    // Its decoding window: it shows what it was handed (PaymentIndexEdit.h).
    {"PAYMENTINDEXEDIT", "Расшифровка идентификатора платежа"},
};

// The attribute names of the book's stored rows, in the order they first
// appear (a sample of the rows is enough).
std::vector<std::string> RowFields(host::ILocalKernel* kernel, const std::string& refName)
{
    const std::string reply = nucpack::ExecXML(kernel, "<DATASTORE action=\"load\" provider=\"" + refName +
                                                           "\" packet_size=\"100\" offset=\"0\"/>");
    pugi::xml_document doc;
    std::vector<std::string> fields{"ID", "VERSION"};
    if (!doc.load_string(reply.c_str()))
        return fields;
    for (pugi::xml_node row : doc.document_element().children())
        for (pugi::xml_attribute attr : row.attributes())
            if (std::find(fields.begin(), fields.end(), attr.name()) == fields.end())
                fields.push_back(attr.name());
    if (fields.size() == 2)
        fields.push_back("CAPTION");
    return fields;
}

// The store outlives the list window the reference frees (bases go last).
struct TStandInStore {
    nucpack::TNDataStore FStore;
};

class TStandInReference : private TStandInStore, public deskpack::TStdReferenceObject {
public:
    explicit TStandInReference(const TStandInBook& book) noexcept : FBook(book) {}

protected:
    void InternalInit() override
    {
        FFields = RowFields(Kernel(), FBook.RefName);
        for (const std::string& field : FFields) {
            const bool key = field == "ID" || field == "VERSION";
            FStore.AddField(field, key ? nucpack::ftLargeint : nucpack::ftString, key ? 0 : 4000);
        }
        FStore.SetProviderName(FBook.RefName);
        FStore.SetPacketSize(-1);
        SetFilterParams();
        SetDataStore(&FStore);
        // Records of another module's book are kept there: here they are only chosen.
        Set_ReadOnly(true);
        TStdReferenceObject::InternalInit();
    }

    vcl::TOwnedPtr<deskpack::TStdCustomForm> CreateListForm() override
    {
        auto form = vcl::CreateForm<deskpack::TStdListForm>();
        form->SetName("frmStandInList");
        form->SetCaption(FBook.Caption);
        form->cds->SetDataStore(&FStore);
        form->Grid->Columns().Clear();
        for (const std::string& field : FFields)
            form->Grid->Columns().Add(field, field).SetVisible(field != "ID" && field != "VERSION");
        form->Init(FBook.RefName, AsClientObject(), GetParams(), true);
        return form;
    }

private:
    void SetFilterParams()
    {
        if (!FBook.FilterParams)
            return;
        rtl::TCallParams params;
        try {
            params = rtl::TCallParams(GetParams());
        } catch (const std::exception&) {
            return; // the framework refuses such a text itself
        }
        for (const std::string& name : rtl::SplitList(FBook.FilterParams, ',')) {
            const int index = params.List().IndexOfName(name);
            const bool bare = index < 0 && params.List().IndexOf(name) >= 0;
            if (index < 0 && !bare)
                continue;
            const std::string value = bare ? "1" : params.Value(name);
            if (!value.empty())
                FStore.Params().CreateParam(name).SetAsString(value);
        }
    }

    const TStandInBook& FBook;
    std::vector<std::string> FFields;
};

} // namespace

const TStandInBook* FindStandIn(std::string_view refName)
{
    const std::string key = UpperAscii(refName);
    for (const TStandInBook& book : kStandIns)
        if (key == book.RefName)
            return &book;
    return nullptr;
}

com::ComPtr<host::IReference> MakeStandInReference(const TStandInBook& book)
{
    if (std::string_view(book.RefName) == PaymentIndexEditName)
        return MakePaymentIndexEditReference().As<host::IReference>();
    return com::MakeComObject<TStandInReference>(book).As<host::IReference>();
}

} // namespace hostapp
