// Generated refinancing rates ("refinrates", book REFINRATE): one rate a
// day from 1 January 1990, as many as there are days up to 31.12.9999.
#include "host/server/AppServerError.h"
#include "host/server/Generators.h"

#include <cstdio>

namespace appserver {

namespace {

void GenerateRefinRates(TGeneratedRows& rows)
{
    const std::int64_t count = rows.Count();
    // One rate a day from 01.01.1990 to the kernel's last date, 31.12.9999.
    const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    constexpr int kFirstYear = 1990, kLastYear = 9999;
    std::int64_t days = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        days += leap(y) ? 366 : 365;
    if (count > days)
        throw EAppServerError("Ставок по одной в день с 01.01.1990 не больше " + std::to_string(days) +
                              " (последняя дата 31.12.9999): " + std::to_string(count));
    TRandom random(0x52415445ull);
    std::string attrs;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = 1, month = 1, year = kFirstYear;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t id = rows.Id(i);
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
        rows.Write(i, attrs);
        if (++day > kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

} // namespace

KADREF_REGISTER_GENERATOR("refinrates", "REFINRATE", GenerateRefinRates);

} // namespace appserver
