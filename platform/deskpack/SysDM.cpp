/*
 * Answers questions about the session, parameters, rights, abilities and object access from
 * memory, asking the server only for a part not held yet. Each part has its own optional or map
 * entry, filled after its reply has been read completely, so a failed request leaves it unset.
 * Names pass through UpperKey both when stored and when looked up, which makes the lookups ignore
 * case. The two tables live in the shared TDataModuleStores instead, and are reached here by
 * module and store name.
 */
#include "platform/deskpack/SysDM.h"

#include "platform/deskpack/DataModules.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

namespace {

constexpr const char* SysModule = "SysDM";

xml::Document SystemRequest(const std::string& action, const char* attrName = nullptr,
                            const std::string& attrValue = {})
{
    xml::Element request = nucpack::NewRequest("SYSTEM", action);
    if (attrName)
        request.setAttribute(attrName, attrValue);
    return nucpack::ParseResult(nucpack::ExecXML(request));
}

// Text that is not a number gives 0, so callers cannot tell it from a real 0; " 42 " is trimmed
// and gives 42.
std::int64_t Int64Of(const xml::Element& e, const char* name)
{
    return rtl::StrToInt64Def(rtl::Trim(e.attributeView(name)), 0);
}

// NAME attributes of the rows of a list reply.
std::set<std::string> NameSet(const xml::Document& reply, std::string_view rowName)
{
    // Only direct children of the root with the given row name count; duplicates, also those
    // differing in case, fall together.
    std::set<std::string> names;
    for (const xml::Element& row : reply.documentElement().children())
        if (row.nameView() == rowName)
            names.insert(rtl::UpperKey(row.attributeView("NAME")));
    return names;
}

} // namespace

TSysDM::TSysDM() = default;
TSysDM::~TSysDM() = default;

const TSysSession& TSysDM::Session()
{
    // The returned reference points into FSession: Refresh and Reset end its life, and SetSession
    // changes what it shows. Callers should copy what they need for longer.
    if (!FSession) {
        const xml::Document reply = SystemRequest("get_session");
        const xml::Element e = reply.documentElement();
        TSysSession s;
        s.UserID = Int64Of(e, "USER_ID");
        s.UserName = e.getAttribute("USER_NAME");
        s.BudgetID = Int64Of(e, "BUDGET_ID");
        s.BudgetName = e.getAttribute("BUDGET_NAME");
        rtl::TDateTime date = 0;
        // A date that cannot be read leaves WorkDate at 0, which also switches off the year
        // fallback below.
        if (nucpack::TryNStringToDateTime(rtl::Trim(e.attributeView("WORK_DATE")), date))
            s.WorkDate = date;
        s.FinYear = static_cast<int>(Int64Of(e, "FINYEAR"));
        // With no FINYEAR in the reply, a working date in 2024 gives the financial year 2024.
        if (s.FinYear == 0 && s.WorkDate != 0)
            s.FinYear = rtl::YearOf(s.WorkDate);
        s.Prefix = Int64Of(e, "PREFIX");
        FSession = std::move(s);
    }
    return *FSession;
}

void TSysDM::LoadParams()
{
    if (FParams)
        return;
    const xml::Document reply = SystemRequest("get_params");
    // Filled aside and moved in at the end, so an error midway leaves FParams unset. If a name
    // repeats, the last row wins.
    std::map<std::string, std::string> params;
    for (const xml::Element& row : reply.documentElement().children())
        if (row.nameView() == "PARAM")
            params[rtl::UpperKey(row.attributeView("NAME"))] = row.getAttribute("VALUE");
    FParams = std::move(params);
}

void TSysDM::LoadRights()
{
    if (!FRights)
        FRights = NameSet(SystemRequest("get_rights"), "RIGHT");
}

void TSysDM::LoadAbilities()
{
    if (!FAbilities)
        FAbilities = NameSet(SystemRequest("get_abilities"), "ABILITY");
}

std::string TSysDM::GetSysParamValue(const std::string& name, bool /*flag*/, const std::string& defaultValue)
{
    LoadParams();
    auto it = FParams->find(rtl::UpperKey(name));
    // A parameter present with an empty value gives the default here, although HasSysParam reports
    // true for it.
    if (it == FParams->end() || it->second.empty())
        return defaultValue;
    return it->second;
}

bool TSysDM::HasSysParam(const std::string& name)
{
    LoadParams();
    return FParams->count(rtl::UpperKey(name)) != 0;
}

bool TSysDM::HasSysRight(const std::string& name)
{
    LoadRights();
    return FRights->count(rtl::UpperKey(name)) != 0;
}

