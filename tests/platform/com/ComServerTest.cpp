/*
 * Exercises the reference counting, interface lookup, server lifetime and class factories of the
 * com library, using one small test object that implements two unrelated interface branches.
 * Objects are made either directly with MakeComObject or through a factory owned by a server's
 * class manager, which hands out a class object whose CreateInstance runs a creator callback. The
 * checks compare exact reference and object counts after each step, so inserting or removing a
 * ComPtr in a test shifts the numbers that follow. A global count of live squares is shared by the
 * tests and has to be back at zero when one ends.
 */
#include "platform/com/ComPtr.h"
#include "platform/com/ComServer.h"
#include "platform/com/SafeCall.h"

#include <gtest/gtest.h>

using namespace com;

namespace {

// The protected, non-virtual destructor in these interfaces stops callers from deleting through an
// interface pointer. Release is the way to give an object up.
struct IShape : IUnknown {
    virtual int Sides() = 0;

protected:
    ~IShape() = default;
};
struct IPolygon : IShape {
    virtual int Angles() = 0;

protected:
    ~IPolygon() = default;
};
struct INamed : IUnknown {
    virtual std::string Name() = 0;

protected:
    ~INamed() = default;
};

// These ids differ only in their second field. IID_IOther belongs to no interface here and serves
// as the id that a square has to refuse.
const IID IID_IShape = {0x11111111, 0x0001, 0x0001, {1, 1, 1, 1, 1, 1, 1, 1}};
const IID IID_IPolygon = {0x11111111, 0x0002, 0x0001, {1, 1, 1, 1, 1, 1, 1, 1}};
const IID IID_INamed = {0x11111111, 0x0003, 0x0001, {1, 1, 1, 1, 1, 1, 1, 1}};
const IID IID_IOther = {0x11111111, 0x0004, 0x0001, {1, 1, 1, 1, 1, 1, 1, 1}};
const CLSID CLSID_Square = {0x22222222, 0x0001, 0x0001, {2, 2, 2, 2, 2, 2, 2, 2}};
const CLSID CLSID_Circle = {0x22222222, 0x0002, 0x0001, {2, 2, 2, 2, 2, 2, 2, 2}};

} // namespace

// The anonymous namespace is closed around these declarations and reopened below. Both blocks are
// the same namespace, so TSquare still sees the interfaces.
KADREF_DECLARE_INTERFACE_ID(IShape, IID_IShape);
// Naming IShape as the base is what lets a square answer IID_IShape, although its class lists just
// IPolygon and INamed.
KADREF_DECLARE_DERIVED_INTERFACE_ID(IPolygon, IShape, IID_IPolygon);
KADREF_DECLARE_INTERFACE_ID(INamed, IID_INamed);

