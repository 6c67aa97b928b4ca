// Row filters of reference objects and list windows, and the helpers their
// Filter and Restore operations share.
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace deskpack {

// A book's row filter: Filter decides per loaded row; books add a Restore
// that reads their values from call-parameter text.
class TFilter {
public:
    TFilter() = default;
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    // The first virtual operation. Accept comes in true.
    virtual void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) = 0;
    virtual ~TFilter() = default;
    // Changes whenever the values Filter tests by change (a filter whose
    // values are given while its rows are tested says so here; the data set
    // then starts its pass over). The same value while they stay.
    virtual std::uint64_t Version() const { return 0; }

    // The filter as a data set's row filter (TNDataSet::SetOnFilter); the
    // filter must outlive the data set's use of it.
    nucpack::TNFilterEvent AsFilterEvent();
    // Installs it on the data set, with its version, and applies it
    // (SoftRefresh when open).
    void InstallOn(nucpack::TNDataSet& DataSet);
};

// Membership in a comma-separated list: the key framed by commas is looked
// for in the list framed by commas (blanks around items are ignored), so key
// 7 is in "3,7,12" and key 1 is not in "11,12".
bool IsInCommaList(std::string_view List, std::string_view Key);
bool IsInCommaList(std::string_view List, std::int64_t Key);
// The same in two steps, for a filter that tests many rows against one list:
// the list framed once (",3,7,12,", blanks around items removed), then each
// key looked for in it.
std::string FrameCommaList(std::string_view List);
bool IsInFramedList(std::string_view Framed, std::string_view Key);
bool IsInFramedList(std::string_view Framed, std::int64_t Key);

// The Restore rule of the books' filters: the text is read as call
// parameters (comma-separated name=value pairs); when its first item has a
// name, the value of KeyName is read as a 64-bit number (-1 when absent or
// not a number); otherwise the whole text is read as a bare number the same
// way (so "5" limits like "KEY=5", and "5,KEY=7" is not a number). -1 means
// no limit.
std::int64_t RestoreFilterKey(std::string_view Params, std::string_view KeyName);
// The same for a text value (a list of keys): "" when absent; a text whose
// first item is no name=value pair is taken whole.
std::string RestoreFilterText(std::string_view Params, std::string_view KeyName);

} // namespace deskpack
