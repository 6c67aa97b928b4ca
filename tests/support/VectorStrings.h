// A string list that is not a TStringList (as the lines of an edit would
// be): code over rtl::TStrings must treat it alike.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class TVectorStrings : public rtl::TStrings {
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override { return FItems.at(static_cast<std::size_t>(index)); }
    std::int64_t GetObjectTag(int) const override { return 0; }
    void PutObjectTag(int, std::int64_t) override {}
    void InsertItem(int index, const std::string& s, std::int64_t) override
    {
        FItems.insert(FItems.begin() + index, s);
    }
    void Delete(int index) override { FItems.erase(FItems.begin() + index); }
    void Clear() override { FItems.clear(); }

private:
    std::vector<std::string> FItems;
};

} // namespace testsupport
