// The book harness: a test reads like a user's session with the module.
//
//     class RefinRateTest : public testsupport::TBookSession {};
//
//     TEST_F(RefinRateTest, EmptyDateIsRefused)
//     {
//         auto list = OpenModule("REFINRATE");
//         vcl::TCustomForm& listForm = WindowOf(list.Get());
//         Press(listForm, "NewAction");
//         vcl::TCustomForm& card = WindowOf(Child(list.Get(), "Insert").Get());
//         ExpectMessage("Заполните дату");
//         Press(card, "OKButton");
//         EXPECT_TRUE(server.RequestsTo("REFERENCE", "insert").empty());
//     }
//
// Each test gets a fresh application server in memory (with its sample
// data, or empty), a kernel that creates the module's objects through its
// class registry, the scripted user (every message box must be expected in
// turn; Verify runs at the end of the test) and the application clock in
// manual mode. The process-wide stores, the system data module and the
// user settings are reset before and after each test.
#pragma once

#include "tests/support/TestHost.h"

#include "platform/com/ComPtr.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace testsupport {

// Clears the process-wide state the framework keeps between objects: the
// shared stores of the data modules, the system data module, the user
// settings and the document notifier's subscriptions.
void ResetFrameworkState();

// The window an object shows (host::IObjectWindow); raises when the object
// has none.
vcl::TCustomForm& WindowOf(host::IClientObject* obj);
// The window, or nullptr.
vcl::TCustomForm* FindWindowOf(host::IClientObject* obj);

// The component of that name owned by the form (FindComponent), of type T;
// raises naming what is missing or of another type.
template <class T = vcl::TComponent>
T& Find(const vcl::TComponent& form, std::string_view name)
{
    vcl::TComponent* component = form.FindComponent(name);
    if (!component)
        throw std::runtime_error("no component " + std::string(name) + " on " + form.Name());
    T* typed = dynamic_cast<T*>(component);
    if (!typed)
        throw std::runtime_error("component " + std::string(name) + " on " + form.Name() + " is no " +
                                 typeid(T).name());
    return *typed;
}

// Fills in the control as the user would (vcl::user::TypeInto): clicks into
// it, clears what the edit held, types the text and leaves the field, so its
// OnExit checks run.
void TypeInto(const vcl::TComponent& form, std::string_view controlName, std::string_view text);
// Presses what the name stands for: an action is executed (as its tool
// button or menu item), a control is clicked.
void Press(const vcl::TComponent& form, std::string_view name);

// The child registered on the object under the name; raises when there is none.
com::ComPtr<host::IClientObject> Child(host::IClientObject* parent, const std::string& name);
com::ComPtr<host::IClientObject> FindChild(host::IClientObject* parent, const std::string& name);

// The attribute of a request's root element ("" when absent or not XML).
std::string RequestAttr(const std::string& request, std::string_view name);
// The attribute of the request's first record element (the root's first child).
std::string RecordAttr(const std::string& request, std::string_view name);

namespace detail {
// Runs before any member of the session is made.
struct TFreshFrameworkState {
    TFreshFrameworkState() { ResetFrameworkState(); }
};
} // namespace detail

class TBookSession : public ::testing::Test, private detail::TFreshFrameworkState {
protected:
    // sampleData false: the books start empty.
    explicit TBookSession(bool sampleData = true);
    ~TBookSession() override;

    void TearDown() override;

    // ---- opening objects as the host does (see TTestKernel)
    com::ComPtr<host::IClientObject> OpenModule(const std::string& refName, const std::string& params = {})
    {
        return kernel->OpenModule(refName, params);
    }
    com::ComPtr<host::IReference> OpenReference(const std::string& refName, const std::string& params = {})
    {
        return kernel->OpenReference(refName, params);
    }
    // A card of the book with the record (DocAction "Insert" or "Edit"), shown.
    com::ComPtr<host::IDocument> OpenDocument(const std::string& refName, const std::string& recordXml,
                                              const std::string& params = {});
    com::ComPtr<host::IClientObject> OpenClass(std::string_view classOrProgId, const std::string& params = {})
    {
        return kernel->OpenClass(classOrProgId, params);
    }

    // ---- the user
    // The next message box must contain the text; it is answered with button.
    void ExpectMessage(const std::string& text, int button = vcl::IDOK) { user.ExpectMessage(text, button); }
    // The messages shown so far (texts).
    std::vector<std::string> Messages() const;

    // ---- the server's side
    std::vector<std::string> Requests() const { return server.Requests(); }
    std::vector<std::string> RequestsTo(std::string_view element, std::string_view action = {}) const
    {
        return server.RequestsTo(element, action);
    }

    // Runs posted messages and frees released forms.
    static void ProcessMessages() { vcl::Application().ProcessMessages(); }

    rtl::TManualClockScope clock;
    TScriptedServer server;
    com::ComPtr<TTestKernel> kernel;
    vcl::TScriptedUserAgent user;

private:
    vcl::TUserAgentScope FUserScope;
    nucpack::TKernelScope FKernelScope;
    bool FTornDown = false;
};

// The same with empty books.
class TEmptyBookSession : public TBookSession {
protected:
    TEmptyBookSession() : TBookSession(false) {}
};

} // namespace testsupport
