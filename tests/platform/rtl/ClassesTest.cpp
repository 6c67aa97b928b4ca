/*
 * Checks TStringList and the call parameter texts that use its comma format. Delimited text has a
 * lenient reader (SetCommaText, SetDelimitedText), which makes items even of badly quoted text,
 * and a strict one (ReadDelimitedStrict), which throws. ParseCallParams, CallParamsText and
 * AddCallParam are then held against each other: what the writers quote, the parser must give back
 * as the same pairs. The remaining tests cover pairs by name, letter case, sorting, objects and
 * tags, line breaks and change events.
 */
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

using namespace rtl;

namespace {

TStringList ListOf(std::initializer_list<std::string> items)
{
    return TStringList(items);
}

} // namespace

TEST(CommaText, WritesTrickyFieldsAndReadsThemBack)
{
    struct Case {
        std::string field;
        std::string written; // as the only item of a list
    };
    // A field is quoted when it is empty or holds a blank, a control character, a comma or a
    // double quote, and quotes inside it are doubled. The semicolon and the apostrophe need no
    // quotes, being neither the delimiter nor the quote here. The NUL case gives its lengths (5
    // and 7) because a bare literal would end at the NUL.
    const Case cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {" ", "\" \""},
        {"a b", "\"a b\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"tab\there", "\"tab\there\""},
        {"line\nbreak", "\"line\nbreak\""},
        {std::string("nul\0x", 5), std::string("\"nul\0x\"", 7)},
        {"Минфин", "Минфин"},
        {"Ёлка, ель", "\"Ёлка, ель\""},
        {"  lead", "\"  lead\""},
        {"trail  ", "\"trail  \""},
        {"semi;colon", "semi;colon"},
        {"a'b", "a'b"},
    };
    for (const auto& c : cases) {
        TStringList one;
        one.Add(c.field);
        // Each field is first written alone, so a wrong split or quote points to the field that
        // caused it.
        EXPECT_EQ(one.CommaText(), c.written) << c.field;
        TStringList back;
        back.SetCommaText(one.CommaText());
        ASSERT_EQ(back.Count(), 1) << c.written;
        EXPECT_EQ(back[0], c.field) << c.written;
    }
    // All of them in one list.
    TStringList all;
    for (const auto& c : cases)
        all.Add(c.field);
    TStringList back;
    back.SetCommaText(all.CommaText());
    EXPECT_TRUE(back.Equals(all)) << all.CommaText();
    // The strict reader must agree with the lenient one on text that the writer itself made.
    TStringList strict;
    strict.ReadDelimitedStrict(all.CommaText());
    EXPECT_TRUE(strict.Equals(all));
}

TEST(CommaText, ReadingRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    // Blanks around an unquoted field are dropped and blanks alone give no item, while a single
    // comma gives two empty ones. Empty items thus come from delimiters or from a quoted empty
    // field, not from blanks.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a,b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"a b", {"a", "b"}}, // a blank ends an unquoted field
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}}, // a delimiter at the end adds an empty item
        {",", {"", ""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"\"", {""}},
        {"\"x\"y", {"x", "y"}},           // text right after a closing quote is the next field
        {"a\"b", {"a\"b"}},               // a quote inside an unquoted field is kept
        {"\"open, rest", {"open, rest"}}, // an open quote takes the rest of the text
        {"\"open \"\"q\"\"", {"open \"q\""}},
        {"Иванов Пётр,\"Сидоров Ёж\"", {"Иванов", "Пётр", "Сидоров Ёж"}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(list.ToVector(), c.items) << c.text;
    }
}

TEST(CommaText, StrictDelimiterKeepsBlanks)
{
    TStringList list;
    // Now only the delimiter separates: " a b ,c" gives two items that keep their blanks, and
    // blanks no longer call for quotes in writing. An item that is empty or holds the delimiter is
    // still quoted.
    list.StrictDelimiter = true;
    list.SetDelimitedText(" a b ,c");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{" a b ", "c"}));
    EXPECT_EQ(list.DelimitedText(), " a b ,c");
    list.Clear();
    list.Add("x,y");
    list.Add("");
    EXPECT_EQ(list.DelimitedText(), "\"x,y\",\"\"");
}

