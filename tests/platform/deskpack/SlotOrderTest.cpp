// The virtual operations of the object and window bases keep their slot
// order: books override them and add their own after the base's.
//
// A pointer to a virtual member function holds the function's offset in the
// class's table of virtual functions (the Itanium C++ ABI of Linux: offset
// + 1 on x86, the offset with the low bit of the adjustment set on ARM), so
// the slots of functions introduced by one class can be compared.
#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Document.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdFrame.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Decodes member function pointers into slot numbers and checks that those numbers rise in the
// expected order. SlotOf turns one pointer into a TSlot, SLOT pairs that with the function's name,
// and ExpectInOrder walks such a list and compares neighbours. Each test feeds it the functions of
// one class at a time, so slots of different classes are not compared. Gaps between slots are
// accepted; a swap, a lost virtual or a move to another table is reported by name.
struct TSlot {
    std::ptrdiff_t Index = -1; // -1: not a virtual function
    std::ptrdiff_t Adjust = 0; // which table of the class (0: the primary one)
};

// Works for a pointer to member function of any class and signature. A function that is not
// virtual gives the default TSlot with Index -1 instead of an error, so the caller can report it
// by name.
template <class M>
TSlot SlotOf(M member)
{
    struct TRep {
        std::ptrdiff_t Ptr, Adj;
    } rep;
    // Stops the build where a member function pointer is not two words, since the decoding below
    // would then read the wrong bytes.
    static_assert(sizeof(M) == sizeof(TRep), "a member function pointer of the Itanium ABI");
    // The language has no cast from a member function pointer to integers, so its bytes are
    // copied.
    std::memcpy(&rep, &member, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
    // On ARM the virtual mark sits in the adjustment, which is therefore stored doubled. With
    // 8-byte pointers, Ptr 24 and Adj 1 give slot 3 and adjustment 0; an even Adj means an
    // ordinary function.
    if ((rep.Adj & 1) == 0)
        return {};
    return {rep.Ptr / static_cast<std::ptrdiff_t>(sizeof(void*)), rep.Adj >> 1};
#else
    // On x86 the mark is the low bit of Ptr, which is clear in an ordinary function's address.
    // With 8-byte pointers, Ptr 25 gives (25 - 1) / 8 = slot 3, and Adj is the byte adjustment as
    // it stands.
    if ((rep.Ptr & 1) == 0)
        return {};
    return {(rep.Ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)), rep.Adj};
#endif
}

using TNamedSlots = std::vector<std::pair<std::string, TSlot>>;

// Every slot virtual, in the same table, each after the one before.
void ExpectInOrder(const TNamedSlots& slots)
{
    // An empty list passes: front() is reached only inside the loop.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& [name, slot] = slots[i];
        // ASSERT leaves this helper at the first function that is not virtual, because comparing
        // against its -1 would say nothing. The calling test goes on with its next list.
        ASSERT_GE(slot.Index, 0) << name << " is virtual";
        EXPECT_EQ(slot.Adjust, slots.front().second.Adjust) << name << " is in the same table";
        if (i > 0) {
            // Slots 3, 5, 9 pass, while 3, 3 or 5, 4 fail. A new virtual between two listed ones
            // is therefore not noticed here, but an exchange of two listed ones is.
            EXPECT_GT(slot.Index, slots[i - 1].second.Index) << name << " comes after " << slots[i - 1].first;
        }
    }
}

// The last argument is the full member pointer type. The cast picks one overload by it, and a
// changed signature stops the build instead of quietly naming another function. Being variadic,
// the macro also takes types with commas outside parentheses.
#define SLOT(Class, Name, ...)                                                                                         \
    {                                                                                                                  \
#Name, SlotOf(static_cast <__VA_ARGS__>(&Class::Name))                                                         \
    }

