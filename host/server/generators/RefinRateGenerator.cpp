// Generated refinancing rates ("refinrates", book REFINRATE): one rate a
// day from 1 January 1990.
#include "host/server/Generators.h"

#include <cstdio>

namespace appserver {

namespace {

void GenerateRefinRates(TGeneratedRows& rows)
{
    const std::int64_t count = rows.Count();
    TRandom random(0x52415445ull);
    std::string attrs;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = 1, month = 1, year = 1990;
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
        if (++day > kDays[month - 1]) {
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
