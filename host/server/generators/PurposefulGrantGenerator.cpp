// Generated purpose codes of earmarked transfers ("purposefulgrants", book
// PURPOSEFULGRANT) of the current sample budget 12, in four levels: 10 codes
// at the top, 100 below them, 1000 below those, the rest on the fourth
// level, each spread evenly over the parents of the level above.
#include "host/server/Generators.h"

namespace appserver {

namespace {

void GeneratePurposefulGrants(TGeneratedRows& rows)
{
    const std::int64_t count = rows.Count();
    TRandom random(0x4D425431ull);
    std::string attrs;
    std::int64_t levelStart = 0, levelSize = 10, parentStart = -1;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i >= levelStart + levelSize) {
            parentStart = levelStart;
            levelStart += levelSize;
            levelSize = levelSize < 1000 ? levelSize * 10 : count;
        }
        const std::int64_t id = rows.Id(i);
        attrs.clear();
        attrs += "<ROW";
        Attr(attrs, "ID", std::to_string(id));
        Attr(attrs, "VERSION", "1");
        Attr(attrs, "PARENT_ID",
             parentStart < 0 ? std::string()
                             : std::to_string(rows.Id(parentStart + (i - levelStart) % (levelStart - parentStart))));
        Attr(attrs, "BUDGET_ID", "12");
        Attr(attrs, "CODE", std::to_string(100000 + i));
        Attr(attrs, "DESCRIPTION", "Целевое назначение № " + std::to_string(i + 1));
        Attr(attrs, "CONTROLFK_FLAG", std::to_string(random.Below(2)));
        Attr(attrs, "PAY_FORM", std::to_string(random.Below(6)));
        Attr(attrs, "ORDER_FORM", std::to_string(random.Below(4)));
        attrs += "/>";
        rows.Write(i, attrs);
    }
}

} // namespace

KADREF_REGISTER_GENERATOR("purposefulgrants", "PURPOSEFULGRANT", GeneratePurposefulGrants);

} // namespace appserver
