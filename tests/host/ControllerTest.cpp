// Tests of GetSvrController and TDLLBTSvrCtrller in this process, with a module class of the test.
#include "host/DLLBTSvrCtrller.h"
#include "platform/rtl/Exceptions.h"
#include "tests/batch/BatchSite.h"
#include "tests/batch/ProbeRun.h"

#include <gtest/gtest.h>

namespace {

// A job that counts its modules and runs once without work.
class TdmCounted : public TdmBatch {
public:
    // Both counters are static, so they cover all instances: Created only grows until a test
    // resets it, while Alive falls again in the destructor.
    explicit TdmCounted(TComponent* owner) : TdmBatch(owner) {
        ++Created;
        ++Alive;
    }
    ~TdmCounted() override { --Alive; }
    void InitSettings() override {
        TdmBatch::InitSettings();
        SetBatchID("Counted");
    }
    void BuildMainQuery() override { RecordLoopMode = false; }

    static inline int Created = 0;
    static inline int Alive = 0;
};

// Sets a class reference for one test and restores it afterwards.
template <class T>
class TScopedClass {
public:
    // saved_ copies the old value in the initializer list, before the body overwrites the
    // variable. The object holds a reference, so the variable must outlive it.
    TScopedClass(T& variable, T value) : variable_(variable), saved_(variable) {
        variable_ = value;
    }
    ~TScopedClass() { variable_ = saved_; }

private:
    T& variable_;
    T saved_;
};

// Gives the message of a raised Exception, or "no error" when the action returns. Anything not
// derived from Exception passes through and fails the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message;
    }
    return "no error";
}

TEST(GetSvrController, MakesANewBatchControllerOnEveryCall) {
    std::unique_ptr<TDLLBaseSvrController> first(GetSvrController());
    std::unique_ptr<TDLLBaseSvrController> second(GetSvrController());
    // Both controllers are still alive here, so different addresses prove different objects; a
    // freed first one could have had its address reused.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<TDLLBTSvrCtrller*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<TDLLBTSvrCtrller*>(second.get()), nullptr);
}

TEST(GetSvrController, RaisesWithoutAControllerClass) {
    TScopedClass<TDLLSvrControllerClass> unset(DLLSvrControllerClass, nullptr);
    // The delete is reached only if no error is raised; it frees the controller, and the
    // comparison then fails on "no error".
    EXPECT_EQ(MessageOf([] { delete GetSvrController(); }),
              "QVM DLL Internal Error :\rNot Assign \"DLLSvrControllerClass\" varible");
}

TEST(TDLLBTSvrCtrller, ExecuteRaisesWithoutAModuleClass) {
    TScopedClass<TdmBatchClass> unset(dmBatchClass, nullptr);
    TDLLBTSvrCtrller controller;
    EXPECT_EQ(MessageOf([&] { controller.Execute(TProbeParams().AsVariant()); }),
              "QVM DLL Internal Error :\rNot Assign \"dmBatchClass\" varible");
    // The failed Execute leaves no module behind, and code and message are those of a controller
    // that never ran.
    EXPECT_EQ(controller.BatchModule, nullptr);
    EXPECT_EQ(controller.GetResultCode(), u"-1");
    EXPECT_EQ(controller.GetResultMessage(), u"Com Does not Execute!");
}

TEST(TDLLBTSvrCtrller, KeepsOneModuleFromTheFirstExecuteToReleaseModule) {
    TBatchSite site(TInstallEngine::Sqlite);
    TScopedClass<TdmBatchClass> counted(dmBatchClass, &CreateBatchModule<TdmCounted>);
    // Created is reset because it lasts for the whole process. Alive is not, so the checks below
    // rely on earlier tests having destroyed their modules.
    TdmCounted::Created = 0;
    TProbeParams params;
    params.LogSwitch = 'N';
    {
        TDLLBTSvrCtrller controller;
        controller.Reserved();
        controller.Execute(params.AsVariant());
        controller.Execute(params.AsVariant());
        EXPECT_EQ(TdmCounted::Created, 1);
        EXPECT_EQ(TdmCounted::Alive, 1);
        // After two runs the texts hold one run's entry, so the second run does not append to the
        // first.
        EXPECT_EQ(controller.GetResultCode(), u"E;-1; ");
        EXPECT_EQ(controller.GetResultMessage(), u"Commits: 0 Records, RollBacks: 0 Records; ");

        // The second pass releases when no module is left: Alive must stay 0, not drop to -1, and
        // the results stay at their initial values.
        for (int release = 0; release < 2; ++release) {
            controller.ReleaseModule();
            EXPECT_EQ(TdmCounted::Alive, 0);
            EXPECT_EQ(controller.GetResultCode(), u"-1");
            EXPECT_EQ(controller.GetResultMessage(), u"Com Does not Execute!");
        }
        controller.Execute(params.AsVariant());
        EXPECT_EQ(TdmCounted::Created, 2);
    }
    EXPECT_EQ(TdmCounted::Alive, 0); // the controller's destructor released its module
}

TEST(TDLLBTSvrCtrller, AnIncompleteParameterArrayReachesTheHost) {
    TScopedClass<TdmBatchClass> counted(dmBatchClass, &CreateBatchModule<TdmCounted>);
    TDLLBTSvrCtrller controller;
    Variant params = Variant::ArrayOf({Variant("Q1"), Variant("COMP01")});
    EXPECT_THROW(controller.Execute(params), EVariantError);
    // The module already exists when the two-element array is rejected, and it stays with the
    // controller after the error.
    EXPECT_NE(controller.BatchModule, nullptr);
}

} // namespace
