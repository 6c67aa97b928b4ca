// The accounting accounts' actions: a close date carried over to an
// accounting account, and accounting accounts spawned by the rules of the
// current budget.
#include "tests/host/server/TestSupport.h"

#include <gmock/gmock.h>

namespace appserver::test {
namespace {

using ::testing::HasSubstr;

std::string Stored(TAppServer& server, std::int64_t id, const char* attr)
{
    pugi::xml_document doc;
    const std::optional<TRecord> record = server.FindRecord("ACCOUNT", id);
    if (!record || !doc.load_string(record->Attrs.c_str()))
        return "<none>";
    return doc.document_element().attribute(attr).value();
}

// An organization account as the card sends it to spawn from.
std::string Spawn(const std::string& attrs)
{
    // The fixed part ends with a space so that attrs can follow directly. The callers put there
    // the fields the rules are matched on, such as ORGACCTYPE_ID and BUDGET_FLAG, and the user
    // string when there is one.
    return R"(<ACCACTION action="spawn_account" ORGACCOUNT_ID="105" ID="105" VERSION="1" ORG_ID="13" )"
           R"(ACCOUNT_NUMBER="40702810000000000105" DESCRIPTION="Расчетный счет" )" +
           attrs + "/>";
}

TEST(AccountingActionsTest, AnUpdateChangesOnlyTheCloseDateOfTheVersionHeld)
{
    TAppServer server;
    const TReply set = Ask(server, R"(<TASK><REFERENCE ref_name="ACCACTION" action="update" ID="1" VERSION="1" )"
                                   R"(CLOSE_DATE="01.12.2026"/><REFERENCE ref_name="ACCACTION" action="update" )"
                                   R"(ID="5" VERSION="1" CLOSE_DATE=""/></TASK>)");
    ASSERT_FALSE(set.IsError()) << set.Error();
    EXPECT_EQ(Stored(server, 1, "CLOSE_DATE"), "01.12.2026");
    EXPECT_EQ(Stored(server, 1, "ACCOUNT_NUMBER"), "120211000") << "the rest stays";
    // The update raises the version from 1 to 2. The refused cases below depend on it: VERSION="1"
    // is now stale, and the cases that test something else must send 2 to get past the version
    // check.
    EXPECT_EQ(Stored(server, 1, "VERSION"), "2");
    EXPECT_EQ(Stored(server, 5, "CLOSE_DATE"), "") << "an empty date clears it";

    struct Case {
        const char* Request;
        const char* Error;
    };
    // In turn: a stale version, an attribute besides the close date, no close date at all, and an
    // unknown account. An empty CLOSE_DATE is a valid request to clear the date, while a missing
    // one is an error.
    const Case refused[] = {
        {R"(<REFERENCE ref_name="ACCACTION" action="update" ID="1" VERSION="1" CLOSE_DATE=""/>)", "изменена другим"},
        {R"(<REFERENCE ref_name="ACCACTION" action="update" ID="1" VERSION="2" CLOSE_DATE="" CAPTION="x"/>)",
         "только дату закрытия"},
        {R"(<REFERENCE ref_name="ACCACTION" action="update" ID="1" VERSION="2"/>)", "Не указана дата закрытия"},
        {R"(<REFERENCE ref_name="ACCACTION" action="update" ID="999" VERSION="1" CLOSE_DATE=""/>)", "Не найден"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Request);
        const TReply reply = Ask(server, c.Request);
        EXPECT_THAT(reply.Error(), HasSubstr(c.Error));
    }
    EXPECT_EQ(Stored(server, 1, "CLOSE_DATE"), "01.12.2026");
    // One refused update refuses the whole task.
    const TReply mixed = Ask(server, R"(<TASK><REFERENCE ref_name="ACCACTION" action="update" ID="4" VERSION="1" )"
                                     R"(CLOSE_DATE="02.12.2026"/><REFERENCE ref_name="ACCACTION" action="update" )"
                                     R"(ID="1" VERSION="1" CLOSE_DATE=""/></TASK>)");
    // The first update is valid by itself, since account 4 is at version 1; the second is stale,
    // since account 1 is at version 2. Account 4 keeping its empty date shows that the first one
    // was undone.
    EXPECT_TRUE(mixed.IsError());
    EXPECT_EQ(Stored(server, 4, "CLOSE_DATE"), "");
}

// Follows the choice of a rule from the best match, to a lower rule, to none at all. The
// attributes sent decide which rules match, and the highest of those gives the mask, the book and
// the type of the new account.
TEST(AccountingActionsTest, TheBudgetsHighestMatchingRuleSpawnsTheAccount)
{
    TAppServer server;
    const std::string match = R"(ORGACCTYPE_ID="2" ASSETKIND_ID="1" CURRENCY_NAME="RUB" BUDGET_FLAG="0" )"
                              R"(DISTRIBUTIVE_FLAG="0")";
    const TReply first = Ask(server, Spawn(match));
    ASSERT_FALSE(first.IsError()) << first.Error();
    // std::stoll throws on an empty text, so the reply is checked for an error first.
    const std::int64_t id = std::stoll(first.Attr("ACCACTION_ID"));
    // The number is 20111 followed by the generator's 001. The same request sent again gives
    // 20111002, so the generator moves on with every account made from it.
    EXPECT_EQ(Stored(server, id, "ACCOUNT_NUMBER"), "20111001") << "balance account and generator";
    EXPECT_EQ(Stored(server, id, "ACCBOOK_ID"), "3");
    EXPECT_EQ(Stored(server, id, "ACCTYPE_ID"), "1");
    EXPECT_EQ(Stored(server, id, "ORGACCOUNT_ID"), "105");
    EXPECT_EQ(Stored(server, id, "OPEN_DATE"), "01.12.2026");
    EXPECT_EQ(Stored(server, id, "WORK_DATE"), "01.12.2026");
    const TReply second = Ask(server, Spawn(match));
    EXPECT_EQ(Stored(server, std::stoll(second.Attr("ACCACTION_ID")), "ACCOUNT_NUMBER"), "20111002");

    // Another currency leaves the lower rule, whose currency is any.
    const TReply fallback = Ask(server, Spawn(R"(ORGACCTYPE_ID="2" ASSETKIND_ID="1" CURRENCY_NAME="USD" )"
                                              R"(BUDGET_FLAG="0" DISTRIBUTIVE_FLAG="0")"));
    const std::int64_t other = std::stoll(fallback.Attr("ACCACTION_ID"));
    // This number is the ACCOUNT_NUMBER sent in the request, and the book is 2 where the first
    // rule gave 3: a different rule with a different mask was applied.
    EXPECT_EQ(Stored(server, other, "ACCOUNT_NUMBER"), "40702810000000000105");
    EXPECT_EQ(Stored(server, other, "ACCBOOK_ID"), "2");

    // No rule of the budget matches: other type, flag, or the rule of
    // another budget only.
    for (const std::string& attrs : {std::string(R"(ORGACCTYPE_ID="4" BUDGET_FLAG="0" DISTRIBUTIVE_FLAG="0")"),
                                     std::string(R"(ORGACCTYPE_ID="2" BUDGET_FLAG="1" DISTRIBUTIVE_FLAG="1")")}) {
        SCOPED_TRACE(attrs);
        EXPECT_EQ(Ask(server, Spawn(attrs)).Error(), "Не найдено правило порождения бухгалтерского счета");
    }
    // The request is the one that succeeded at the start, so the refusal comes from the change of
    // budget alone.
    server.SetBudget(14);
    EXPECT_EQ(Ask(server, Spawn(match)).Error(), "Не найдено правило порождения бухгалтерского счета");
}

// Spawning takes two requests when the mask needs a text from the user: the first reply describes
// the missing parameter, and the second request repeats the first with that parameter added.
TEST(AccountingActionsTest, AMaskWithAUserStringAsksForItFirst)
{
    TAppServer server;
    const std::string budget = R"(ORGACCTYPE_ID="2" BUDGET_FLAG="1" DISTRIBUTIVE_FLAG="0")";
    // Counted before asking, to show that the first round leaves no account behind.
    const std::int64_t before = server.RecordCount("ACCOUNT");
    const TReply ask = Ask(server, Spawn(budget));
    ASSERT_FALSE(ask.IsError()) << ask.Error();
    // An empty ACCACTION_ID in a reply that is not an error is how the caller can tell a question
    // from a finished account.
    EXPECT_EQ(ask.Attr("ACCACTION_ID"), "");
    // The reply lists what is missing under PARAMS; NAME is the attribute to send back and CAPTION
    // is a text to show to the user.
    const pugi::xml_node param = ask.Root.child("PARAMS").first_child();
    EXPECT_STREQ(param.attribute("NAME").value(), "USER_STRING");
    EXPECT_STRNE(param.attribute("CAPTION").value(), "");
    EXPECT_EQ(server.RecordCount("ACCOUNT"), before) << "asking creates nothing";

    const TReply made = Ask(server, Spawn(budget + R"( USER_STRING=" 07 ")"));
    const std::int64_t id = std::stoll(made.Attr("ACCACTION_ID"));
    // The user string was sent as " 07 " and its outer spaces are dropped, which gives 20111.07.
    EXPECT_EQ(Stored(server, id, "ACCOUNT_NUMBER"), "20111.07");
    EXPECT_EQ(Stored(server, id, "OPEN_DATE"), "01.01.2026") << "a date of the rule's own";
}

// Both rules match the request and fail later, while the number is being built: one names a
// generator that does not exist, the other a balance account that does not.
TEST(AccountingActionsTest, AMaskNamingNoGeneratorOrBalanceAccountSpawnsNothing)
{
    TAppServer server;
    struct Case {
        const char* Rule;
        const char* Error;
    };
    const Case cases[] = {
        {R"(ACCOUNT_NUMBER="%NOPE%" BALANCEACC_ID="20001")", "Не найден генератор номеров: NOPE"},
        {R"(ACCOUNT_NUMBER="%BALANCE%" BALANCEACC_ID="999")", "Не найден балансовый счет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rule);
        // Each round loads its own rule for budget 12 under ID 1, and the expected error shows
        // that this is the rule used. The rule names no currency or asset kind, and the request
        // sends none either.
        server.LoadDataText(std::string(R"(<DATA book="SPAWN_ACC_RULE"><ROW ID="1" VERSION="1" BUDGET_ID="12" )"
                                        R"(ORGACCTYPE_ID="2" BUDGET_FLAG="0" DISTRIBUTIVE_FLAG="0" ACCBOOK_ID="3" )") +
                                c.Rule + "/></DATA>",
                            "rules");
        const std::int64_t before = server.RecordCount("ACCOUNT");
        EXPECT_THAT(Ask(server, Spawn(R"(ORGACCTYPE_ID="2" BUDGET_FLAG="0" DISTRIBUTIVE_FLAG="0")")).Error(),
                    HasSubstr(c.Error));
        // The failure comes after a rule was chosen, so this checks that no unfinished account is
        // kept.
        EXPECT_EQ(server.RecordCount("ACCOUNT"), before);
    }
}

} // namespace
} // namespace appserver::test