TEST(CommaText, OwnDelimiterAndQuote)
{
    TStringList list;
    list.Delimiter = ';';
    list.QuoteChar = '\'';
    list.SetDelimitedText("a;'b;c';'it''s'");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b;c", "it's"}));
    EXPECT_EQ(list.DelimitedText(), "a;'b;c';'it''s'");
    // CommaText always uses the comma and the double quote.
    EXPECT_EQ(list.CommaText(), "a,b;c,it's");
}

TEST(CommaText, StrictReaderRefusesOpenQuoteAndKeepsTheList)
{
    TStringList list = ListOf({"kept"});
    try {
        list.ReadDelimitedStrict("a,\"b,c");
        ADD_FAILURE() << "an open quote was accepted";
    } catch (const EConvertError& e) {
        // Characters count from 1: in a,"b,c the open quote is the third.
        EXPECT_NE(e.Message().find("Unterminated quote at character 3"), std::string::npos) << e.Message();
    }
    // Text right after a closing quote, which the lenient reader takes as the next field, is
    // refused here. After both failures the old item is still there, so the list may change only
    // when the whole text has been read.
    EXPECT_THROW(list.ReadDelimitedStrict("\"a\"b,c"), EConvertError);
    EXPECT_EQ(list.ToVector(), std::vector<std::string>{"kept"});
    // Blanks between a closing quote and the delimiter are no error.
    list.ReadDelimitedStrict("\"a\" , b");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"a", "b"}));
}

TEST(CallParams, ReadsPairsByKeyIncludingQuotedPairs)
{
    // The quotes enclose the whole pair, name included. That keeps the commas of "IDS=3,7,12"
    // inside one item, and the doubled quotes in NAME read as single ones.
    const TStringList p = ParseCallParams("A=1,\"IDS=3,7,12\",B=x,\"NAME=ООО \"\"Ёж\"\"\",EMPTY=");
    EXPECT_EQ(p.Values("A"), "1");
    EXPECT_EQ(p.Values("ids"), "3,7,12");
    EXPECT_EQ(p.Values("b"), "x");
    EXPECT_EQ(p.Values("Name"), "ООО \"Ёж\"");
    // An empty value and a missing name both read as empty text; IndexOfName tells them apart,
    // giving 4 for the EMPTY pair.
    EXPECT_EQ(p.Values("EMPTY"), "");
    EXPECT_EQ(p.IndexOfName("empty"), 4);
    EXPECT_EQ(p.Values("MISSING"), "");
    EXPECT_EQ(p.Names(1), "IDS");
    EXPECT_EQ(p.ValueFromIndex(1), "3,7,12");

    TCallParams params("ORG_ID=15,\"ACC_Types=2,4\",SOFT=1,BAD=x1");
    EXPECT_TRUE(params.Has("org_id"));
    EXPECT_EQ(params.Int64Def("ORG_ID", -1), 15);
    // x1 is no number, so the default is returned just as for an absent key.
    EXPECT_EQ(params.Int64Def("BAD", -1), -1);
    EXPECT_EQ(params.Int64Def("ABSENT", -1), -1);
    EXPECT_EQ(params.IntDef("SOFT", 0), 1);
    EXPECT_EQ(params.Value("ACC_TYPES"), "2,4");
    EXPECT_EQ(params.ValueDef("ABSENT", "d"), "d");
}

TEST(CallParams, WriterQuotesPairsThatNeedIt)
{
    TStringList p;
    p.Add("A=1");
    p.Add("IDS=3,7,12");
    p.Add("NAME=Иван Петров");
    p.Add("Q=say \"x\"");
    const std::string text = CallParamsText(p);
    EXPECT_EQ(text, "A=1,\"IDS=3,7,12\",\"NAME=Иван Петров\",\"Q=say \"\"x\"\"\"");
    EXPECT_TRUE(ParseCallParams(text).Equals(p));
}