namespace {

// Constructions minus destructions. The lifetime test compares it with absolute values such as 2,
// so a square leaked by an earlier test in the same process would upset it.
int LiveSquares = 0;

class TSquare : public TComObject<IPolygon, INamed> {
public:
    // Without a server the square lives on its own and is counted by no server, which some tests
    // below depend on.
    explicit TSquare(TComServer* server = nullptr) : TComObject(server) { ++LiveSquares; }
    ~TSquare() override { --LiveSquares; }
    int Sides() override { return 4; }
    int Angles() override { return 4; }
    std::string Name() override { return "square"; }
};

TEST(ComObject, QueryInterfaceAnswersListedAndBaseInterfacesWithOneIdentity)
{
    ComPtr<TSquare> square = MakeComObject<TSquare>();
    EXPECT_EQ(square->RefCount(), 1u);

    ComPtr<IPolygon> polygon = square.As<IPolygon>();
    ComPtr<IShape> shape = square.As<IShape>(); // declared base of IPolygon
    ComPtr<INamed> named = square.As<INamed>();
    ASSERT_TRUE(polygon && shape && named);
    EXPECT_EQ(shape->Sides(), 4);
    EXPECT_EQ(named->Name(), "square");
    // One reference each for square, polygon, shape and named: 1 + 3 = 4.
    EXPECT_EQ(square->RefCount(), 4u);

    // IUnknown from any interface is the same pointer (COM identity).
    ComPtr<IUnknown> u1 = named.As<IUnknown>();
    // The two queries start from different branches, INamed and IShape, whose pointers into the
    // object may differ. Identity comparison works only because both end at one IUnknown.
    ComPtr<IUnknown> u2 = shape.As<IUnknown>();
    EXPECT_EQ(u1.Get(), u2.Get());
    EXPECT_EQ(u1.Get(), square->Identity());

    // A non-null start value shows that the failing call itself cleared the out parameter.
    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(square->QueryInterface(IID_IOther, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(square->QueryInterface(IID_IShape, nullptr), E_POINTER);
}

TEST(ComObject, LastReleaseFreesTheObjectAndServerCountsFollowLifetime)
{
    TComServer server("Test");
    {
        ComPtr<TSquare> a = MakeComObject<TSquare>(&server);
        ComPtr<IShape> shape = a.As<IShape>();
        ComPtr<TSquare> b = MakeComObject<TSquare>(&server);
        // The server counts objects, not references: a and shape share one square and b holds the
        // other, so three pointers give 2.
        EXPECT_EQ(server.ObjectCount(), 2);
        EXPECT_FALSE(server.CanUnloadNow());
        EXPECT_EQ(server.CanUnloadNowResult(), S_FALSE);
        a.Reset();
        EXPECT_EQ(LiveSquares, 2); // still held through shape
        shape.Reset();
        EXPECT_EQ(LiveSquares, 1);
        EXPECT_EQ(server.ObjectCount(), 1);
    }
    // Leaving the block released b, the last square.
    EXPECT_EQ(LiveSquares, 0);
    EXPECT_EQ(server.ObjectCount(), 0);
    EXPECT_TRUE(server.CanUnloadNow());
    // A lock holds the server even with no objects left, so both the object count and the lock
    // count must be zero before it may unload.
    server.Lock();
    EXPECT_EQ(server.CanUnloadNowResult(), S_FALSE);
    server.Unlock();
    EXPECT_EQ(server.CanUnloadNowResult(), S_OK);
}

TEST(ComPtr, CopyMoveAttachDetachAndOutParameterKeepTheCountRight)
{
    ComPtr<TSquare> owner = MakeComObject<TSquare>();
    TSquare* raw = owner.Get();
    {
        ComPtr<TSquare> copy = owner;
        EXPECT_EQ(raw->RefCount(), 2u);
        // A move hands the reference over, so the count stays at 2 and the source is left empty.
        ComPtr<TSquare> moved = std::move(copy);
        EXPECT_EQ(raw->RefCount(), 2u);
        EXPECT_FALSE(copy);
        moved = moved; // self-assignment keeps the reference
        EXPECT_EQ(raw->RefCount(), 2u);
    }
    EXPECT_EQ(raw->RefCount(), 1u);

    // &ptr releases what the pointer held before the callee fills it.
    ComPtr<IShape> shape = owner.As<IShape>();
    EXPECT_EQ(raw->RefCount(), 2u);
    // The count goes from 2 to 1 as shape lets go, then back to 2 when the query adds its
    // reference. If the old pointer were merely overwritten, the result would be 3.
    ASSERT_EQ(owner->QueryInterface(IID_IShape, &shape), S_OK);
    EXPECT_EQ(raw->RefCount(), 2u);

    // Detach gives up the pointer without releasing it, and AttachComPtr takes it over without
    // adding a reference. Used as a pair they leave the count at 2; a detached pointer that is
    // never attached or released leaks the object.
    IShape* detached = shape.Detach();
    EXPECT_FALSE(shape);
    EXPECT_EQ(raw->RefCount(), 2u);
    ComPtr<IShape> again = AttachComPtr(detached);
    EXPECT_EQ(raw->RefCount(), 2u);

    IShape* out = nullptr;
    // CopyTo adds a reference for the raw pointer, 2 to 3, which the caller must release by hand.
    ASSERT_EQ(again.CopyTo(&out), S_OK);
    EXPECT_EQ(raw->RefCount(), 3u);
    out->Release();

    ComPtr<INamed> named;
    EXPECT_EQ(again.QueryInterface(named), S_OK);
    EXPECT_EQ(named->Name(), "square");
    ComPtr<IShape> empty;
    // Querying through an empty pointer fails and also clears the target, which still held the
    // square from the query above.
    EXPECT_EQ(empty.QueryInterface(named), E_POINTER);
    EXPECT_FALSE(named);
}

// --- Class factory -----------------------------------------------------------------

struct FactoryTest : ::testing::Test {
    // Owns the factories added to its class manager. Their creators capture the fixture, which is
    // sound because the server is a member and ends with it.
    TComServer Server{"Shapes"};
    int Created = 0;

    // The returned reference stays usable as long as the factory remains in the class manager.
    TComObjectFactory& AddSquare()
    {
        return Server.ClassManager().AddFactory(std::make_unique<TComObjectFactory>(
            &Server, CLSID_Square, "Square", "", "A square", TComObjectCreator([this] {
                // Counted before the object is made, so it records creator calls, including those
                // whose object is later dropped for lacking the requested interface.
                ++Created;
                return MakeComObject<TSquare>(&Server).As<IUnknown>();
            })));
    }
    // Error information left by an earlier test must not be mistaken for the result of this one.
    void SetUp() override { ClearErrorInfo(); }
};

TEST_F(FactoryTest, EveryCreateInstanceMakesANewObjectOfTheAskedInterface)
{
    TComObjectFactory& factory = AddSquare();
    // With an empty ProgID argument the factory builds one from the server name and the class
    // name: "Shapes" + "." + "Square".
    EXPECT_EQ(factory.ProgID(), "Shapes.Square");
    EXPECT_EQ(factory.Instancing(), TClassInstancing::MultiInstance);
    EXPECT_FALSE(ThreadingModelName(factory.ThreadingModel()).has_value());

    ComPtr<IClassFactory> cf;
    ASSERT_EQ(Server.GetClassObject(CLSID_Square, IID_IClassFactory, &cf), S_OK);
    ComPtr<IShape> a, b;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IShape, &a), S_OK);
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IShape, &b), S_OK);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(Server.ObjectCount(), 2);

    // An interface the object lacks: no object is left behind.
    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(cf->CreateInstance(nullptr, IID_IOther, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    // The creator did run a third time, but its object was released once the query failed, so the
    // server still counts 2.
    EXPECT_EQ(Created, 3);
    EXPECT_EQ(Server.ObjectCount(), 2);
}

TEST_F(FactoryTest, AggregationIsRefusedAndLockServerHoldsTheServer)
{
    AddSquare();
    ComPtr<IClassFactory> cf;
    ASSERT_EQ(Server.GetClassObject(CLSID_Square, IID_IClassFactory, &cf), S_OK);
    ComPtr<TSquare> outer = MakeComObject<TSquare>();
    void* p = reinterpret_cast<void*>(0x1);
    // Aggregation is refused before the creator runs, as Created staying 0 shows.
    EXPECT_EQ(cf->CreateInstance(outer->Identity(), IID_IUnknown, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Created, 0);

    EXPECT_EQ(cf->LockServer(1), S_OK);
    EXPECT_EQ(Server.LockCount(), 1);
    EXPECT_FALSE(Server.CanUnloadNow());
    EXPECT_EQ(cf->LockServer(0), S_OK);
    // The server may unload although cf and outer are still held: a class object reference does
    // not count as a lock, and outer was made without a server.
    EXPECT_TRUE(Server.CanUnloadNow());
}

TEST_F(FactoryTest, FailingCreatorGivesItsHResultAndMessage)
{
    struct TCase {
        const char* Name;
        TComObjectCreator Creator;
        HRESULT Expected;
        std::string Message;
    };
    // Each creator fails in its own way. A plain exception maps to E_FAIL, an EOleSysError keeps
    // the code it carries, an abort becomes E_ABORT, and an empty result is a failure with a
    // message of its own.
    const TCase cases[] = {
        {"Exception", []() -> ComPtr<IUnknown> { throw rtl::Exception("Нет прав на справочник"); }, E_FAIL,
         "Нет прав на справочник"},
        {"OleSysError", []() -> ComPtr<IUnknown> { throw EOleSysError("denied", E_INVALIDARG); }, E_INVALIDARG,
         "denied"},
        {"Abort", []() -> ComPtr<IUnknown> { rtl::Abort(); }, E_ABORT, "Operation aborted"},
        {"Null", [] { return ComPtr<IUnknown>(); }, E_FAIL, "The class creator returned no object"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Used directly, without being added to the class manager, so every case can reuse
        // CLSID_Circle without being refused as a duplicate.
        TComObjectFactory factory(&Server, CLSID_Circle, "Circle", "", "", c.Creator);
        void* p = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(factory.CreateInstance(nullptr, IID_IUnknown, &p), c.Expected);
        EXPECT_EQ(p, nullptr);
        std::optional<TErrorInfo> info = GetErrorInfo();
        // Must be an ASSERT, since the next lines dereference the optional.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Description, c.Message);
        EXPECT_EQ(info->Source, "Circle");
    }

    // The HRESULT form of creator: its failure passes through with a message.
    TComObjectFactory factory(&Server, CLSID_Circle, "Circle", "", "",
                              TComInstanceCreator([](REFIID, void**) { return E_OUTOFMEMORY; }));
    // The inner catch inspects the exception and throws it again, because EXPECT_THROW has to see
    // it leave the block. An exception of another type passes the catch and is reported by the
    // macro.
    EXPECT_THROW(
        {
            try {
                factory.CreateComObject();
            } catch (const EOleException& e) {
                EXPECT_EQ(e.ErrorCode(), E_OUTOFMEMORY);
                EXPECT_NE(e.Message().find("Circle"), std::string::npos) << e.Message();
                throw;
            }
        },
        EOleException);
}

TEST_F(FactoryTest, ClassManagerKeepsOrderAndFindsFactories)
{
    AddSquare();
    Server.ClassManager().AddFactory(
        std::make_unique<TComObjectFactory>(&Server, CLSID_Circle, "Circle", "Other.Round", "A circle",
                                            TComObjectCreator([] { return ComPtr<IUnknown>(); })));
    // A second factory for a served class is refused.
    EXPECT_THROW(AddSquare(), rtl::EInvalidOperation);

    // Factories are visited in the order they were added. The refused second Square left no entry.
    std::vector<std::string> order;
    Server.ClassManager().ForEachFactory([&](TComObjectFactory& f) { order.push_back(f.ClassName()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Square", "Circle"}));

    const TComClassManager& cm = Server.ClassManager();
    EXPECT_EQ(cm.FindFactory(CLSID_Circle)->ProgID(), "Other.Round");
    // ProgIDs are matched without regard to case.
    EXPECT_EQ(cm.FindFactoryByProgID("shapes.SQUARE")->ClassID(), CLSID_Square);
    EXPECT_EQ(cm.FindFactoryByClassName("Circle")->Description(), "A circle");
    EXPECT_EQ(cm.FindFactory(GUID_NULL), nullptr);
    EXPECT_EQ(cm.FindFactoryByProgID("Shapes.Triangle"), nullptr);

    void* p = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(Server.GetClassObject(GUID_NULL, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    // The class is known this time, but its class object does not offer IShape, hence a different
    // error than for an unknown class.
    EXPECT_EQ(Server.GetClassObject(CLSID_Square, IID_IShape, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);

    EXPECT_TRUE(Server.ClassManager().RemoveFactory(CLSID_Square));
    EXPECT_FALSE(Server.ClassManager().RemoveFactory(CLSID_Square));
    EXPECT_EQ(cm.Count(), 1u);
}

} // namespace
