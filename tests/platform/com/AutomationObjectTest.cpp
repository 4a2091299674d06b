// Calls by method name on automation objects registered in code.
#include "platform/com/AutomationFactories.h"
#include "platform/com/OleObject.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/com/ComTestCounter.h"

#include <gtest/gtest.h>

namespace {

// Factories are registered through free functions and not in the fixture object, so TearDown has
// to take the counter out again before the next test registers it.
class AutomationObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAutomationFactory("Test.Counter",
                                  [] { return std::make_unique<TComTestCounter>(); });
    }
    void TearDown() override { UnregisterAutomationFactory("Test.Counter"); }
};

// One object keeps its total across the calls: 2, then 2 + 3 = 5, then 5 + 4 = 9, the last from a
// text that AsInteger converts. The ProgID is matched without regard to case too.
TEST_F(AutomationObjectTest, MethodNamesMatchWithoutRegardToCase) {
    Variant counter = CreateOleObject("test.COUNTER");
    EXPECT_EQ(counter.Invoke("Add", {Variant(2)}).AsInteger(), 2);
    EXPECT_EQ(counter.Invoke("add", {Variant(3)}).AsInteger(), 5);
    EXPECT_EQ(counter.Invoke("ADD", {Variant("4")}).AsInteger(), 9);
}

TEST_F(AutomationObjectTest, ByReferenceArgumentsAreWrittenThrough) {
    Variant counter = CreateOleObject("Test.Counter");
    Variant first("one");
    Variant second = Variant::ArrayOf({Variant(1), Variant(2)});
    counter.Invoke("Swap", {Variant::ByRef(first), Variant::ByRef(second)});
    EXPECT_TRUE(first.IsArray());
    EXPECT_EQ(second.AsString(), "one");

    Variant byValue("kept");
    Variant other("other");
    // Without ByRef, Swap exchanges the values in the argument list and the caller's variables
    // stay as they were.
    counter.Invoke("Swap", {byValue, other});
    EXPECT_EQ(byValue.AsString(), "kept");
}

// Covers an unknown method, a wrong argument count, an exception thrown by the method and a
// conversion that fails inside it. Callers see EOleError each time, even though Fail throws
// EConvertError.
TEST_F(AutomationObjectTest, BadCallsRaiseOleError) {
    Variant counter = CreateOleObject("Test.Counter");
    struct Case {
        const char* Method;
        std::vector<Variant> Args;
        const char* MessagePart;
    };
    const Case cases[] = {
        {"Subtract", {Variant(1)}, "Subtract"},
        {"Add", {}, "takes 1 arguments, not 0"},
        {"Add", {Variant(1), Variant(2)}, "takes 1 arguments, not 2"},
        {"Fail", {Variant("the server gave up")}, "the server gave up"},
        {"Add", {Variant("no number")}, "no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        try {
            counter.Invoke(c.Method, c.Args);
            ADD_FAILURE() << "no exception";
        } catch (const EOleError& e) {
            EXPECT_NE(e.Message.find(c.MessagePart), std::string::npos) << e.Message;
        }
    }
}

// The copy shares the second object, so clearing one of the two variables leaves the count at 2;
// clearing the other frees the object and leaves 1. The numbers hold only if no counter from
// elsewhere is still alive.
TEST_F(AutomationObjectTest, ReleasingTheLastReferenceFreesTheObject) {
    Variant first = CreateOleObject("Test.Counter");
    Variant second = CreateOleObject("Test.Counter");
    EXPECT_EQ(first.Invoke("LiveObjects").AsInteger(), 2);
    Variant copy = second;
    second = Variant();
    EXPECT_EQ(first.Invoke("LiveObjects").AsInteger(), 2);
    copy = Variant();
    EXPECT_EQ(first.Invoke("LiveObjects").AsInteger(), 1);
}

// A factory can fail by throwing an exception of another type or by returning null; both must
// reach the caller as EOleError.
TEST_F(AutomationObjectTest, FailingFactoryRaisesOleErrorNamingTheProgId) {
    RegisterAutomationFactory("Test.Broken",
                              []() -> std::unique_ptr<IDispatch> { throw EInOutError("disk", 5); });
    RegisterAutomationFactory("Test.Empty", [] { return std::unique_ptr<IDispatch>(); });
    for (const char* progId : {"Test.Broken", "Test.Empty"}) {
        try {
            CreateOleObject(progId);
            ADD_FAILURE() << progId;
        } catch (const EOleError& e) {
            EXPECT_NE(e.Message.find(progId), std::string::npos) << e.Message;
        }
    }
    // TearDown removes Test.Counter only, so these two are taken out here.
    UnregisterAutomationFactory("Test.Broken");
    UnregisterAutomationFactory("Test.Empty");
}

// The base class adds no methods of its own, so creation succeeds and the call fails.
TEST_F(AutomationObjectTest, AnObjectWithoutMethodsIsCreatedAndHeld) {
    RegisterAutomationFactory("Test.Plain", [] { return std::make_unique<TAutomationObject>(); });
    Variant plain = CreateOleObject("Test.Plain");
    EXPECT_TRUE(plain.IsDispatch());
    EXPECT_THROW(plain.Invoke("Anything"), EOleError);
    UnregisterAutomationFactory("Test.Plain");
}

} // namespace
