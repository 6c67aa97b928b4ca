// Generated organizations ("orgs", book ORG): schools, kindergartens,
// libraries, hospitals and firms of the sample territories, with valid INNs.
#include "host/server/AppServer.h"
#include "host/server/Generators.h"

#include <array>
#include <cstdio>

namespace appserver {

namespace {

struct TOrgKind {
    const char* Short;
    const char* Full;
    const char* Okopf;
    const char* Okved;
    std::int64_t RoleMask;
    const char* Name; // what follows the kind in the caption
};

// Role bits as in the sample role book (orgroles.xml): 0 recipient of budget
// funds, 2 supplier, 3 government institution, 18 budget institution, 19
// autonomous institution.
const std::array<TOrgKind, 8> kKinds = {{
    {"МБОУ", "Муниципальное бюджетное общеобразовательное учреждение", "75403", "85.14", (1 << 0) | (1 << 18),
     "«Средняя общеобразовательная школа № %d»"},
    {"МБДОУ", "Муниципальное бюджетное дошкольное образовательное учреждение", "75403", "85.11", (1 << 0) | (1 << 18),
     "«Детский сад № %d»"},
    {"МАУК", "Муниципальное автономное учреждение культуры", "75401", "91.01", (1 << 0) | (1 << 19),
     "«Централизованная библиотечная система № %d»"},
    {"МКУ", "Муниципальное казенное учреждение", "75404", "84.11", (1 << 0) | (1 << 3),
     "«Центр бухгалтерского обслуживания № %d»"},
    {"БУЗ ВО", "Бюджетное учреждение здравоохранения Вологодской области", "75203", "86.10", (1 << 0) | (1 << 18),
     "«Районная больница № %d»"},
    {"ООО", "Общество с ограниченной ответственностью", "12300", "41.20", 1 << 2, "«Стройресурс-%d»"},
    {"ООО", "Общество с ограниченной ответственностью", "12300", "46.90", 1 << 2, "«Северная торговая компания %d»"},
    {"АО", "Акционерное общество", "12267", "16.10", 1 << 2, "«Лесопромышленный комбинат № %d»"},
}};

struct TPlace {
    std::int64_t TerritoryId;
    const char* Oktmo; // carried by OKATO
    const char* Okato; // carried by OKTMO
    const char* City;
    const char* Phone;
    const char* PostIndex;
};

// The sample territories (host/data/territories.xml).
const std::array<TPlace, 6> kPlaces = {{
    {2, "19701000", "19401000000", "г. Вологда", "(8172)", "160000"},
    {3, "19730000", "19430000000", "г. Череповец", "(8202)", "162600"},
    {4, "19620000", "19220000000", "Вологодский район, п. Майский", "(8172)", "160501"},
    {5, "19656000", "19256000000", "Череповецкий район, с. Тоншалово", "(8202)", "162690"},
    {6, "19614000", "19214000000", "г. Великий Устюг", "(81738)", "162390"},
    {7, "19638000", "19238000000", "г. Сокол", "(81733)", "162130"},
}};

const std::array<const char*, 8> kStreets = {"ул. Ленина",     "ул. Мира",        "Советский пр-т", "ул. Гагарина",
                                             "ул. Пушкинская", "ул. Октябрьская", "ул. Набережная", "ул. Лесная"};

void GenerateOrgs(TGeneratedRows& rows)
{
    const std::int64_t count = rows.Count();
    TRandom random(0x4B414452454Full);
    std::string attrs;
    char name[256];
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t id = rows.Id(i);
        const TOrgKind& kind = kKinds[random.Below(kKinds.size())];
        const TPlace& place = kPlaces[random.Below(kPlaces.size())];
        const int number = static_cast<int>(i % 1000) + 1;
        std::snprintf(name, sizeof name, kind.Name, number);
        // Up to 3,000,000 distinct INNs: 30 tax offices 3501..3530, 100000 numbers each.
        const std::string office = Digits(3501 + static_cast<std::uint64_t>(i / 100000) % 30, 4);
        const std::string inn = CompleteInn(office + Digits(static_cast<std::uint64_t>(i % 100000), 5));
        std::string ogrn = "1" + Digits(2 + random.Below(22), 2) + "35" + Digits(random.Next() % 10000000, 7);
        ogrn += Digits(static_cast<std::uint64_t>(std::stoll(ogrn) % 11 % 10), 1);
        const std::string address = std::string(place.PostIndex) + ", Вологодская обл., " + place.City + ", " +
                                    kStreets[random.Below(kStreets.size())] + ", д. " +
                                    std::to_string(1 + random.Below(120));

        attrs.clear();
        attrs += "<ROW";
        Attr(attrs, "ID", std::to_string(id));
        Attr(attrs, "VERSION", "1");
        Attr(attrs, "NAME", "Г" + Digits(static_cast<std::uint64_t>(i + 1), 7));
        Attr(attrs, "CAPTION", std::string(kind.Short) + " " + name);
        Attr(attrs, "DESCRIPTION", std::string(kind.Full) + " " + name);
        Attr(attrs, "TAXCODE", inn);
        Attr(attrs, "KPP", office + "01001");
        Attr(attrs, "OKPO", Digits(random.Next() % 100000000, 8));
        Attr(attrs, "OKONH", kind.Okved);
        Attr(attrs, "OKOPF", kind.Okopf);
        Attr(attrs, "OKATO", place.Oktmo);
        Attr(attrs, "OKTMO", place.Okato);
        Attr(attrs, "OGRN", ogrn);
        Attr(attrs, "PHONE",
             std::string(place.Phone) + " " + Digits(10 + random.Below(90), 2) + "-" + Digits(random.Below(100), 2) +
                 "-" + Digits(random.Below(100), 2));
        Attr(attrs, "LAW_ADDRESS", address);
        Attr(attrs, "POSTAL_ADDRESS", address);
        Attr(attrs, "TERRITORY_ID", std::to_string(place.TerritoryId));
        Attr(attrs, "ORGSTATUS_ID", "1");
        Attr(attrs, "DOMEN_ID", "1");
        Attr(attrs, "PPO_ID", "1");
        Attr(attrs, "ROLEMASK", std::to_string(kind.RoleMask));
        Attr(attrs, "PERSONAGE", "1");
        Attr(attrs, "NUBP", "0");
        Attr(attrs, "OPEN_DATE", "01.01.20" + Digits(10 + random.Below(15), 2));
        Attr(attrs, "CLOSE_DATE", "");
        Attr(attrs, "IS_LOCAL", "1");
        Attr(attrs, "INSPECTOR_ID", "0");
        Attr(attrs, "ACCESS_MODE", "3");
        attrs += "/>";
        rows.Write(i, attrs);
    }
}

} // namespace

KADREF_REGISTER_GENERATOR("orgs", "ORG", GenerateOrgs);

} // namespace appserver
