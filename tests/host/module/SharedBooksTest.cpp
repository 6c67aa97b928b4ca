// The host's table of books one shared class serves: the class of each kind
// and the call parameters its objects get.
#include "host/SharedBooks.h"

#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

namespace hostapp {
namespace {

TEST(SharedBooks, TheListsOfATransfersLinesAreTheAimsListsClasses)
{
    for (const char* name : {"PURPOSEFULGRANTRECLINE", "PurposefulGrantPayLine"}) {
        const TSharedBook* book = FindSharedBook(name);
        ASSERT_NE(book, nullptr) << name;
        EXPECT_EQ(SharedBookClass(*book, TObjectKind::Module), "AimListModule") << name;
        EXPECT_EQ(SharedBookClass(*book, TObjectKind::Reference), "AimListReference") << name;
    }
}

// The list of paying lines created without a kind shows paying lines; a
// kind the caller names stays, and the receiving list gets none.
TEST(SharedBooks, ThePayingListGetsThePayingKindWhenTheCallerNamesNone)
{
    struct TCase {
        const char* Book;
        const char* Params;
        const char* LineType; // "" for none
        const char* Text;     // the parameters as given to the object, when fixed
    };
    const TCase cases[] = {
        {"PURPOSEFULGRANTPAYLINE", "", "1", "LINE_TYPE=1"},
        {"PURPOSEFULGRANTPAYLINE", "PURPOSEFULGRANT_ID=24001,CAPTION=Строки", "1", nullptr},
        {"PURPOSEFULGRANTPAYLINE", "LINE_TYPE=0", "0", "LINE_TYPE=0"},
        {"PURPOSEFULGRANTPAYLINE", "line_type=1", "1", "line_type=1"},
        {"PURPOSEFULGRANTRECLINE", "PURPOSEFULGRANT_ID=24001", "", "PURPOSEFULGRANT_ID=24001"},
    };
    for (const TCase& c : cases) {
        const std::string params = SharedBookParams(*FindSharedBook(c.Book), c.Params);
        const rtl::TCallParams read(params);
        EXPECT_EQ(read.Value("LINE_TYPE"), c.LineType) << c.Book << " " << c.Params;
        if (c.Text) {
            EXPECT_EQ(params, c.Text) << c.Book << " " << c.Params;
        }
        EXPECT_EQ(read.Value("PURPOSEFULGRANT_ID"), rtl::TCallParams(c.Params).Value("PURPOSEFULGRANT_ID"));
    }
    // The code books keep their profile.
    EXPECT_EQ(SharedBookParams(*FindSharedBook("KCSR_BUDGET"), "MULTISELECT=1"),
              "MULTISELECT=1,PROFILE_NAME=KCSR_BUDGET");
    EXPECT_EQ(SharedBookParams(*FindSharedBook("KCSR_BUDGET"), "PROFILE_NAME=X"), "PROFILE_NAME=X");
}

} // namespace
} // namespace hostapp
