// A shown form with a scripted user agent for the forms tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/User.h"
#include "platform/vcl/UserAgent.h"

namespace vcl::test {

// Derived fixtures call this SetUp before their own. The form is created hidden, and a test that
// types or clicks must show it.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = CreateForm<TForm>();
        form->SetName("frmTest");
    }
    void TearDown() override
    {
        form.reset();
        // Runs work that is still queued, such as a deferred release, before the next test starts.
        Application().ProcessMessages();
    }
    // The form is the owner, so the returned pointer is valid until TearDown and must not be
    // deleted.
    template <class T>
    T* Add(const std::string& name, TWinControl* parent = nullptr)
    {
        auto* c = new T(form.get());
        c->SetName(name);
        c->SetParent(parent ? parent : form.get());
        return c;
    }
    // Records events by name in order.
    TNotifyEvent Log(const std::string& what)
    {
        return [this, what](TObject*) { events.push_back(what); };
    }

    TScriptedUserAgent agent;
    // Declared after the agent it refers to and before the form, so both outlive the form.
    TUserAgentScope scope{agent};
    TOwnedPtr<TForm> form;
    std::vector<std::string> events;
};

} // namespace vcl::test
