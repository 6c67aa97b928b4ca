// The control key of bank account numbers: right keys for ordinary banks
// and settlement centres, every changed digit caught, and input that cannot
// be checked told apart from a wrong key.
#include "platform/nucpack/Testkeys.h"

#include <gtest/gtest.h>

#include <string>

using namespace nucpack;

namespace {

struct Pair {
    const char* Bic;
    const char* Account;
    bool CorrAccountEmpty;
};

// Worked by hand with the weights 7-1-3.
const Pair kRightPairs[] = {
    {"044525225", "40702810938000000001", false},
    {"044525101", "40702810000000000105", false},
    // A settlement centre: "0" and the BIC's fifth and sixth digits.
    {"044106001", "40201810600000010001", true},
};

bool Check(const Pair& p, char16_t& kind, std::string& message)
{
    return CheckForAccountKey(p.Bic, p.Account, p.CorrAccountEmpty, kind, message);
}

} // namespace

TEST(AccountKey, RightPairsPassAndEveryChangedDigitIsAWrongKey)
{
    for (const Pair& p : kRightPairs) {
        SCOPED_TRACE(p.Account);
        char16_t kind = u'?';
        std::string message = "untouched";
        EXPECT_TRUE(Check(p, kind, message));
        EXPECT_EQ(message, "untouched");
        EXPECT_EQ(AccountKeyDigit(p.Bic, p.Account, p.CorrAccountEmpty), p.Account[8] - '0');
        for (int i = 0; i < 20; ++i) {
            std::string account = p.Account;
            account[static_cast<std::size_t>(i)] =
                static_cast<char>('0' + (account[static_cast<std::size_t>(i)] - '0' + 1) % 10);
            const Pair changed{p.Bic, account.c_str(), p.CorrAccountEmpty};
            EXPECT_FALSE(Check(changed, kind, message)) << "digit " << i + 1;
            EXPECT_EQ(kind, account_key::kWrongKey);
            EXPECT_FALSE(IsSoftAccountKeyKind(kind));
            EXPECT_NE(message.find("ключ"), std::string::npos);
            EXPECT_NE(message.back(), '.');
        }
    }
}

TEST(AccountKey, TheBanksDigitsDependOnTheCorrespondentAccount)
{
    char16_t kind = 0;
    std::string message;
    // The same settlement-centre account checked as an ordinary bank's: the
    // BIC's last three digits give another sum.
    EXPECT_FALSE(CheckForAccountKey("044106001", "40201810600000010001", false, kind, message));
    EXPECT_EQ(kind, account_key::kWrongKey);
    // An ordinary bank's account checked as a settlement centre's.
    EXPECT_FALSE(CheckForAccountKey("044525225", "40702810938000000001", true, kind, message));
    // A change of one of the BIC's last three digits is caught too.
    EXPECT_FALSE(CheckForAccountKey("044525226", "40702810938000000001", false, kind, message));
    EXPECT_EQ(kind, account_key::kWrongKey);
    EXPECT_EQ(message, "Неверный ключ счета 40702810938000000001 для БИК 044525226: ключ (9-й разряд) должен быть 8");
    // The BIC's last digit one higher adds its weight 3: the key's 3 * k
    // must give 3 back, one less than 9.
    EXPECT_EQ(AccountKeyDigit("044525226", "40702810938000000001", false), 8);
}

TEST(AccountKey, InputThatCannotBeCheckedIsASoftKind)
{
    struct Case {
        const char* What;
        const char* Bic;
        const char* Account;
        char16_t Kind;
    };
    const Case cases[] = {
        {"no BIC", "", "40702810938000000001", account_key::kNoInput},
        {"no number", "044525225", "", account_key::kNoInput},
        {"a BIC of eight digits", "04452522", "40702810938000000001", account_key::kBadBic},
        {"a BIC of ten digits", "0445252250", "40702810938000000001", account_key::kBadBic},
        {"a letter in the BIC", "04452522A", "40702810938000000001", account_key::kBadBic},
        {"a number of 19", "044525225", "4070281093800000000", account_key::kBadLength},
        {"a number of 21", "044525225", "407028109380000000011", account_key::kBadLength},
        {"a number of 11 (a personal account)", "044525225", "03301000050", account_key::kBadLength},
        {"a Latin letter in the currency group", "044525225", "40702A10938000000001", account_key::kNotDigit},
        {"a Cyrillic letter, 20 characters", "044525225", "40702Б10938000000001", account_key::kNotDigit},
        {"a blank inside", "044525225", "40702 10938000000001", account_key::kNotDigit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        char16_t kind = u'?';
        std::string message;
        EXPECT_FALSE(CheckForAccountKey(c.Bic, c.Account, false, kind, message));
        EXPECT_EQ(kind, c.Kind);
        EXPECT_TRUE(IsSoftAccountKeyKind(kind));
        EXPECT_FALSE(message.empty());
        EXPECT_NE(message.back(), '.');
        EXPECT_EQ(AccountKeyDigit(c.Bic, c.Account, false), -1);
    }
    // The four soft kinds are the characters the card treats as such.
    for (char16_t soft : {u'\u0000', u'\u0001', u'\u044E', u'\u044F'})
        EXPECT_TRUE(IsSoftAccountKeyKind(soft));
    EXPECT_FALSE(IsSoftAccountKeyKind(u'K'));
}
