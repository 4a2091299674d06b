// Tests of the host contract's version: `vantrel run` refuses a library of another contract,
// naming the library and both versions, before it runs anything of the library's job.
#include "contract/DLLBaseSvrCtrller.h"
#include "tests/batch/BatchSite.h"
#include "tests/support/JobProcess.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

static_assert(OTHER_SVR_CONTRACT_VERSION != kSvrContractVersion,
              "the test library must be built against a contract version other than the host's");

TEST(ContractVersion, VantrelRunRefusesALibraryOfAnotherContract) {
    struct Case {
        const char* Library;
        std::string Refusal;
    };
    const std::string host =
        "this host's contract version is " + std::to_string(kSvrContractVersion);
    const Case cases[] = {
        {OTHER_CONTRACT_LIBRARY, "The library was built against host contract version " +
                                     std::to_string(OTHER_SVR_CONTRACT_VERSION) + "; " + host},
        {UNVERSIONED_LIBRARY, "The library states no host contract version (it lacks "
                              "GetSvrContractVersion); " +
                                  host},
    };
    // A real installation, so that vantrel gets as far as loading the library.
    TBatchSite site(TInstallEngine::Sqlite);
    const std::string params = site.Path("params.json");
    std::ofstream(params) << "[1]";
    for (const Case& c : cases) {
        TJobExit result = RunJob({VANTREL_COMMAND, "run", c.Library, params});
        EXPECT_EQ(result.ExitCode, 2) << c.Library;
        EXPECT_NE(result.Err.find(std::string(c.Library) + ": " + c.Refusal + "\n"),
                  std::string::npos)
            << result.Err;
        EXPECT_EQ(result.Out, "") << c.Library;
    }
}

} // namespace