bool TSysDM::HasAbility(const std::string& name)
{
    LoadAbilities();
    return FAbilities->count(rtl::UpperKey(name)) != 0;
}

int TSysDM::ObjectAccessLevel(const std::string& objName)
{
    const std::string key = rtl::UpperKey(objName);
    if (auto it = FAccess.find(key); it != FAccess.end())
        return it->second;
    const xml::Document reply = SystemRequest("get_access", "OBJECT", objName);
    const int level = static_cast<int>(Int64Of(reply.documentElement(), "LEVEL"));
    // Reached only after a successful reply, so a failed request is repeated on the next call. A
    // level of 0 is remembered like the others.
    FAccess[key] = level;
    return level;
}

int TSysDM::GetReferenceAccessMode(const std::string& refName)
{
    // The right is tested first, so its holder costs no access request. Otherwise level 3 gives 2
    // | 8 = 10 and level 2 gives 0.
    if (HasSysRight(RightReferencesAll) || ObjectAccessLevel(refName) > 2)
        return ramDelete | ramCreate;
    return 0;
}

nucpack::TNDataStore& TSysDM::HostObjects()
{
    return TDataModuleStores::Instance().OpenStore(SysModule, "HostObjects", [](nucpack::TNDataStore& s) {
        s.SetProviderName("HOSTOBJECT");
        s.AddField("NAME", nucpack::ftString, 255);
        s.AddField("OBJ_TYPE", nucpack::ftString, 10);
        s.AddField("CAPTION", nucpack::ftString, 255);
        s.AddIndex("NAME_TYPE", "NAME;OBJ_TYPE", nucpack::ixCaseInsensitive);
    });
}

std::string TSysDM::GetHostObjectCaption(const std::string& name, const std::string& objType)
{
    nucpack::TNDataStore& store = HostObjects();
    int index = -1;
    // The key values must follow the index's field order, NAME then OBJ_TYPE; the index ignores
    // case.
    if (store.FindKey("NAME_TYPE", nucpack::TNRow{rtl::Variant(name), rtl::Variant(objType)}, index))
        return store.GetAsString(index, "CAPTION");
    return {};
}

nucpack::TNDataStore& TSysDM::Domen()
{
    return TDataModuleStores::Instance().Store(SysModule, "Domen", [](nucpack::TNDataStore& s) {
        s.SetProviderName("DOMEN");
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("PARENT_ID", nucpack::ftLargeint);
        s.AddField("CAPTION", nucpack::ftString, 255);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.SetKeyFields("ID");
        s.AddIndex("ID", "ID");
        s.AddIndex("PARENT_ID;ID", "PARENT_ID;ID");
    });
}

void TSysDM::Refresh()
{
    FSession.reset();
    FParams.reset();
    FRights.reset();
    FAbilities.reset();
    FAccess.clear();
    TDataModuleStores& stores = TDataModuleStores::Instance();
    // A store that was not created or is not open is passed over, so refreshing does not load a
    // table nobody uses.
    for (const char* name : {"HostObjects", "Domen"})
        if (nucpack::TNDataStore* store = stores.FindStore(SysModule, name); store && store->Active())
            store->Refresh();
}

void TSysDM::SetSession(const TSysSession& session)
{
    FSession = session;
}

void TSysDM::SetSysParam(const std::string& name, const std::string& value)
{
    // An empty map already counts as loaded: after seeding one parameter, the others read as
    // absent. If the server's values were loaded before, the seed joins them.
    if (!FParams)
        FParams.emplace();
    (*FParams)[rtl::UpperKey(name)] = value;
}

void TSysDM::SetSysRight(const std::string& name, bool granted)
{
    // Even a refusal (granted false) creates the set, so from then on the server is not asked for
    // rights.
    if (!FRights)
        FRights.emplace();
    if (granted)
        FRights->insert(rtl::UpperKey(name));
    else
        FRights->erase(rtl::UpperKey(name));
}

void TSysDM::SetAbility(const std::string& name, bool granted)
{
    if (!FAbilities)
        FAbilities.emplace();
    if (granted)
        FAbilities->insert(rtl::UpperKey(name));
    else
        FAbilities->erase(rtl::UpperKey(name));
}

void TSysDM::SetObjectAccessLevel(const std::string& objName, int level)
{
    FAccess[rtl::UpperKey(objName)] = level;
}

void TSysDM::Reset()
{
    // Unlike Refresh, this leaves the table stores as they are.
    FSession.reset();
    FParams.reset();
    FRights.reset();
    FAbilities.reset();
    FAccess.clear();
}

TSysDM& SysDM()
{
    static TSysDM instance;
    return instance;
}

} // namespace deskpack
