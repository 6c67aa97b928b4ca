/*
 * Hands out the shared stores of the organizations register and of the lists shown beside it. An
 * accessor asks a data module for a store by name and passes a definition, which sets the
 * provider, the packet size, the fields, the key and the indexes, if there are some. The
 * definition shapes the store when it is first made; a later call with the same name gives the
 * same store back. The accessors do not load rows themselves, while the two lookup sets at the end
 * come back open. Accounts and domains are passed on from other modules, so they are not held a
 * second time here.
 */
#include "platform/product/OrgStores.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/ProductDM.h"

#include <initializer_list>

namespace product {

using nucpack::TNDataStore;
using nucpack::TNFieldType;

namespace {

// One field of a store definition. Size is the length of a string field in characters and is
// written as 0 for the types that have no length of their own.
struct TFieldSpec {
    const char* Name;
    TNFieldType Type;
    int Size;
};

// Adds the fields in the order of the list, so that order becomes the field order of the store.
// Fields must be added before SetKeyFields, AddIndex or EnableUpperCache names them, which is why
// the definitions below call this first.
void AddFields(TNDataStore& s, std::initializer_list<TFieldSpec> fields)
{
    for (const TFieldSpec& f : fields)
        s.AddField(f.Name, f.Type, f.Size);
}

constexpr TNFieldType ftStr = nucpack::ftString;
constexpr TNFieldType ftId = nucpack::ftLargeint;
constexpr TNFieldType ftInt = nucpack::ftInteger;
constexpr TNFieldType ftDate = nucpack::ftDate;

// The definition is a named function rather than a lambda because of its length; OrgStore passes
// it on to the data module, which runs it when the store is made.
void DefineOrg(TNDataStore& s)
{
    s.SetProviderName("ORG");
    // A packet size of -1 loads the whole table at once. Lookups by ID and searches over the
    // register then see all rows, not just the packets fetched so far.
    s.SetPacketSize(-1);
    AddFields(s, {
                     {"ID", ftId, 0},
                     {"VERSION", ftId, 0},
                     {"NAME", ftStr, 50},
                     {"CAPTION", ftStr, 255},
                     {"DESCRIPTION", ftStr, 255},
                     {"TAXCODE", ftStr, 12},
                     {"KPP", ftStr, 9},
                     {"OKPO", ftStr, 20},
                     {"OKONH", ftStr, 20},
                     {"OKATO", ftStr, 11},
                     {"OKTMO", ftStr, 11},
                     {"OKOPF", ftStr, 10},
                     {"OKFS", ftStr, 10},
                     {"OKOGU", ftStr, 10},
                     {"PROP_FORM", ftStr, 200},
                     {"OPEN_DATE", ftDate, 0},
                     {"CLOSE_DATE", ftDate, 0},
                     {"PRIMARY_ID", ftId, 0},
                     {"PHONE", ftStr, 100},
                     {"IS_LOCAL", ftId, 0},
                     {"INSPECTOR_ID", ftId, 0},
                     {"PIN", ftId, 0},
                     {"KADM_CODE", ftStr, 15},
                     {"MANAGER_ID", ftId, 0},
                     {"LAW_ADDRESS", ftStr, 300},
                     {"OGRN", ftStr, 13},
                     {"EMAIL", ftStr, 2000},
                     {"TERRITORY_ID", ftId, 0},
                     {"ROLEMASK", ftId, 0},
                     {"POSTAL_ADDRESS", nucpack::ftMemo, 0},
                     {"ORGSTATUS_ID", ftId, 0},
                     {"DOMEN_ID", ftId, 0},
                     {"PPO_ID", ftId, 0},
                     {"COUNTRY_ID", ftId, 0},
                     {"ACCESS_MODE", ftInt, 0},
                     {"CERT_ID", ftId, 0},
                     {"MAIN_ADMIN_ID", ftId, 0},
                     {"PERSONAGE", ftInt, 0},
                     {"NUBP", ftInt, 0},
                 });
    s.SetKeyFields("ID");
    // A search that ignores case can compare against the kept upper-case texts instead of
    // converting the field of each row again. The names must be among the fields added above, as
    // the cache is switched on by field index.
    for (const char* name : {"NAME", "CAPTION", "DESCRIPTION", "TAXCODE", "KPP", "OKATO"})
        s.EnableUpperCache(s.FieldIndexByName(name));
    // ID follows CAPTION in the index so that organizations with equal captions still have a
    // definite order.
    s.AddIndex("CAPTION;ID", "CAPTION;ID");
}

} // namespace

TNDataStore& OrgStore()
{
    return QEL2StdDM().Store("ORG", DefineOrg);
}

TNDataStore& OrgStatusStore()
{
    return QEL2StdDM().Store("ORGSTATUS", [](TNDataStore& s) {
        s.SetProviderName("ORGSTATUS");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0}, {"VERSION", ftId, 0}, {"CODE", ftStr, 20}, {"CAPTION", ftStr, 255}});
        s.SetKeyFields("ID");
    });
}