TEST(CallParams, TypedValuesAddNoKeys)
{
    // Whatever a person typed into a name or a code, the key keeps it as its
    // one value and no other key appears.
    const char* typed[] = {
        "7701,MULTISELECT=1",
        "\",MULTISELECT=1",
        "\"",
        "say \"x\",ROLEMASK=0",
        "a \"\" b",
        "",
        " lead",
        "x\r\nMULTISELECT=1",
        "=,=",
        "Ёлка, \"Лес\"",
    };
    // Each value goes through both writers: CallParamsText, which makes the whole text, and
    // AddCallParam, which extends an existing one. For example 7701,MULTISELECT=1 is written as
    // "TAXCODE=7701,MULTISELECT=1" in quotes and stays one item. The count of 2 catches an extra
    // key under a name that is not asked for.
    for (const char* value : typed) {
        const std::string text = CallParamsText({{"TAXCODE", value}, {"ORG_ID", "15"}});
        TCallParams params(text);
        EXPECT_EQ(params.Value("TAXCODE"), value) << text;
        EXPECT_EQ(params.Value("ORG_ID"), "15") << text;
        EXPECT_FALSE(params.Has("MULTISELECT")) << text;
        EXPECT_FALSE(params.Has("ROLEMASK")) << text;
        EXPECT_EQ(params.List().Count(), 2) << text;

        std::string added = "MULTISELECT=0";
        AddCallParam(added, "NAME", value);
        TCallParams more(added);
        EXPECT_EQ(more.Value("MULTISELECT"), "0") << added;
        EXPECT_EQ(more.Value("NAME"), value) << added;
        EXPECT_EQ(more.List().Count(), 2) << added;
    }
    // Plain values stay readable as they are.
    EXPECT_EQ(CallParamsText({{"ORG_ID", "15"}, {"MULTISELECT", "1"}}), "ORG_ID=15,MULTISELECT=1");
    // Adding to empty text must not put a comma in front.
    std::string text;
    AddCallParam(text, "ACC_Types", "2,4");
    EXPECT_EQ(text, "\"ACC_Types=2,4\"");
}

TEST(CallParams, RefusesBadText)
{
    // An unclosed quote, a lone quote, and text right after a closing quote. In the last one A="1"
    // is accepted, since the item does not begin with the quote; C=3 directly behind "B=2" is what
    // fails.
    const char* bad[] = {"A=1,\"IDS=3,7", "\"", "A=\"1\",\"B=2\"C=3"};
    for (const char* b : bad)
        EXPECT_THROW(ParseCallParams(b), EConvertError) << b;
    // A quote inside an unquoted pair is part of it.
    EXPECT_EQ(ParseCallParams("A=\"1").Values("A"), "\"1");
    EXPECT_EQ(ParseCallParams("").Count(), 0);
    // Blank items between commas are dropped by this parser, while SetCommaText keeps the empty
    // one in a,,b.
    EXPECT_EQ(ParseCallParams(" , ,A=1").Count(), 1);
}

TEST(NameValue, ValuesGetSetAndDelete)
{
    TStringList list;
    // Setting a name that is not in the list appends a pair.
    list.SetValues("Key", "1");
    list.SetValues("other", "2");
    EXPECT_EQ(list.Text(), "Key=1\r\nother=2\r\n");
    list.SetValues("KEY", "3"); // the pair takes the name as given, in place
    EXPECT_EQ(list[0], "KEY=3");
    list.SetValues("key", ""); // an empty value removes the pair
    EXPECT_EQ(list.Count(), 1);
    list.Add("novalue");
    // An item without a separator has neither a name nor a value; it does not count as a name with
    // an empty value.
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    list.Add("a=b=c");
    // The first separator splits the pair, and later ones belong to the value.
    EXPECT_EQ(list.Values("a"), "b=c");
    list.SetValueFromIndex(2, "z");
    EXPECT_EQ(list[2], "a=z");
    list.NameValueSeparator = ':';
    list.Add("x:y");
    EXPECT_EQ(list.Values("X"), "y");
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.Values("X"), "");
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list = ListOf({"Бюджет", "ёлка", "Alpha"});
    EXPECT_EQ(list.IndexOf("БЮДЖЕТ"), 0);
    EXPECT_EQ(list.IndexOf("ЁЛКА"), 1);
    EXPECT_EQ(list.IndexOf("alpha"), 2);
    // ё and е are different letters in a search, even when case is ignored.
    EXPECT_EQ(list.IndexOf("елка"), -1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ЁЛКА"), -1);
    EXPECT_EQ(list.IndexOf("ёлка"), 1);
}

