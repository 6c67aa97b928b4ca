/*
 * Keeps one table of store definitions, each a module name, a store name and a function that lays
 * out the fields, and opens stores from it. Each accessor passes its fixed pair of names to
 * KnownStore, which finds the definition through RegisterStoreDefinition and hands it to
 * deskpack::DataModuleStore, whose store it returns by reference. The same lookup is public, so
 * code that holds only the two names gets the same field layout. A new accessor therefore needs
 * its row in the table first.
 */
#include "platform/product/RegisterStores.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace product {

using nucpack::TNDataStore;
using nucpack::TNFieldType;

namespace {

struct TStoreField {
    const char* Name;
    TNFieldType Type;
    // The declared length of a string field; the 64-bit fields pass 0.
    int Size;
};

constexpr TNFieldType ftStr = nucpack::ftString;
constexpr TNFieldType ftId = nucpack::ftLargeint;

// A store of the book: ID, VERSION and the fields, every row loaded at
// once, keyed by ID.
deskpack::TStoreDefinition BookStore(const char* Provider, std::initializer_list<TStoreField> Fields,
                                     const char* Index = nullptr)
{
    // The lambda can run after BookStore has returned, when the array behind the initializer_list
    // is gone, so the fields are copied into a vector that it captures. Provider and Index are
    // captured as bare pointers and must be string literals or live as long as the definition.
    std::vector<TStoreField> fields(Fields);
    return [Provider, fields, Index](TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        s.AddField("ID", ftId, 0);
        s.AddField("VERSION", ftId, 0);
        for (const TStoreField& f : fields)
            s.AddField(f.Name, f.Type, f.Size);
        s.SetKeyFields("ID");
        // Without an Index argument only the key is set; with one, the same text serves as both
        // arguments, such as "CAPTION;ID" for LICTYPE.
        if (Index)
            s.AddIndex(Index, Index);
    };
}

struct TKnownStore {
    const char* Module;
    const char* Name;
    deskpack::TStoreDefinition Definition;
};

const std::vector<TKnownStore>& KnownStores()
{
    // Built on the first call and unchanged after that, so pointers to its definitions stay valid
    // until the program exits. A row must not list ID or VERSION, which BookStore adds itself.
    static const std::vector<TKnownStore> stores = {
        {deskpack::TStdDM::ModuleName, "LICTYPE",
         BookStore("LICTYPE", {{"CAPTION", ftStr, 100}, {"DESCRIPTION", ftStr, 255}, {"ISSUER", ftStr, 2000}},
                   "CAPTION;ID")},
        {"ClientDM", "IMNS", BookStore("IMNS", {{"CODE", ftStr, 20}, {"DESCRIPTION", ftStr, 255}})},
        {"ClientDM", "ORGBOOK",
         BookStore(
             "ORGBOOK",
             {{"BUDGET_ID", ftId, 0}, {"BOOK_CAPTION_ID", ftStr, 50}, {"ACCBOOK_ID", ftId, 0}, {"ORG_ID", ftId, 0}})},
        {"ClientDM", "ORGBOOKCAPT", BookStore("ORGBOOKCAPT", {{"CAPTION", ftStr, 50}})},
        {"ClientDM", "JUDICAL_AUTHORITY",
         BookStore(
             "JUDICAL_AUTHORITY",
             {{"NAME", ftStr, 255}, {"POSTAL_ADDRESS", ftStr, 300}, {"EMAIL", ftStr, 100}, {"PHONE", ftStr, 100}})},
        {"ClientDM", "COUNTRY", BookStore("COUNTRY", {{"CAPTION", ftStr, 512}})},
        {"ClientDM", "ROLEGISGMP", BookStore("ROLEGISGMP", {{"NAME", ftStr, 255}})},
        {"ClientDM", "ACCBOOK",
         BookStore("ACCBOOK", {{"CAPTION", ftStr, 255},
                               {"ACCOUNT_EDITMASK", ftStr, 100},
                               {"CURRENCY_ID", ftId, 0},
                               {"ACCPLAN_ID", ftId, 0}})},
        {"QEL2StdDM", "ORGTYPE", BookStore("ORGTYPE", {{"CODE", ftStr, 2}, {"CAPTION", ftStr, 360}})},
        {"QEL2StdDM", "CREDENTIALS",
         BookStore("CREDENTIALS", {{"CODE", ftStr, 3}, {"CAPTION", ftStr, 4000}, {"CREDENTIALS_KIND_ID", ftId, 0}})},
        {"QEL2StdDM", "CREDENTIALS_KIND",
         BookStore("CREDENTIALS_KIND", {{"CODE", ftStr, 3}, {"CAPTION", ftStr, 4000}})},
    };
    return stores;
}

// Module and Name must be a pair from the table, because the definition found is dereferenced at
// once.
TNDataStore& KnownStore(std::string_view Module, std::string_view Name)
{
    const deskpack::TStoreDefinition* definition = RegisterStoreDefinition(Module, Name);
    return deskpack::DataModuleStore(std::string(Module), std::string(Name), *definition);
}

} // namespace

const deskpack::TStoreDefinition* RegisterStoreDefinition(std::string_view ModuleName, std::string_view StoreName)
{
    // Both names must match, so a known store name under another module is not found.
    for (const TKnownStore& store : KnownStores())
        if (rtl::SameText(store.Module, ModuleName) && rtl::SameText(store.Name, StoreName))
            return &store.Definition;
    return nullptr;
}

TNDataStore& LicTypeStore()
{
    return KnownStore(deskpack::TStdDM::ModuleName, "LICTYPE");
}

TNDataStore& ImnsStore()
{
    return KnownStore("ClientDM", "IMNS");
}

TNDataStore& OrgBookStore()
{
    return KnownStore("ClientDM", "ORGBOOK");
}

TNDataStore& OrgBookCaptionStore()
{
    return KnownStore("ClientDM", "ORGBOOKCAPT");
}

TNDataStore& JudicalAuthorityStore()
{
    return KnownStore("ClientDM", "JUDICAL_AUTHORITY");
}

TNDataStore& CountryStore()
{
    return KnownStore("ClientDM", "COUNTRY");
}

TNDataStore& RoleGisGmpStore()
{
    return KnownStore("ClientDM", "ROLEGISGMP");
}

TNDataStore& AccBookStore()
{
    return KnownStore("ClientDM", "ACCBOOK");
}

TNDataStore& OrgTypeStore()
{
    return KnownStore("QEL2StdDM", "ORGTYPE");
}

TNDataStore& CredentialsStore()
{
    return KnownStore("QEL2StdDM", "CREDENTIALS");
}

TNDataStore& CredentialsKindStore()
{
    return KnownStore("QEL2StdDM", "CREDENTIALS_KIND");
}

} // namespace product