TNDataStore& ResppersonStore()
{
    return QEL2StdDM().Store("RESPPERSON", [](TNDataStore& s) {
        s.SetProviderName("RESPPERSON");
        // Persons come in packets of 100, unlike the other stores defined here. Code that walks
        // this store must not take the rows present after opening for the whole list.
        s.SetPacketSize(100);
        AddFields(s, {
                         {"ID", ftId, 0},
                         {"VERSION", ftId, 0},
                         {"ORG_ID", ftId, 0},
                         {"APPOINTMENT_ID", ftId, 0},
                         {"APPOINTMENT_NAME", ftStr, 255},
                         {"FIO", ftStr, 255},
                         {"FAMILY_NAME", ftStr, 255},
                         {"FIRST_NAME", ftStr, 255},
                         {"PATRONYMIC", ftStr, 255},
                         {"PHONE", ftStr, 255},
                         {"EMAIL", ftStr, 255},
                         {"NOTE", ftStr, 255},
                         {"ACTUAL_FLAG", ftInt, 0},
                         {"ACCESS_MODE", ftInt, 0},
                     });
        s.SetKeyFields("ID");
    });
}

TNDataStore& OrgAccountStore()
{
    // StdDM owns the definition of this store. Defining it again under QEL2StdDM would give a
    // second copy of the accounts, and a refresh of one would not reach the other.
    return deskpack::StdDM().OrgAccount();
}

TNDataStore& OrgRoleGisGmpStore()
{
    return QEL2StdDM().Store("ORGROLEGISGMP", [](TNDataStore& s) {
        s.SetProviderName("ORGROLEGISGMP");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0}, {"ORG_ID", ftId, 0}, {"ROLEGISGMP_ID", ftId, 0}});
        s.SetKeyFields("ID");
        // The index has a name of its own, ORG_ROLE, not the list of its fields, so it has to be
        // asked for by that name. With ORG_ID first it serves both one pair and all the roles of
        // one organization.
        s.AddIndex("ORG_ROLE", "ORG_ID;ROLEGISGMP_ID");
    });
}

TNDataStore& TerritoryStore()
{
    return ClientDM().Store("TERRITORY", [](TNDataStore& s) {
        s.SetProviderName("TERRITORY");
        s.SetPacketSize(-1);
        AddFields(s, {
                         {"ID", ftId, 0},
                         {"VERSION", ftId, 0},
                         {"PARENT_ID", ftId, 0},
                         {"CAPTION", ftStr, 255},
                         {"CODE", ftStr, 20},
                         {"OKATO", ftStr, 11},
                         {"OKTMO", ftStr, 11},
                         {"IMNS_ID", ftId, 0},
                         {"BUDGLEVEL_ID", ftId, 0},
                     });
        s.SetKeyFields("ID");
        // PARENT_ID leads, so the children of one territory lie together and can be found as a
        // range, ordered by ID within it.
        s.AddIndex("PARENT_ID;ID", "PARENT_ID;ID");
    });
}

TNDataStore& PpoStore()
{
    return ClientDM().Store("PPO", [](TNDataStore& s) {
        s.SetProviderName("PPO");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0},
                      {"VERSION", ftId, 0},
                      {"CAPTION", ftStr, 255},
                      {"TERRITORY_ID", ftId, 0},
                      {"DOMEN_ID", ftId, 0},
                      {"BUDGLEVEL_ID", ftId, 0},
                      {"PARENT_ID", ftId, 0},
                      {"CODE", ftStr, 11},
                      {"ACCESS_MODE", ftId, 0}});
        s.SetKeyFields("ID");
        s.AddIndex("ID", "ID");
    });
}

TNDataStore& MessageSiteStore()
{
    return ClientDM().Store("MESSAGESITE", [](TNDataStore& s) {
        s.SetProviderName("MESSAGESITE");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0}, {"VERSION", ftId, 0}, {"CODE", ftStr, 20}, {"CAPTION", ftStr, 255}});
        s.SetKeyFields("ID");
    });
}

TNDataStore& UserCertStore()
{
    return ClientDM().Store("USERCERT", [](TNDataStore& s) {
        s.SetProviderName("USERCERT");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0},
                      {"VERSION", ftId, 0},
                      {"SUBJECT", ftStr, 500},
                      {"SERIAL", ftStr, 100},
                      {"USER_ID", ftId, 0}});
        s.SetKeyFields("ID");
    });
}

TNDataStore& OrgRoleStore()
{
    // Goes to the stores by StdDM's module name, since the store belongs to that module. Under
    // another module name the same provider would be loaded into a separate store.
    return deskpack::DataModuleStore(deskpack::TStdDM::ModuleName, "ORGROLE", [](TNDataStore& s) {
        s.SetProviderName("ORGROLE");
        s.SetPacketSize(-1);
        AddFields(s, {{"ID", ftId, 0},
                      {"VERSION", ftId, 0},
                      {"CAPTION", ftStr, 255},
                      {"DESCRIPTION", ftStr, 2000},
                      {"ACCESS_MODE", ftInt, 0}});
        s.SetKeyFields("ID");
    });
}

TNDataStore& DomenStore()
{
    return deskpack::SysDM().Domen();
}

nucpack::TNDataSet& OrgLookupSet()
{
    OrgStore(); // made with its fields before the data set opens it
    // LookupSet passes no definition of its own, so the name here must be the one OrgStore uses;
    // another name would lead to a different store without these fields.
    return QEL2StdDM().LookupSet("ORG");
}

nucpack::TNDataSet& UserCertLookupSet()
{
    UserCertStore(); // made with its fields before the data set opens it
    return ClientDM().LookupSet("USERCERT");
}

} // namespace product
