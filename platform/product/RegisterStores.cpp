#include "platform/product/RegisterStores.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/product/ProductDM.h"

#include <initializer_list>

namespace product {

using nucpack::TNDataStore;
using nucpack::TNFieldType;

namespace {

struct TStoreField {
    const char* Name;
    TNFieldType Type;
    int Size;
};

constexpr TNFieldType ftStr = nucpack::ftString;
constexpr TNFieldType ftId = nucpack::ftLargeint;

// A store of the book: ID, VERSION and the fields, every row loaded at
// once, keyed by ID.
deskpack::TStoreDefinition BookStore(const char* Provider, std::initializer_list<TStoreField> Fields,
                                     const char* Index = nullptr)
{
    std::vector<TStoreField> fields(Fields);
    return [Provider, fields, Index](TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        s.AddField("ID", ftId, 0);
        s.AddField("VERSION", ftId, 0);
        for (const TStoreField& f : fields)
            s.AddField(f.Name, f.Type, f.Size);
        s.SetKeyFields("ID");
        if (Index)
            s.AddIndex(Index, Index);
    };
}

} // namespace

TNDataStore& LicTypeStore()
{
    return deskpack::DataModuleStore(
        deskpack::TStdDM::ModuleName, "LICTYPE",
        BookStore("LICTYPE", {{"CAPTION", ftStr, 100}, {"DESCRIPTION", ftStr, 255}, {"ISSUER", ftStr, 2000}},
                  "CAPTION;ID"));
}

TNDataStore& ImnsStore()
{
    return ClientDM().Store("IMNS", BookStore("IMNS", {{"CODE", ftStr, 20}, {"DESCRIPTION", ftStr, 255}}));
}

TNDataStore& OrgBookStore()
{
    return ClientDM().Store("ORGBOOK", BookStore("ORGBOOK", {{"BUDGET_ID", ftId, 0},
                                                             {"BOOK_CAPTION_ID", ftStr, 50},
                                                             {"ACCBOOK_ID", ftId, 0},
                                                             {"ORG_ID", ftId, 0}}));
}

TNDataStore& OrgBookCaptionStore()
{
    return ClientDM().Store("ORGBOOKCAPT", BookStore("ORGBOOKCAPT", {{"CAPTION", ftStr, 50}}));
}

TNDataStore& JudicalAuthorityStore()
{
    return ClientDM().Store("JUDICAL_AUTHORITY", BookStore("JUDICAL_AUTHORITY", {{"NAME", ftStr, 255},
                                                                                 {"POSTAL_ADDRESS", ftStr, 300},
                                                                                 {"EMAIL", ftStr, 100},
                                                                                 {"PHONE", ftStr, 100}}));
}

TNDataStore& CountryStore()
{
    return ClientDM().Store("COUNTRY", BookStore("COUNTRY", {{"CAPTION", ftStr, 512}}));
}

TNDataStore& RoleGisGmpStore()
{
    return ClientDM().Store("ROLEGISGMP", BookStore("ROLEGISGMP", {{"NAME", ftStr, 255}}));
}

TNDataStore& AccBookStore()
{
    return ClientDM().Store("ACCBOOK", BookStore("ACCBOOK", {{"CAPTION", ftStr, 255}}));
}

TNDataStore& OrgTypeStore()
{
    return QEL2StdDM().Store("ORGTYPE", BookStore("ORGTYPE", {{"CODE", ftStr, 2}, {"CAPTION", ftStr, 360}}));
}

TNDataStore& CredentialsStore()
{
    return QEL2StdDM().Store(
        "CREDENTIALS",
        BookStore("CREDENTIALS", {{"CODE", ftStr, 3}, {"CAPTION", ftStr, 4000}, {"CREDENTIALS_KIND_ID", ftId, 0}}));
}

TNDataStore& CredentialsKindStore()
{
    return QEL2StdDM().Store("CREDENTIALS_KIND",
                             BookStore("CREDENTIALS_KIND", {{"CODE", ftStr, 3}, {"CAPTION", ftStr, 4000}}));
}

} // namespace product
