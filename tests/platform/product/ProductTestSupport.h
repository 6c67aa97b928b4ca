// The product package's tests over the shared fake kernel: it answers
// requests by element and action ("SYSTEM/get_access") or by store provider
// ("DATASTORE/CODEMASK"), and records them.
#pragma once

#include "tests/support/DeskFixture.h"
#include "tests/support/FakeKernel.h"

#include "platform/com/SafeCall.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/ProductDM.h"
#include "platform/xml/XmlDom.h"

#include <string>

namespace producttest {

using TKernel = testfakes::TFakeKernel;

// Each test starts from empty process-wide modules (the framework's and the
// package's) with its own kernel.
class TProductTest : public testfakes::TDeskFixture<> {
public:
    TProductTest() { product::ResetProductModules(); }
    ~TProductTest() { product::ResetProductModules(); }
    // The code masks and profiles the server keeps.
    void ServeBudgetData()
    {
        Kernel.Answer("DATASTORE/CODEMASK", R"(<DATA RECORD_COUNT="5">
            <ROW ID="1" NAME="KADM" MASK="999"/>
            <ROW ID="2" NAME="KFSR" MASK="99.99"/>
            <ROW ID="3" NAME="KCSR" MASK="99.9.99.AAAAA"/>
            <ROW ID="4" NAME="KVR" MASK="999"/>
            <ROW ID="5" NAME="KD" MASK="999.9.99.99999.99.9999.999"/></DATA>)");
        Kernel.Answer("DATASTORE/BUDGETPROFILE", R"(<DATA RECORD_COUNT="4">
            <ROW ID="1" NAME="EXPENSE_KBK" FIELDS="KADM_CODE;KFSR_CODE;KCSR_CODE;KVR_CODE" CAPTIONS="ГРБС;РзПр;ЦСР;ВР"/>
            <ROW ID="2" NAME="SOURCE_LINE" FIELDS="KADM_CODE;KIF_ID:largeint;NOTE:string:20"/>
            <ROW ID="3" NAME="#EXPENSE_LINE" FIELDS="KADM_CODE;KCSR_CODE"/>
            <ROW ID="4" NAME="BAD" FIELDS="A:decimal"/></DATA>)");
    }
};

} // namespace producttest
