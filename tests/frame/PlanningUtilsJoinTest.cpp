/*
 * Checks the joining of physical text lines into records where a quoted field runs over a line
 * ending. The line list is rewritten in place, one comma-text record per item, and a second list
 * receives the offsets that lead from a record back to its first physical line. A table of cases
 * runs against two list implementations; the separate tests cover reading back, the offset
 * arithmetic, null arguments, and change notices and tags.
 */
#include "frame/PlanningUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "tests/support/VectorStrings.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using frame::JoinQuotedLines;

namespace {

using testsupport::TVectorStrings;

// Input lines and the expected contents of both lists after the join. Quote and Delim describe the
// input; the records use commas and double quotes whatever their values.
struct TJoinCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Records;
    // Entries read "record=continuation lines swallowed before it". If record 0 takes one extra
    // line and record 1 takes two, the list is 1=1, 2=3, and record 2 adds 3=3, an entry one past
    // the last record.
    std::vector<std::string> Delta;
    char Quote = '"';
    char Delim = ';';
};

// Cases print as their names (test listings, failure messages).
void PrintTo(const TJoinCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Reads through the base class, so it serves both list types under test.
std::vector<std::string> Items(const rtl::TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Get(i));
    return out;
}

// In the expected records, a field that is empty or holds a blank, comma, quote or control
// character is quoted, with inner quotes doubled. The field x"y" does not begin with a quote, so
// its quotes are plain text and it comes out as "x""y""".
const std::vector<TJoinCase>& JoinCases()
{
    // Built on the first call, which comes from the test registration below, so it does not depend
    // on initialisation order.
    static const std::vector<TJoinCase> cases = {
        {"QuotedMiddleFieldKeepsItsSemicolon", {"a;\"b;c\";d"}, {"a,b;c,d"}, {}},
        {"LineEndingInsideQuoteJoinsWithNothingBetween",
         {"1;\"abc", "def\";2", "x;y", "z"},
         {"1,abcdef,2", "x,y", "z"},
         {"1=1", "2=1", "3=1"}},
        {"DoubledQuoteInQuotedFieldGivesOne", {"\"a\"\"b\";c"}, {"\"a\"\"b\",c"}, {}},
        {"FieldNotBeginningWithQuoteKeepsItsQuotes", {"x\"y\";z"}, {"\"x\"\"y\"\"\",z"}, {}},
        {"DelimiterInsideQuotesOfUnquotedFieldStays", {"x\"a;b\"c;d"}, {"\"x\"\"a;b\"\"c\",d"}, {}},
        {"TextAfterClosingQuoteIsDropped", {"\"ab\"cd;e"}, {"ab,e"}, {}},
        {"EmptyQuotedFieldIsEmpty", {"a;\"\";b"}, {"a,\"\",b"}, {}},
        {"EmptyQuotedTextWithTextAfterItIsEmpty", {"\"\"cd;e"}, {"\"\",e"}, {}},
        {"LoneQuoteAtTheEndOfTheTextIsEmpty", {"a;\""}, {"a,\"\""}, {}},
        {"UnclosedQuoteRunsToTheEndOfTheText", {"a;\"open", "more;still"}, {"a,openmore;still"}, {"1=1"}},
        {"UnclosedQuoteOnTheLastLine", {"a;b", "c;\"d"}, {"a,b", "c,d"}, {}},
        {"TrailingDelimiterGivesEmptyLastField", {"a;b;"}, {"a,b,\"\""}, {}},
        {"OnlyDelimiters", {";;"}, {"\"\",\"\",\"\""}, {}},
        {"EmptyLineIsOneEmptyField", {"a", "", "b"}, {"a", "\"\"", "b"}, {}},
        {"EmptyLineInsideQuotesAddsNothing", {"\"a", "", "b\";c"}, {"ab,c"}, {"1=2"}},
        {"BlanksAreKeptAndQuotedInCommaText", {" a ;b c"}, {"\" a \",\"b c\""}, {}},
        {"CommaAndQuoteInFieldsAreQuoted", {"a,b;\"say \"\"hi\"\"\""}, {"\"a,b\",\"say \"\"hi\"\"\""}, {}},
        {"CyrillicNeedsNoQuotes", {"Товар;\"Шт.;кг\";Цена"}, {"Товар,Шт.;кг,Цена"}, {}},
        {"TabIsAControlCharacter", {"a\tb;c"}, {"\"a\tb\",c"}, {}},
        {"RecordsBeforeTheFirstJoinGetNoEntry", {"a", "\"b", "c\"", "d"}, {"a", "bc", "d"}, {"2=1", "3=1"}},
        {"DeltaAddsUpContinuationLines",
         {"\"a", "b\"", "\"c", "d", "e\"", "f"},
         {"ab", "cde", "f"},
         {"1=1", "2=3", "3=3"}},
        {"QuoteClosedAndReopenedAcrossLines", {"\"a\"\"", "b\";c"}, {"\"a\"\"b\",c"}, {"1=1"}},
        {"NoLines", {}, {}, {}},
        {"OtherQuoteAndDelimiter", {"'a,b'\t'it''s'", "c\t\"d\""}, {"\"a,b\",it's", "c,\"\"\"d\"\"\""}, {}, '\'', '\t'},
    };
    return cases;
}

