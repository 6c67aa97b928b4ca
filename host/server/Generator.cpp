// Large generated data sets for benchmarks and load tests, and the INN check
// digits they (and the sample organizations) carry.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <array>
#include <cstdio>

namespace appserver {

namespace {

int CheckDigit(std::string_view digits, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t i = 0;
    for (const int w : weights)
        sum += (digits[i++] - '0') * w;
    return sum % 11 % 10;
}

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr std::initializer_list<int> kWeights10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::initializer_list<int> kWeights12a = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::initializer_list<int> kWeights12b = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

// A small, fast, reproducible source of numbers (splitmix64).
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t FState;
};

std::string Digits(std::uint64_t value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(value));
    return buf;
}

void Attr(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedAttr(out, value);
    out += '"';
}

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
    {"МБОУ", "Муниципальное бюджетное общеобразовательное учреждение", "75403", "85.14",
     (1 << 0) | (1 << 18), "«Средняя общеобразовательная школа № %d»"},
    {"МБДОУ", "Муниципальное бюджетное дошкольное образовательное учреждение", "75403", "85.11",
     (1 << 0) | (1 << 18), "«Детский сад № %d»"},
    {"МАУК", "Муниципальное автономное учреждение культуры", "75401", "91.01", (1 << 0) | (1 << 19),
     "«Централизованная библиотечная система № %d»"},
    {"МКУ", "Муниципальное казенное учреждение", "75404", "84.11", (1 << 0) | (1 << 3),
     "«Центр бухгалтерского обслуживания № %d»"},
    {"БУЗ ВО", "Бюджетное учреждение здравоохранения Вологодской области", "75203", "86.10",
     (1 << 0) | (1 << 18), "«Районная больница № %d»"},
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

const std::array<const char*, 8> kStreets = {"ул. Ленина", "ул. Мира", "Советский пр-т", "ул. Гагарина",
                                             "ул. Пушкинская", "ул. Октябрьская", "ул. Набережная", "ул. Лесная"};

} // namespace

bool IsValidInn(std::string_view inn)
{
    if (!AllDigits(inn))
        return false;
    if (inn.size() == 10)
        return CheckDigit(inn, kWeights10) == inn[9] - '0';
    if (inn.size() == 12)
        return CheckDigit(inn, kWeights12a) == inn[10] - '0' && CheckDigit(inn, kWeights12b) == inn[11] - '0';
    return false;
}

std::string CompleteInn(std::string_view digits)
{
    if (!AllDigits(digits) || (digits.size() != 9 && digits.size() != 10))
        throw EAppServerError("Для ИНН нужны 9 или 10 цифр: \"" + std::string(digits) + "\"");
    std::string inn(digits);
    if (inn.size() == 9) {
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights10));
    } else {
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights12a));
        inn += static_cast<char>('0' + CheckDigit(inn, kWeights12b));
    }
    return inn;
}

std::int64_t TAppServer::Generate(const std::string& book, std::int64_t count)
{
    if (count < 0)
        throw EAppServerError("Число записей не может быть отрицательным: " + std::to_string(count));
    const std::string upper = UpperAscii(book);
    if (upper == "ORG" || upper == "ORGS")
        return GenerateOrgs(count);
    if (upper == "REFINRATE" || upper == "REFINRATES")
        return GenerateRefinRates(count);
    throw EAppServerError("Генератор не знает справочника " + book + " (есть: orgs, refinrates)");
}

std::int64_t TAppServer::GenerateOrgs(std::int64_t count)
{
    if (count == 0)
        return 0;
    TTransaction tx(*FDb);
    const std::int64_t firstId = ReserveIds(count);
    TStatement st(*FDb, "INSERT INTO record(book, id, version, attrs, children) VALUES ('ORG', ?, 1, ?, '')");
    TRandom random(0x4B414452454Full);
    std::string attrs;
    char name[256];
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t id = firstId + i;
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
        Attr(attrs, "PHONE", std::string(place.Phone) + " " + Digits(10 + random.Below(90), 2) + "-" +
                                 Digits(random.Below(100), 2) + "-" + Digits(random.Below(100), 2));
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
        st.Bind(1, id).Bind(2, attrs);
        st.Exec();
        GenerateProgress(i + 1, count);
    }
    tx.Commit();
    return count;
}

std::int64_t TAppServer::GenerateRefinRates(std::int64_t count)
{
    if (count == 0)
        return 0;
    TTransaction tx(*FDb);
    const std::int64_t firstId = ReserveIds(count);
    // One rate a day from 01.01.1990 to the kernel's last date, 31.12.9999.
    const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    constexpr int kFirstYear = 1990, kLastYear = 9999;
    std::int64_t days = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        days += leap(y) ? 366 : 365;
    if (count > days)
        throw EAppServerError("Ставок по одной в день с 01.01.1990 не больше " + std::to_string(days) +
                              " (последняя дата 31.12.9999): " + std::to_string(count));
    TStatement st(*FDb, "INSERT INTO record(book, id, version, attrs, children) VALUES ('REFINRATE', ?, 1, ?, '')");
    TRandom random(0x52415445ull);
    std::string attrs;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = 1, month = 1, year = kFirstYear;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t id = firstId + i;
        char date[40];
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", day, month, year);
        const std::uint64_t hundredths = 425 + random.Below(1600); // 4.25 .. 20.24
        attrs.clear();
        attrs += "<ROW";
        Attr(attrs, "ID", std::to_string(id));
        Attr(attrs, "VERSION", "1");
        Attr(attrs, "RATEDATE", date);
        Attr(attrs, "RATE", std::to_string(hundredths / 100) + "." + Digits(hundredths % 100, 2));
        Attr(attrs, "DESCRIPTION", std::string("Ставка с ") + date);
        attrs += "/>";
        st.Bind(1, id).Bind(2, attrs);
        st.Exec();
        GenerateProgress(i + 1, count);
        if (++day > kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    tx.Commit();
    return count;
}

} // namespace appserver
