// The framework's tests over the shared fake kernel: it answers requests by
// element name and action (DATASTORE loads by provider), records every
// request, and can fail a request the way the host does (error information
// and a failed HRESULT).
#pragma once

#include "tests/support/DeskFixture.h"
#include "tests/support/FakeKernel.h"

#include "platform/com/SafeCall.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/xml/XmlDom.h"

#include <string>

namespace desktest {

using TTestKernel = testfakes::TFakeKernel;

// Every test starts from empty process-wide modules and installs its kernel.
using TDeskTest = testfakes::TDeskFixture<>;

// An open store keyed by ID with rows 1..5 captioned "A".."E".
inline void FillLetterRows(nucpack::TNDataStore& store)
{
    store.AddField("ID", nucpack::ftLargeint);
    store.AddField("CAPTION", nucpack::ftString, 255);
    store.SetKeyFields("ID");
    store.Open();
    for (int id = 1; id <= 5; ++id)
        store.AddRow({rtl::Variant(id), rtl::Variant(std::string(1, static_cast<char>('A' + id - 1)))});
}

} // namespace desktest
