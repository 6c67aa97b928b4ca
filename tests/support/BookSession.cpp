/*
 * Drives the module's objects in a test through their windows and the test kernel. The free
 * functions lead from an object to its window and from there to a component by name, and a failure
 * surfaces as an exception, not as a status to check. The session ties clock, server, kernel and
 * scripted user together; when it ends, it closes the kept objects, runs the posted messages and
 * then clears the process-wide state, in that order.
 */
#include "tests/support/BookSession.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/vcl/User.h"

#include <pugixml.hpp>

namespace testsupport {

void ResetFrameworkState()
{
    deskpack::StdDM().Reset();
    deskpack::TDataModuleStores::Instance().Reset();
    deskpack::SysDM().Reset();
    deskpack::UserSettings().Clear();
    deskpack::docProc.Clear();
}

vcl::TCustomForm* FindWindowOf(host::IClientObject* obj)
{
    if (!obj)
        return nullptr;
    com::ComPtr<host::IObjectWindow> window;
    // An object that does not answer IObjectWindow simply has no window, but a failing Get_Window
    // raises through OleCheck.
    if (com::FAILED(
            obj->QueryInterface(host::IID_IObjectWindow, reinterpret_cast<void**>(window.ReleaseAndGetAddressOf()))) ||
        !window)
        return nullptr;
    vcl::TCustomForm* form = nullptr;
    com::OleCheck(window->Get_Window(&form));
    return form;
}

vcl::TCustomForm& WindowOf(host::IClientObject* obj)
{
    if (!obj)
        throw std::runtime_error("no object");
    vcl::TCustomForm* form = FindWindowOf(obj);
    if (!form) {
        std::string name;
        obj->Get_Name(&name);
        throw std::runtime_error("object " + name + " has no window");
    }
    return *form;
}

void TypeInto(const vcl::TComponent& form, std::string_view controlName, std::string_view text)
{
    vcl::user::TypeInto(Find<vcl::TWinControl>(form, controlName), text);
}

void Press(const vcl::TComponent& form, std::string_view name)
{
    // A missing name already raises in Find, so the casts below only sort out what kind of
    // component was found.
    vcl::TComponent& component = Find<>(form, name);
    if (auto* action = dynamic_cast<vcl::TBasicAction*>(&component)) {
        vcl::user::Execute(*action);
        return;
    }
    if (auto* control = dynamic_cast<vcl::TControl*>(&component)) {
        vcl::user::Click(*control);
        return;
    }
    throw std::runtime_error("component " + std::string(name) + " is neither an action nor a control");
}

com::ComPtr<host::IClientObject> FindChild(host::IClientObject* parent, const std::string& name)
{
    com::ComPtr<host::IClientObject> child;
    // A null parent gives a null child. A failing Get_Children raises, so callers can read null as
    // "nothing there".
    if (parent)
        com::OleCheck(parent->Get_Children(name, &child));
    return child;
}

com::ComPtr<host::IClientObject> Child(host::IClientObject* parent, const std::string& name)
{
    auto child = FindChild(parent, name);
    if (!child)
        throw std::runtime_error("no child " + name);
    return child;
}

std::string RequestAttr(const std::string& request, std::string_view name)
{
    pugi::xml_document doc;
    if (!doc.load_string(request.c_str()))
        return {};
    return doc.document_element().attribute(std::string(name).c_str()).value();
}

std::string RecordAttr(const std::string& request, std::string_view name)
{
    pugi::xml_document doc;
    if (!doc.load_string(request.c_str()))
        return {};
    // pugixml drops whitespace-only text and comments by default, so indentation before the record
    // does no harm: for <REFERENCE> holding <RECORD ID="5"/>, the name ID gives "5".
    return doc.document_element().first_child().attribute(std::string(name).c_str()).value();
}

// ---- TBookSession ----------------------------------------------------------------

TBookSession::TBookSession(bool sampleData)
    : clock(rtl::EncodeDateTime(2026, 12, 1, 10, 0, 0)),
      server(sampleData),
      kernel(MakeTestKernel(server)),
      FUserScope(user),
      FKernelScope(kernel.Get())
{}

TBookSession::~TBookSession()
{
    // Covers a TearDown that did not run or threw before setting the flag. The members still exist
    // here, so the kernel can close its objects.
    if (!FTornDown) {
        kernel->CloseAll();
        ProcessMessages();
        ResetFrameworkState();
    }
}

void TBookSession::TearDown()
{
    kernel->CloseAll();
    ProcessMessages();
    ResetFrameworkState();
    FTornDown = true;
    // Checked last, so that message boxes shown while the objects close count too. The macro turns
    // an exception from Verify into a test failure.
    EXPECT_NO_THROW(user.Verify());
}

com::ComPtr<host::IDocument> TBookSession::OpenDocument(const std::string& refName, const std::string& recordXml,
                                                        const std::string& params)
{
    auto doc = kernel->OpenDocument(refName, params);
    // The record goes in before Show, so the card already has its data when the window appears.
    com::OleCheck(doc->SetRecordXML(recordXml));
    com::OleCheck(doc->Show());
    return doc;
}

std::vector<std::string> TBookSession::Messages() const
{
    std::vector<std::string> texts;
    for (const vcl::TMessageRecord& message : user.Messages())
        texts.push_back(message.Text);
    return texts;
}

} // namespace testsupport
