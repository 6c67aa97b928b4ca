/*
 * Describes the stores for legal acts, their types and their issuing bodies, and turns stored IDs
 * into captions. Each store accessor hands Store a name and a setup for the provider and fields.
 * The caption methods call the accessor first and then look the rows up by that same name.
 */
#include "platform/planning/PlanningDM.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace planning {

nucpack::TNDataStore& TPlanningDM::LawActs()
{
    return Store("LawActs", [](nucpack::TNDataStore& s) {
        s.SetProviderName("PL_LAWACT");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("PL_LAWACTTYPE_ID", nucpack::ftLargeint);
        s.AddField("ACT_DATE", nucpack::ftDateTime);
        s.AddField("START_DATE", nucpack::ftDateTime);
        s.AddField("END_DATE", nucpack::ftDateTime);
        s.AddField("ACT_NUMBER", nucpack::ftString, 50);
        s.AddField("CAPTION", nucpack::ftString, 4000);
        s.AddField("PL_LAWWRITER_ID_LIST", nucpack::ftString, 2000);
        s.SetKeyFields("ID");
    });
}

nucpack::TNDataStore& TPlanningDM::LawActTypes()
{
    return Store("LawActTypes", deskpack::TableStore("PL_LAWACTTYPE", {{"CAPTION", nucpack::ftString, 255}}));
}

nucpack::TNDataStore& TPlanningDM::LawWriters()
{
    return Store("LawWriters", deskpack::TableStore("PL_LAWWRITER", {{"CAPTION", nucpack::ftString, 255}}));
}

std::string TPlanningDM::LawActTypeCaption(std::int64_t typeId)
{
    // Called for its effect: the store has to be set up under the name that LookupText is given
    // next.
    LawActTypes();
    return LookupText("LawActTypes", typeId, "CAPTION");
}

std::string TPlanningDM::LawWriterCaptions(const std::string& idList)
{
    LawWriters();
    rtl::TStringList items;
    for (const std::string& item : rtl::SplitList(idList, ',')) {
        const std::string id = rtl::Trim(item);
        std::int64_t value = 0;
        // Text that is not a number still adds an empty item, so the captions keep their places:
        // "3,x,5" gives three items with the middle one empty.
        items.Add(rtl::TryStrToInt64(id, value) ? LookupText("LawWriters", value, "CAPTION") : std::string());
    }
    return items.CommaText();
}

TPlanningDM& PlanningDM()
{
    // Built on the first call and shared by the whole process from then on.
    static TPlanningDM module;
    return module;
}

} // namespace planning
