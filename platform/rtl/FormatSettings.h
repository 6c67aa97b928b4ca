// Process-wide settings of number, money and date texts.
#pragma once

#include <array>
#include <string>

namespace rtl {

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ' ';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongDateFormat = "d mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // Money texts of CurrToStrF(ffCurrency): the value, a blank and this text.
    std::string CurrencyString = "р.";
    int CurrencyDecimals = 2;
    // Two-digit years read by StrToDate fall within this many years before
    // or after the current year.
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"янв", "фев", "мар", "апр", "май", "июн",
                                                "июл", "авг", "сен", "окт", "ноя", "дек"};
    std::array<std::string, 12> LongMonthNames{"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                               "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // Index 0 is Sunday, as DayOfWeek counts (1 = Sunday).
    std::array<std::string, 7> ShortDayNames{"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
    std::array<std::string, 7> LongDayNames{"воскресенье", "понедельник", "вторник", "среда",
                                            "четверг",     "пятница",     "суббота"};
};

// The process's default format; number, money and date conversions without
// an explicit TFormatSettings read it.
extern TFormatSettings FormatSettings;

// Restores FormatSettings on destruction (tests that change separators).
class TFormatSettingsScope {
public:
    TFormatSettingsScope() : FSaved(FormatSettings) {}
    ~TFormatSettingsScope() { FormatSettings = FSaved; }
    TFormatSettingsScope(const TFormatSettingsScope&) = delete;
    TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
    TFormatSettings FSaved;
};

} // namespace rtl
