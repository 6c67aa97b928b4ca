// The framework's tests start from empty process-wide modules with a fake
// kernel installed for the process, and leave the modules empty again.
// Header only: for the test folders that link the framework (deskpack).
#pragma once

#include "tests/support/FakeKernel.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/nucpack/NucXML.h"

namespace testfakes {

// Empties the framework's process-wide modules.
inline void ResetDeskModules()
{
    deskpack::StdDM().Reset();
    deskpack::TDataModuleStores::Instance().Reset();
    deskpack::SysDM().Reset();
    deskpack::UserSettings().Clear();
    deskpack::docProc.Clear();
}

// K: the kernel the test talks to (TFakeKernel or a kernel derived from it).
template <class K = TFakeKernel>
class TDeskFixture {
public:
    TDeskFixture() : FScope(&Kernel) { ResetDeskModules(); }
    ~TDeskFixture() { ResetDeskModules(); }
    TDeskFixture(const TDeskFixture&) = delete;
    TDeskFixture& operator=(const TDeskFixture&) = delete;

    K Kernel;

private:
    nucpack::TKernelScope FScope;
};

} // namespace testfakes
