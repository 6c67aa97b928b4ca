// Generated organization accounts ("orgaccounts", book ORGACCOUNT): personal
// accounts in the finance organ and the treasury and bank accounts of the
// sample organizations (host/data/orgs.xml, IDs 1 to 21), one in twenty
// closed before the sample working date.
#include "host/server/Generators.h"

#include <array>

namespace appserver {

namespace {

struct TAccKind {
    int Type;
    const char* Prefix; // the number's first digits
    int Digits;         // the number's length
    const char* Caption;
    std::int64_t Keeper; // 0: a bank account, kept by its bank
};

// Finance organ (1, 6), banks (2, 4), treasury (3, 5, 7, 8, 9): the sample
// finance department is organization 1, the treasury 2.
const std::array<TAccKind, 6> kKinds = {{
    {1, "013", 11, "Лицевой счет получателя", 1},
    {5, "033", 11, "Лицевой счет в УФК", 2},
    {2, "40702810", 20, "Расчетный счет", 0},
    {6, "053", 11, "Лицевой счет для средств во временном распоряжении", 1},
    {7, "043", 11, "Лицевой счет администратора доходов", 2},
    {4, "40603810", 20, "Счет в кредитной организации", 0},
}};

// Sample banks (host/data/banks.xml).
const std::array<int, 4> kBanks = {2, 3, 4, 12};
constexpr int kSampleOrgs = 21;

void GenerateOrgAccounts(TGeneratedRows& rows)
{
    TRandom random(0x4F524741ull);
    std::string attrs;
    for (std::int64_t i = 0; i < rows.Count(); ++i) {
        const std::int64_t id = rows.Id(i);
        const TAccKind& kind = kKinds[random.Below(kKinds.size())];
        const std::int64_t org = 1 + static_cast<std::int64_t>(i % kSampleOrgs);
        std::string number = kind.Prefix;
        const std::string tail = std::to_string(id);
        const int fill = kind.Digits - static_cast<int>(number.size());
        number += fill > static_cast<int>(tail.size()) ? Digits(static_cast<std::uint64_t>(id), fill)
                                                       : tail.substr(tail.size() - static_cast<std::size_t>(fill));
        attrs.clear();
        attrs += "<ROW";
        Attr(attrs, "ID", std::to_string(id));
        Attr(attrs, "VERSION", "1");
        Attr(attrs, "ORG_ID", std::to_string(org));
        Attr(attrs, "ORGACCTYPE_ID", std::to_string(kind.Type));
        Attr(attrs, "ACCOUNT_NUMBER", number);
        Attr(attrs, "DESCRIPTION", kind.Caption);
        Attr(attrs, "CURRENCY_NAME", "RUB");
        Attr(attrs, "ASSETKIND_ID", "1");
        if (kind.Keeper)
            Attr(attrs, "KEEPER_ID", std::to_string(kind.Keeper));
        else
            Attr(attrs, "BANK_ID", std::to_string(kBanks[random.Below(kBanks.size())]));
        Attr(attrs, "PPO_ID", std::to_string(1 + random.Below(4)));
        Attr(attrs, "OPEN_DATE", "01.01.2025");
        if (random.Below(20) == 0)
            Attr(attrs, "CLOSE_DATE", "30.11.2026");
        Attr(attrs, "BUDGET_FLAG", kind.Keeper ? "1" : "0");
        Attr(attrs, "DISTRIBUTIVE_FLAG", "0");
        Attr(attrs, "CASH_FLAG", "0");
        Attr(attrs, "CREDENTIALS_FLAG", "0");
        attrs += "/>";
        rows.Write(i, attrs);
    }
}

} // namespace

KADREF_REGISTER_GENERATOR("orgaccounts", "ORGACCOUNT", GenerateOrgAccounts);

} // namespace appserver
