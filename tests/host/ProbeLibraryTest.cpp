// Tests of a built batch library through dlopen: its export, its controller and its runs.
#include "contract/DLLBaseSvrCtrller.h"
#include "platform/rtl/Exceptions.h"
#include "tests/batch/BatchSite.h"
#include "tests/batch/ProbeRun.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// The probe library, loaded for one test.
class ProbeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(PROBE_BATCH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_ != nullptr)
            dlclose(handle_);
    }

    std::unique_ptr<TDLLBaseSvrController> NewController() const {
        auto getSvrController =
            reinterpret_cast<TGetSvrController>(dlsym(handle_, kGetSvrControllerName));
        return std::unique_ptr<TDLLBaseSvrController>(getSvrController());
    }

    void* handle_ = nullptr;
};

TEST_F(ProbeLibraryTest, ExportsGetSvrControllerAlone) {
    EXPECT_NE(dlsym(handle_, "GetSvrController"), nullptr);
    for (const char* name : {"DLLSvrControllerClass", "dmBatchClass"})
        EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
}

TEST_F(ProbeLibraryTest, ResultBeforeAnyRun) {
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetResultCode(), u"-1");
    EXPECT_EQ(controller->GetResultMessage(), u"Com Does not Execute!");
}

TEST_F(ProbeLibraryTest, TwoRunsOnOneModuleShareNoResults) {
    TBatchSite site(TInstallEngine::Sqlite);
    site.ExecCompany("INSERT INTO PROBEA (P001, P002, P003) VALUES ('A1', 'k', 'ok');\n"
                     "INSERT INTO PROBEA (P001, P002, P003) VALUES ('A2', 'k', 'raise');\n");
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    TProbeParams loop;
    loop.Scenario = "loop";
    controller->Execute(loop.AsVariant());
    EXPECT_EQ(WideToUtf8(controller->GetResultMessage()),
              "Commits: 1 Records, RollBacks: 1 Records; ");
    controller->Execute(TProbeParams().AsVariant());
    EXPECT_EQ(controller->GetResultCode(), u"E;-1; ");
    EXPECT_EQ(WideToUtf8(controller->GetResultMessage()),
              "Commits: 0 Records, RollBacks: 0 Records; ");
    controller->ReleaseModule();
}

TEST_F(ProbeLibraryTest, ARunErrorReachesTheHostWithTheResultKept) {
    TBatchSite site(TInstallEngine::Sqlite);
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    TProbeParams params;
    params.Scenario = "raise";
    try {
        controller->Execute(params.AsVariant());
        ADD_FAILURE() << "Execute returned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Probe run failed");
    }
    EXPECT_EQ(WideToUtf8(controller->GetResultMessage()),
              "Commits: 0 Records, RollBacks: 0 Records; ");
}

TEST_F(ProbeLibraryTest, AnEngineErrorOfTheLibraryIsCaughtByTheOneClassOfTheRuntime) {
    TBatchSite site(TInstallEngine::Sqlite);
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    TProbeParams params;
    params.Scenario = "sqlerror";
    try {
        controller->Execute(params.AsVariant());
        ADD_FAILURE() << "Execute returned";
    } catch (const EDBEngineError& e) {
        // The library raised it with the class of the runtime that this test links, not a
        // copy of its own: the dynamic type is the very typeinfo the test names.
        EXPECT_EQ(&typeid(e), &typeid(EDBEngineError));
        EXPECT_GE(e.ErrorCount(), 1);
        EXPECT_NE(e.Message.find("NOPROBE"), std::string::npos) << e.Message;
    }
    controller->ReleaseModule();
}

} // namespace