TEST(StringList, SortedFindAndDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"яблоко", "Ёлка", "банан", "ель", "Жук", "арбуз"})
        list.Add(s);
    // The order follows the alphabet, not code points, which would put the capitals first. Ё sorts
    // together with е, and Ёлка comes before ель because к precedes ь.
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"арбуз", "банан", "Ёлка", "ель", "Жук", "яблоко"}));
    int index = -1;
    EXPECT_TRUE(list.Find("ЖУК", index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.Find("вишня", index));
    // On a miss index gives the place where the text would go: вишня belongs between банан and
    // Ёлка, at 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("БАНАН"), 1);

    // The duplicate is found without regard to case; nothing is added, and the result is the index
    // of the item already there.
    EXPECT_EQ(list.Add("БАНАН"), 1); // dupIgnore
    EXPECT_EQ(list.Count(), 6);
    list.Duplicates = dupError;
    EXPECT_THROW(list.Add("банан"), EStringListError);
    list.Duplicates = dupAccept;
    list.Add("банан");
    EXPECT_EQ(list.Count(), 7);
    // A sorted list chooses the place itself. An item put at a given index could break the order,
    // so Insert and Put are refused.
    EXPECT_THROW(list.Insert(0, "я"), EStringListError);
    EXPECT_THROW(list.Put(0, "я"), EStringListError);
}

TEST(StringList, ObjectsAndTags)
{
    TStringList list;
    int anchor = 0;
    list.AddTagged("Администратор", 1001);
    list.AddObject("Пользователь", &anchor);
    list.Add("Без тега");
    EXPECT_EQ(list.Tags(0), 1001);
    EXPECT_EQ(list.Objects(1), &anchor);
    EXPECT_EQ(list.Tags(2), 0);
    EXPECT_EQ(list.IndexOfTag(1001), 0);
    EXPECT_EQ(list.IndexOfObject(&anchor), 1);
    // Text, tag and object form one entry and travel together through Move and Exchange.
    list.Move(0, 2);
    EXPECT_EQ(list[2], "Администратор");
    EXPECT_EQ(list.Tags(2), 1001);
    list.Exchange(0, 2);
    EXPECT_EQ(list.Tags(0), 1001);
    // The order is now Администратор, Без тега, Пользователь. Deleting the first removes tag 1001
    // and leaves the entry with the object at index 1, where the copy is checked.
    list.Delete(0);
    EXPECT_EQ(list.IndexOfTag(1001), -1);
    TStringList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.Objects(1), &anchor);
    EXPECT_THROW(list.Tags(5), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}

TEST(StringList, TextSplitsAllLineBreaks)
{
    TStringList list;
    // \r\n counts as one break, and \n or \r alone counts as well. The empty line before six stays
    // an item.
    list.SetText("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
    // A break at the end of the text adds no empty item.
    list.SetText("only\n");
    EXPECT_EQ(list.Count(), 1);
    list.LineBreak = "\n";
    list.Add("x");
    // Text writes the break after every item, the last included.
    EXPECT_EQ(list.Text(), "only\nx\n");
}

TEST(StringList, ChangeEventsAndUpdates)
{
    TStringList list;
    int changes = 0;
    int changing = 0;
    list.OnChange = [&](TStrings&) { ++changes; };
    list.OnChanging = [&](TStrings&) { ++changing; };
    list.Add("a");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changing, 1);
    // Text and tag are set in one step and must raise one event, not two.
    list.AddTagged("b", 5);
    EXPECT_EQ(changes, 2);
    // Updates nest: the inner EndUpdate stays silent, and the outer one raises a single event for
    // both the Add and the Delete.
    list.BeginUpdate();
    list.Add("c");
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    // Replacing all items counts as one change, however many are removed and added.
    list.SetCommaText("x,y,z");
    EXPECT_EQ(changes, 4);
    // Copies take the items and settings, not the events.
    TStringList copy = list;
    copy.Add("w");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(copy.Count(), 4);
}
