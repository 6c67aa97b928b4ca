// The harness of the one-table books of budget execution: a book session
// that opens a book's list from its module or reference object and the
// cards its New and Edit open.
#pragma once

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdListForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace onetable {

class TOneTableSession : public testsupport::TBookSession {
protected:
    // The module's list of the book, shown.
    template <class TList = deskpack::TStdListForm>
    TList& OpenList(const std::string& refName, const std::string& params = {})
    {
        module = OpenModule(refName, params);
        return dynamic_cast<TList&>(testsupport::WindowOf(module.Get()));
    }
    // The reference object's list, shown.
    template <class TList = deskpack::TStdListForm>
    TList& OpenPicker(const std::string& refName, const std::string& params = {})
    {
        reference = OpenReference(refName, params);
        EXPECT_EQ(reference->Show(), com::S_OK);
        return dynamic_cast<TList&>(testsupport::WindowOf(reference.Get()));
    }
    // New in the list opened last: the new record's card.
    template <class TCard = deskpack::TStdDocumentForm>
    TCard& NewCard(deskpack::TStdListForm& list)
    {
        testsupport::Press(list, "NewAction");
        return dynamic_cast<TCard&>(testsupport::WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    }
    // Edit in the list on the row with this ID.
    template <class TCard = deskpack::TStdDocumentForm>
    TCard& EditCard(deskpack::TStdListForm& list, std::int64_t id)
    {
        EXPECT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id)))) << "no row " << id;
        testsupport::Press(list, "EditAction");
        return dynamic_cast<TCard&>(
            testsupport::WindowOf(testsupport::Child(module.Get(), deskpack::TStdListForm::EditChildName(id)).Get()));
    }
    // A stored record of the book, as the server keeps it ("" when none).
    std::string Stored(const std::string& book, std::int64_t id)
    {
        auto record = server.AppServer().FindRecord(book, id);
        return record ? record->Attrs : std::string();
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IReference> reference;
};

} // namespace onetable
