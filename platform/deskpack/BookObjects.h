// The three objects of a book, made from its windows: the module object that
// opens the book's list, the reference object that opens the same list for
// choosing rows, and the document object that opens the book's card.
//
// A book names its reference name once, as a namespace-scope inline
// variable, and declares its objects over its window classes:
//
//     inline constexpr const char* RefinRateRefName = "REFINRATE";
//     nucpack::TNDataStore& RefinRateStore(); // the book's store
//
//     using TRefinRateModule = deskpack::TListModule<Tfrm_RefinRateList, RefinRateRefName>;
//     using TRefinRateReference =
//         deskpack::TListReference<Tfrm_RefinRateList, RefinRateRefName, RefinRateStore>;
//     using TRefinRateDocument = deskpack::TCardDocument<TRefinRateDocumentForm, RefinRateRefName>;
//
// and registers each in its unit (KADREF_REGISTER_OBJECT_CLASS(TRefinRateModule)).
// A book that changes a step derives a class of its own and overrides the
// hook of that step only (BindDataSets, ListRefName, InitCard, or the
// reference operations such as CreateFilter, Select and FindRecord).
//
// The reference name must be an inline variable (one entity in every unit),
// so that every unit names the same class. HostObjName in its place passes on
// the name the host created the object under (books serving several names).
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Document.h"
#include "platform/deskpack/Reference.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/Forms.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace deskpack {

// The reference name of objects that pass on the host's object name.
inline constexpr const char* HostObjName = nullptr;

// A book's store: the function that gives the store of a product data module.
using TBookStore = nucpack::TNDataStore& (*)();

namespace detail {
inline std::string BookRefName(const char* RefName, const TClientObjectCore& Obj)
{
    return RefName ? std::string(RefName) : Obj.ObjName();
}
} // namespace detail

// The module object: InternalInit makes the list (or tree) window with no
// owner, binds its data sets, keeps it as the object's window and calls its
// Init (reference name, the object, the call parameters, selection off).
// When that Init raises, the window is freed and the host's Init fails.
template <class TForm, const char* const& RefName>
class TListModule : public TClientObject {
public:
    explicit TListModule(com::TComServer* Server = nullptr) noexcept : TClientObject(Server) {}

    // The window as the book's class (null before InternalInit).
    TForm* List() const { return dynamic_cast<TForm*>(Window()); }

protected:
    void InternalInit() override
    {
        auto form = vcl::CreateForm<TForm>();
        BindDataSets(*form);
        this->OpenWindow(std::move(form),
                         [&](TForm& list) { list.Init(ListRefName(), AsClientObject(), GetParams(), false); });
    }
    // Binds the window's data sets to the stores of the product data modules
    // before its Init (nothing: the window binds its own).
    virtual void BindDataSets(TForm&) {}
    // The name the window's Init gets.
    virtual std::string ListRefName() const { return detail::BookRefName(RefName, *this); }
};

// The reference object over TStdReferenceObject (or TStdReferenceEx):
// InternalInit sets DataStore to the book's store (when one is given), then
// runs the base's, which takes the window from CreateListForm: the same
// window class as the module's, bound the same way, Init with selection on.
//
// Over TStdReference (no store of its own) the window is made by
// InternalInit itself after the base's, and kept as the object's window.
//
// Store is a TBookStore (a function giving the store), or nullptr for none.
template <class TForm, const char* const& RefName, auto Store = nullptr, class TBase = TStdReferenceObject>
class TListReference : public TBase {
    static_assert(std::is_base_of_v<TStdAbstractReference, TBase>, "a reference base of the framework");
    static constexpr bool HasStore = !std::is_same_v<decltype(Store), std::nullptr_t>;
    static_assert(!HasStore || std::is_convertible_v<decltype(Store), TBookStore>, "the store is a TBookStore");

public:
    explicit TListReference(com::TComServer* Server = nullptr) noexcept : TBase(Server) {}

    TForm* List() const { return dynamic_cast<TForm*>(this->Window()); }

protected:
    static constexpr bool MakesOwnWindow = std::is_base_of_v<TStdReference, TBase>;

    void InternalInit() override
    {
        if constexpr (HasStore)
            this->SetDataStore(&Store());
        TBase::InternalInit();
        if constexpr (MakesOwnWindow) {
            this->SetWindow(CreateListForm());
            this->EnsureWindow(); // the filter and the read-only switch
        }
    }
    vcl::TOwnedPtr<TStdCustomForm> CreateListForm() override
    {
        auto form = vcl::CreateForm<TForm>();
        BindDataSets(*form);
        form->Init(ListRefName(), this->AsClientObject(), this->GetParams(), true);
        return form;
    }
    virtual void BindDataSets(TForm&) {}
    virtual std::string ListRefName() const { return detail::BookRefName(RefName, *this); }
};

// The document object: InternalInit makes the card with no owner, keeps it
// as the object's window and calls InitCard, which runs the card's Init
// (reference name, the object). Cards that take more (the call parameters)
// or set their captions first override InitCard. A card that raises there
// is freed and the host's Init fails.
template <class TForm, const char* const& RefName>
class TCardDocument : public TStdDocument {
public:
    explicit TCardDocument(com::TComServer* Server = nullptr) noexcept : TStdDocument(Server) {}

    TForm* Form() const { return dynamic_cast<TForm*>(Window()); }

protected:
    void InternalInit() override
    {
        this->OpenWindow(vcl::CreateForm<TForm>(), [&](TForm& card) { InitCard(card); });
    }
    virtual void InitCard(TForm& Card) { Card.Init(CardRefName(), AsClientObject()); }
    virtual std::string CardRefName() const { return detail::BookRefName(RefName, *this); }
};

// The document object of a sub-record card: the card of one detail row of
// another card, whose OK checks the row and hands it back to the opener
// (event 0) without a server request. Its InitCard runs the card's Init and
// then switches the card base's server save off.
template <class TForm, const char* const& RefName>
class TSubRecordDocument : public TCardDocument<TForm, RefName> {
public:
    using TCardDocument<TForm, RefName>::TCardDocument;

protected:
    void InitCard(TForm& Card) override
    {
        TCardDocument<TForm, RefName>::InitCard(Card);
        Card.SetSaveToServer(false);
    }
};

} // namespace deskpack