class JoinQuotedLinesTable : public testing::TestWithParam<TJoinCase> {};

TEST_P(JoinQuotedLinesTable, StringList)
{
    const TJoinCase& c = GetParam();
    rtl::TStringList lines;
    for (const auto& s : c.Lines)
        lines.Add(s);
    rtl::TStringList delta;
    // A leftover entry shows that the join clears the delta list, even in cases where nothing is
    // joined.
    delta.Add("stale=7");
    JoinQuotedLines(&lines, c.Quote, c.Delim, &delta);
    EXPECT_EQ(Items(lines), c.Records);
    EXPECT_EQ(Items(delta), c.Delta);
}

// Repeats the table with another TStrings class, so the join cannot rely on anything specific to
// TStringList.
TEST_P(JoinQuotedLinesTable, OtherStringsList)
{
    const TJoinCase& c = GetParam();
    TVectorStrings lines;
    for (const auto& s : c.Lines)
        lines.Add(s);
    TVectorStrings delta;
    JoinQuotedLines(&lines, c.Quote, c.Delim, &delta);
    EXPECT_EQ(Items(lines), c.Records);
    EXPECT_EQ(Items(delta), c.Delta);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinQuotedLinesTable, testing::ValuesIn(JoinCases()),
                         [](const testing::TestParamInfo<TJoinCase>& info) { return std::string(info.param.Name); });

} // namespace

TEST(JoinQuotedLines, RecordsReadBackWithCommaText)
{
    // Four physical lines give three records: the second and third merge, and the final empty line
    // becomes a record with one empty field.
    rtl::TStringList lines{"1;\"Гвозди, мелкие\";\" 10 \"", "2;\"Шурупы", "длинные\";", ""};
    rtl::TStringList delta;
    JoinQuotedLines(&lines, '"', ';', &delta);
    ASSERT_EQ(lines.Count(), 3);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Гвозди, мелкие", " 10 "}, {"2", "Шурупыдлинные", ""}, {""}};
    for (int i = 0; i < lines.Count(); ++i) {
        rtl::TStringList fields;
        fields.SetCommaText(lines[i]);
        EXPECT_EQ(fields.ToVector(), expected[static_cast<std::size_t>(i)]) << lines[i];
    }
}

TEST(JoinQuotedLines, DeltaListLeadsBackToThePhysicalLine)
{
    const std::vector<std::string> physical = {"a", "\"b", "c\"", "d", "\"e", "", "f\";g", "h"};
    rtl::TStringList lines;
    for (const auto& s : physical)
        lines.Add(s);
    rtl::TStringList delta;
    JoinQuotedLines(&lines, '"', ';', &delta);
    // Records a, bc, d, ef+g, h begin on lines 0, 1, 3, 4, 7.
    const std::vector<int> begins = {0, 1, 3, 4, 7};
    ASSERT_EQ(lines.Count(), static_cast<int>(begins.size()));
    // Records 0 and 1 have no entry, since nothing was joined before them, and the default of 0
    // covers that.
    for (int k = 0; k < lines.Count(); ++k)
        EXPECT_EQ(k + rtl::StrToIntDef(delta.Values(std::to_string(k)), 0), begins[static_cast<std::size_t>(k)])
            << "record " << k;
}

TEST(JoinQuotedLines, WithoutDeltaListRaisesAndLeavesTheLines)
{
    rtl::TStringList lines{"\"a", "b\""};
    try {
        JoinQuotedLines(&lines, '"', ';', nullptr);
        // FAIL returns from the test and throws nothing the handler below would catch.
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Необходимо указать DeltaList");
    }
    // The missing delta list is detected before any line is changed.
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"\"a", "b\""}));
}

// A null line list ends the call before the delta list is looked at: the existing entry stays, and
// two nulls do not raise the exception of the test above.
TEST(JoinQuotedLines, WithoutLinesDoesNothing)
{
    rtl::TStringList delta{"1=1"};
    EXPECT_NO_THROW(JoinQuotedLines(nullptr, '"', ';', &delta));
    EXPECT_EQ(delta.Count(), 1);
    EXPECT_NO_THROW(JoinQuotedLines(nullptr, '"', ';', nullptr));
}

TEST(JoinQuotedLines, OneChangeNoticeAndNoTagsLeft)
{
    rtl::TStringList lines;
    lines.AddTagged("\"a", 5);
    lines.AddTagged("b\"", 6);
    lines.AddTagged("c", 7);
    int changes = 0;
    // Attached after the lines are added, so the count covers the join alone. The whole rewrite
    // must arrive as a single notice.
    lines.OnChange = [&](rtl::TStrings&) { ++changes; };
    rtl::TStringList delta;
    JoinQuotedLines(&lines, '"', ';', &delta);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"ab", "c"}));
    // Tags belong to physical lines and are not carried over, not even for "c", which was not
    // joined.
    EXPECT_EQ(lines.Tags(0), 0);
    EXPECT_EQ(lines.Tags(1), 0);
}
