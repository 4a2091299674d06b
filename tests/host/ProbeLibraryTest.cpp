// Tests of a built batch library through dlopen: its export, its controller and its runs.
#include "contract/DLLBaseSvrCtrller.h"
#include "platform/rtl/Exceptions.h"
#include "tests/batch/BatchSite.h"
#include "tests/batch/ProbeRun.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>
#include <typeinfo>

namespace {

// An exception that a run raised, caught by the class E, and the typeinfo of its dynamic type.
template <class E>
struct TCaughtError {
    E Error;
    const std::type_info* Type;
};

// Runs the probe's scenario on the controller; the error it raised, when it raised an E.
template <class E>
std::optional<TCaughtError<E>> CatchRunError(TDLLBaseSvrController& controller,
                                             const std::string& scenario) {
    TProbeParams params;
    params.Scenario = scenario;
    try {
        controller.Execute(params.AsVariant());
        ADD_FAILURE() << scenario << ": Execute returned";
    } catch (const E& e) {
        return TCaughtError<E>{e, &typeid(e)};
    }
    return std::nullopt;
}

// The probe library, loaded for one test.
class ProbeLibraryTest : public ::testing::Test {
protected:
    // RTLD_NOW resolves the library's functions at load, so an unresolved one fails here and not
    // in the middle of a run. A failed ASSERT in SetUp makes gtest skip the test body.
    void SetUp() override {
        handle_ = dlopen(PROBE_BATCH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    // gtest calls this even after a failed SetUp, hence the null check. Controllers must be gone
    // by now, because their code, destructors included, lies in the library.
    void TearDown() override {
        if (handle_ != nullptr)
            dlclose(handle_);
    }

    // The caller owns the result and must destroy it before TearDown unloads the library. The
    // tests do so by keeping it in a local variable.
    std::unique_ptr<TDLLBaseSvrController> NewController() const {
        auto getSvrController =
            reinterpret_cast<TGetSvrController>(dlsym(handle_, kGetSvrControllerName));
        return std::unique_ptr<TDLLBaseSvrController>(getSvrController());
    }

    void* handle_ = nullptr;
};

TEST_F(ProbeLibraryTest, ExportsGetSvrControllerAlone) {
    EXPECT_NE(dlsym(handle_, "GetSvrController"), nullptr);
    // The two class references must stay internal to the library, so looking them up by name finds
    // nothing.
    for (const char* name : {"DLLSvrControllerClass", "dmBatchClass"})
        EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
}

TEST_F(ProbeLibraryTest, ResultBeforeAnyRun) {
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetResultCode(), u"-1");
    EXPECT_EQ(controller->GetResultMessage(), u"Com Does not Execute!");
}

// The loop over the two rows gives one commit and one rollback. The second run on the same
// controller reports zeros, so the counts start afresh with each run and do not add up to 1 and 1
// again.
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
    std::optional<TCaughtError<Exception>> caught = CatchRunError<Exception>(*controller, "raise");
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->Error.Message, "Probe run failed");
    EXPECT_EQ(WideToUtf8(controller->GetResultMessage()),
              "Commits: 0 Records, RollBacks: 0 Records; ");
}

TEST_F(ProbeLibraryTest, AnEngineErrorOfTheLibraryIsCaughtByTheOneClassOfTheRuntime) {
    TBatchSite site(TInstallEngine::Sqlite);
    std::unique_ptr<TDLLBaseSvrController> controller = NewController();
    std::optional<TCaughtError<EDBEngineError>> caught =
        CatchRunError<EDBEngineError>(*controller, "sqlerror");
    ASSERT_TRUE(caught);
    // The library raised it with the class of the runtime that this test links, not a copy of
    // its own: the dynamic type is the very typeinfo the test names.
    EXPECT_EQ(caught->Type, &typeid(EDBEngineError));
    EXPECT_GE(caught->Error.ErrorCount(), 1);
    EXPECT_NE(caught->Error.Message.find("NOPROBE"), std::string::npos) << caught->Error.Message;
    controller->ReleaseModule();
}

} // namespace