TEST(SlotOrder, ObjectBases)
{
    using C = deskpack::TClientObjectCore;
    using V = rtl::Variant;
    ExpectInOrder({
        SLOT(C, InitCtxHelp, void(C::*)()),
        SLOT(C, NotifyEvent, void(C::*)(host::IClientObject*, std::uint32_t, const V&, bool&)),
        SLOT(C, Get_Children, com::ComPtr<host::IClientObject>(C::*)(const std::string&)),
        SLOT(C, Set_Children, void(C::*)(const std::string&, const com::ComPtr<host::IClientObject>&)),
        SLOT(C, DoShow, void(C::*)()),
        SLOT(C, DoShowModal, int(C::*)()),
        SLOT(C, DispatchEvent, void(C::*)(std::uint32_t, const V&)),
        SLOT(C, InternalInit, void(C::*)()),
    });

    using D = deskpack::TStdDocument;
    ExpectInOrder({
        SLOT(D, Load, void(D::*)(std::int64_t)),
        SLOT(D, Get_ID, std::int64_t(D::*)()),
    });

    using R = deskpack::TStdAbstractReference;
    // Get_FieldValues and GetFieldValues are two separate functions with the same signature, so
    // both have their own place in the list.
    ExpectInOrder({
        SLOT(R, Select, bool(R::*)(const std::string&, const V&)),
        SLOT(R, Get_FieldNames, std::string(R::*)()),
        SLOT(R, Get_FieldValues, V(R::*)(const std::string&)),
        SLOT(R, Get_ReadOnly, bool(R::*)()),
        SLOT(R, Set_ReadOnly, void(R::*)(bool)),
        SLOT(R, GetFieldValues, V(R::*)(const std::string&)),
        SLOT(R, FindRecord, V(R::*)(const std::string&, const V&)),
        SLOT(R, CreateFilter, std::unique_ptr<deskpack::TFilter>(R::*)()),
        SLOT(R, DestroyFilter, void(R::*)()),
        SLOT(R, CreateListForm, vcl::TOwnedPtr<deskpack::TStdCustomForm>(R::*)()),
        SLOT(R, SelectRecord, bool(R::*)()),
        SLOT(R, HasNext, bool(R::*)()),
        SLOT(R, SelectNext, bool(R::*)()),
    });

    // Filter is the filter's first virtual operation (after the table's
    // start, where nothing else of the class comes before it).
    using F = deskpack::TFilter;
    // An exact position, unlike the relative checks above. A virtual declared ahead of Filter
    // would shift it; a virtual destructor there would take two entries and move it to 2.
    EXPECT_EQ(SlotOf(static_cast<void (F::*)(nucpack::TNDataStore&, int, bool&)>(&F::Filter)).Index, 0);
}

TEST(SlotOrder, ListWindowEndsWithInit)
{
    using B = deskpack::TStdListForm;
    // Kept in a variable because it closes the ordered list and is then the upper bound for the
    // unordered one.
    const TSlot init =
        SlotOf(static_cast<void (B::*)(const std::string&, host::IClientObject*, const std::string&, bool)>(&B::Init));
    ExpectInOrder({
        SLOT(B, LoadParams, void(B::*)()),
        SLOT(B, GetFormParams, void(B::*)(rtl::TStringList&)),
        SLOT(B, SetFormParams, void(B::*)(const rtl::TStringList&)),
        SLOT(B, SetParamsDataStore, void(B::*)()),
        SLOT(B, InitFilterParams, void(B::*)()),
        SLOT(B, NewRecordXML, bool(B::*)(xml::Element&)),
        SLOT(B, IsMultiselect, bool(B::*)()),
        {"Init", init},
    });
    // Every other operation the base introduces comes before Init.
    const TNamedSlots others = {
        SLOT(B, GetAutoOpen, bool(B::*)()),
        SLOT(B, CheckActionsEnabled, void(B::*)()),
        SLOT(B, IsControlClearable, bool(B::*)(vcl::TControl*)),
        SLOT(B, NeedSaveFilterControl, bool(B::*)(vcl::TControl*)),
        SLOT(B, DeleteRecordQuery, bool(B::*)()),
        SLOT(B, GetProcessorName, std::string(B::*)()),
        SLOT(B, GetFieldNames, std::string(B::*)()),
        SLOT(B, GetFieldValues, rtl::Variant(B::*)(const std::string&)),
        SLOT(B, GetDocumentName, std::string(B::*)()),
        SLOT(B, SetRefReadOnly, void(B::*)(bool)),
        SLOT(B, SetRefMultiSelect, void(B::*)(bool)),
        SLOT(B, SelectRows, bool(B::*)(const rtl::Variant&)),
        SLOT(B, GetSelectedRows, rtl::Variant(B::*)()),
    };
    // These are compared with Init alone, not with one another, so their mutual order is free. A
    // new virtual of the base belongs in this list too, or its place before Init goes unchecked.
    for (const auto& [name, slot] : others) {
        ASSERT_GE(slot.Index, 0) << name;
        EXPECT_EQ(slot.Adjust, init.Adjust) << name;
        EXPECT_LT(slot.Index, init.Index) << name << " comes before Init";
    }
}

