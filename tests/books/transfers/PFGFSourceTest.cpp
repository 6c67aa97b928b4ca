// The funding sources of earmarked transfers: a list to choose from, limited
// by the identifiers of IDLIST.
#include "books/transfers/PFGFSource_Form.h"

#include "tests/support/BookSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::WindowOf;
using transfers::TPFGFSourceForm;

class PFGFSourceTest : public testsupport::TBookSession {};

// An identifier matches as a whole: 5 must not bring in 15, 25001 or 25002, though each contains
// the digit. An empty parameter string and an empty IDLIST both leave the list unlimited, while an
// unknown identifier such as 7 gives an empty list and no error.
TEST_F(PFGFSourceTest, IDListLimitsTheSourcesByWholeIdentifiers)
{
    struct TCase {
        const char* Params;
        const char* IDs; // the rows shown, in order
    };
    // The quotes keep the comma of "5, 25002" inside one parameter, and the space after it is
    // tolerated.
    const TCase cases[] = {
        {"", "5 15 25001 25002"}, {"IDLIST=", "5 15 25001 25002"},    {"IDLIST=5", "5"},
        {"IDLIST=15", "15"},      {"\"IDLIST=5, 25002\"", "5 25002"}, {"IDLIST=7", ""},
    };
    for (const TCase& c : cases) {
        com::ComPtr<host::IReference> ref = OpenReference("PURPOSEFULGRANT_FSOURCE", c.Params);
        auto& list = dynamic_cast<TPFGFSourceForm&>(WindowOf(ref.Get()));
        std::string ids;
        // The rows are joined in their displayed order, so the comparison checks the order as well
        // as the set.
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids += (ids.empty() ? "" : " ") + list.cds->DisplayTextAt(i, *list.cdsID);
        EXPECT_EQ(ids, c.IDs) << c.Params;
        EXPECT_FALSE(list.NewAction->Enabled()) << c.Params;
        EXPECT_FALSE(list.DeleteAction->Enabled()) << c.Params;
        kernel->CloseAll();
    }
}

} // namespace
