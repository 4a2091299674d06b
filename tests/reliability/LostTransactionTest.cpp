// A transaction the engine ends by itself (a full disk, a terminated server connection) is lost:
// later statements in it raise the engine's error at once, Commit raises it, and nothing of the
// transaction remains, none of it committed statement by statement.
#include "tests/reliability/PlanSite.h"
#include "tests/reliability/TmpfsMount.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kMaxRows = 20000;
const char kFillerTable[] = "CREATE TABLE FILLER (K INTEGER, V VARCHAR(4000));";

// The error's message, "" when the action succeeded.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

struct TFiller {
    explicit TFiller(const TBatchSite& site) {
        site.LogIn(Database);
        Database.Open();
        Insert.SetDatabase(&Database);
        Insert.SQL().Add("INSERT INTO COMP01..FILLER (K, V) VALUES (:K, :V)");
    }
    void InsertRow() {
        Insert.ParamByName("K")->SetAsInteger(++Rows);
        Insert.ParamByName("V")->SetAsString(AnsiString(3000, static_cast<char>('a' + Rows % 26)));
        Insert.ExecSQL();
    }
    // Inserts rows until one fails; its error, or "" when every row went in.
    std::string FillUntilFailure() {
        for (int i = 0; i < kMaxRows; ++i) {
            std::string error = ErrorOf([&] { InsertRow(); });
            if (!error.empty())
                return error;
        }
        return "";
    }

    TDatabase Database{nullptr};
    TQuery Insert{nullptr};
    int Rows = 0;
};

size_t FillerRows(const TBatchSite& site) {
    return std::stoul(site.Column("SELECT COUNT(*) FROM COMP01..FILLER").at(0));
}

// What a lost transaction does from the failure on: the same error for the next statement and
// for Commit, which ends it; afterwards the table holds nothing of it.
void ExpectLost(TFiller& filler, const std::string& failure, const TBatchSite& site) {
    ASSERT_TRUE(filler.Database.TransactionLost()) << failure;
    EXPECT_EQ(ErrorOf([&] { filler.InsertRow(); }), failure);
    EXPECT_EQ(ErrorOf([&] { filler.Database.Commit(); }), failure);
    EXPECT_FALSE(filler.Database.InTransaction());
    EXPECT_FALSE(filler.Database.TransactionLost());
    filler.Database.Close();
    EXPECT_EQ(FillerRows(site), 0u);
}

// The database files on a tmpfs with little room above them. A transaction bigger than the
// page cache fills the disk while the engine spills pages, and the engine rolls it back; a
// smaller one fails at its commit, which leaves nothing either.
struct TFullDiskCase {
    uint64_t Headroom;
    int Rows; // rows before the commit; 0: until an insert fails
};

class FullDisk : public ::testing::TestWithParam<TFullDiskCase> {};

TEST_P(FullDisk, NothingOfTheTransactionCommits) {
    if (!TTmpfsMount::Available())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TBatchSite site(TInstallEngine::Sqlite, [](TInstallationSettings& s) { s.SamplePlan = false; });
    site.ExecCompany(kFillerTable);
    const std::string data = site.Made().DataDirectory;
    TTmpfsMount disk(data, FilesSize(data) + GetParam().Headroom);
    TFiller filler(site);
    filler.Database.StartTransaction();
    if (GetParam().Rows == 0) {
        const std::string failure = filler.FillUntilFailure();
        ASSERT_NE(failure.find("full"), std::string::npos) << failure;
        ExpectLost(filler, failure, site);
        return;
    }
    for (int i = 0; i < GetParam().Rows; ++i)
        filler.InsertRow();
    EXPECT_NE(ErrorOf([&] { filler.Database.Commit(); }).find("full"), std::string::npos);
    EXPECT_FALSE(filler.Database.InTransaction());
    filler.Database.Close();
    EXPECT_EQ(FillerRows(site), 0u);
}

INSTANTIATE_TEST_SUITE_P(Headroom, FullDisk,
                         ::testing::Values(TFullDiskCase{64u << 10, 0}, TFullDiskCase{1u << 20, 0},
                                           TFullDiskCase{4u << 20, 0}, TFullDiskCase{12u << 20, 0},
                                           TFullDiskCase{64u << 10, 100}));

TEST(TerminatedBackend, TheTransactionIsLostAndNothingOfItCommits) {
    SKIP_WITHOUT_ENGINE(TInstallEngine::Postgres);
    TBatchSite site(TInstallEngine::Postgres,
                    [](TInstallationSettings& s) { s.SamplePlan = false; });
    site.ExecCompany(kFillerTable);
    TFiller filler(site);
    filler.Database.StartTransaction();
    filler.InsertRow();
    site.Column("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    const std::string failure = ErrorOf([&] { filler.InsertRow(); });
    ASSERT_FALSE(failure.empty());
    ExpectLost(filler, failure, site);
}

} // namespace