TEST(SlotOrder, TreeWindow)
{
    using T = deskpack::TStdItemsTreeReferenceForm;
    // CanSelectItem appears twice, told apart by parameters. Overloads take slots in the order of
    // their declarations, so swapping the two declarations would fail here.
    ExpectInOrder({
        SLOT(T, GetFormParams, void(T::*)(rtl::TStringList&)),
        SLOT(T, SetFormParams, void(T::*)(const rtl::TStringList&)),
        SLOT(T, Init, void(T::*)(const std::string&, host::IClientObject*, const std::string&, bool)),
        SLOT(T, GetFieldNames, std::string(T::*)()),
        SLOT(T, GetFieldValues, rtl::Variant(T::*)(const std::string&)),
        SLOT(T, SelectRows, bool(T::*)(const rtl::Variant&)),
        SLOT(T, GetSelectedRows, rtl::Variant(T::*)()),
        SLOT(T, DeleteRecordQuery, bool(T::*)()),
        SLOT(T, FillTree, void(T::*)()),
        SLOT(T, CanSelectItem, bool(T::*)()),
        SLOT(T, CanSelectItem, bool(T::*)(vcl::TTreeNode*)),
        SLOT(T, ApplyFilter, void(T::*)()),
    });
}

TEST(SlotOrder, Cards)
{
    using O = deskpack::TStdObjectForm;
    // The Init with the parameter string comes before the shorter overload; the cast types keep
    // the two entries apart.
    ExpectInOrder({
        SLOT(O, FormToXML, void(O::*)(xml::Element&)),
        SLOT(O, XMLToForm, void(O::*)(xml::Element&)),
        SLOT(O, Paste, void(O::*)(xml::Element&)),
        SLOT(O, AfterEnabledChange, void(O::*)()),
        SLOT(O, GetFormCaption, std::string(O::*)()),
        SLOT(O, Save, void(O::*)()),
        SLOT(O, Validate, void(O::*)()),
        SLOT(O, Init, void(O::*)(const std::string&, host::IClientObject*, const std::string&)),
        SLOT(O, Init, void(O::*)(const std::string&, host::IClientObject*)),
    });

    using S = deskpack::TStdSimpleDocDBForm;
    ExpectInOrder({
        SLOT(S, getRequiredMessage, std::string(S::*)(nucpack::TNField*)),
        SLOT(S, SetDefaultValues, void(S::*)()),
    });

    using Fr = deskpack::TStdFrame;
    ExpectInOrder({
        SLOT(Fr, GetReadOnly, bool(Fr::*)()),
        SLOT(Fr, SetReadOnly, void(Fr::*)(bool)),
    });
}

#undef SLOT

} // namespace
