// The system data module: the session of the user (current budget, working
// date, financial year, user, installation prefix), system parameters,
// rights, abilities, access levels to objects, the table of host objects and
// the domain store.
//
// Everything is read from the application server through the kernel's
// ExecXML on first use and kept until Refresh (or Reset). A failed read
// raises (the server's error passes on) and is tried again next time.
//
// Requests (see docs/server-protocol.md):
//   <SYSTEM action="get_session"/>      session values
//   <SYSTEM action="get_params"/>       PARAM NAME VALUE rows
//   <SYSTEM action="get_rights"/>       RIGHT NAME rows
//   <SYSTEM action="get_abilities"/>    ABILITY NAME rows
//   <SYSTEM action="get_access" OBJECT="name"/>  RESULT LEVEL
// and the store loads of the providers "HOSTOBJECT" and "DOMEN".
#pragma once

#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/DateUtils.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace deskpack {

struct TSysSession {
    std::int64_t UserID = 0;
    std::string UserName;
    std::int64_t BudgetID = 0;
    std::string BudgetName;
    rtl::TDateTime WorkDate = 0;
    int FinYear = 0;
    std::int64_t Prefix = 0;
};

// The access set of a reference (GetReferenceAccessMode) and of a list.
enum TRefAccess : int {
    ramDelete = 2, // rows may be deleted
    ramSelect = 4, // the list is open for choosing rows (set by the list)
    ramCreate = 8, // rows may be created
};

// Kinds of host objects (OBJ_TYPE of the host-objects table).
inline constexpr const char* HostObjModule = "0";
inline constexpr const char* HostObjReference = "1";
inline constexpr const char* HostObjDocument = "2";

// The right that opens every reference for changes.
inline constexpr const char* RightReferencesAll = "References.All";

class TSysDM {
public:
    TSysDM();
    ~TSysDM();
    TSysDM(const TSysDM&) = delete;
    TSysDM& operator=(const TSysDM&) = delete;

    // ---- session
    const TSysSession& Session();
    std::int64_t CurrentBudgetID() { return Session().BudgetID; }
    std::string CurrentBudgetName() { return Session().BudgetName; }
    std::int64_t CurrentUserID() { return Session().UserID; }
    std::string CurrentUserName() { return Session().UserName; }
    rtl::TDateTime WorkingDate() { return Session().WorkDate; }
    int FinYear() { return Session().FinYear; }
    // The installation prefix of record IDs.
    std::int64_t InstallationPrefix() { return Session().Prefix; }

    // ---- parameters, rights, abilities, access
    // The parameter's text; the default when the parameter is absent or
    // empty. The flag is accepted for the callers' sake and changes nothing.
    std::string GetSysParamValue(const std::string& name, bool flag, const std::string& defaultValue);
    bool HasSysParam(const std::string& name);
    // Names compare without regard to case.
    bool HasSysRight(const std::string& name);
    bool HasAbility(const std::string& name);
    // 0 none, 1 view, 2 edit own, above 2 the user may change the object's
    // records. Read once per object name.
    int ObjectAccessLevel(const std::string& objName);
    // The access set of a reference: ramDelete | ramCreate when the user
    // holds "References.All" or the reference's access level is above 2,
    // otherwise 0 (view only). ramSelect is never part of it: the list adds
    // it in selection mode.
    int GetReferenceAccessMode(const std::string& refName);

    // ---- tables
    // NAME, OBJ_TYPE ("0" module, "1" reference, "2" document), CAPTION;
    // loaded on first use.
    nucpack::TNDataStore& HostObjects();
    // The CAPTION of the host object of that name and kind, "" when none.
    std::string GetHostObjectCaption(const std::string& name, const std::string& objType);
    // The domain tree: ID, PARENT_ID, CAPTION (255), VERSION; key ID. Not
    // opened here (a data set bound to it opens it).
    nucpack::TNDataStore& Domen();

    // Forgets what was read, so that the next use reads again; reloads the
    // tables that are open.
    void Refresh();

    // ---- seeding (tests, hosts without a server): each value set here
    // counts as read, so the server is not asked for that part.
    void SetSession(const TSysSession& session);
    void SetSysParam(const std::string& name, const std::string& value);
    void SetSysRight(const std::string& name, bool granted = true);
    void SetAbility(const std::string& name, bool granted = true);
    void SetObjectAccessLevel(const std::string& objName, int level);
    // Forgets everything, seeds included.
    void Reset();

private:
    void LoadParams();
    void LoadRights();
    void LoadAbilities();

    std::optional<TSysSession> FSession;
    std::optional<std::map<std::string, std::string>> FParams; // by upper-case name
    std::optional<std::set<std::string>> FRights;
    std::optional<std::set<std::string>> FAbilities;
    std::map<std::string, int> FAccess;
};

// The process-wide system data module.
TSysDM& SysDM();

} // namespace deskpack
