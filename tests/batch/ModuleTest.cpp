// Tests of the module's own rules: results, the log switch, context checks, version codes, key
// fields and the guard of the counter request.
#include "batch/BaseBatchSD.h"
#include "platform/rtl/Exceptions.h"
#include "tests/batch/BatchSite.h"

#include <gtest/gtest.h>

namespace {

// No owner component is passed, so the pointer returned here is what holds the module. It starts
// unconnected, which several tests below rely on: a query it tries to run fails.
TComponentPtr<TdmBatch> NewModule() {
    return TComponentPtr<TdmBatch>(CreateBatchModule<TdmBatch>(nullptr));
}

// Gives the texts as one variant array in the order listed, the shape in which job parameters
// arrive.
Variant Texts(std::initializer_list<const char*> texts) {
    std::vector<Variant> values;
    for (const char* text : texts)
        values.emplace_back(text);
    return Variant::ArrayOf(values);
}

// Codes and texts are kept separately. The second call trims to the text already held, so it adds
// a code but no text: three calls leave three codes and two texts.
TEST(AddResult, RecordsOneCodePerTextAndEachTextOnce) {
    auto module = NewModule();
    module->AddResult("No UserID !! ");
    module->AddResult("No UserID !!");
    module->AddResult(" Commits: 0 ");
    EXPECT_EQ(module->ResultCode, "E;-1; E;-1; E;-1; ");
    EXPECT_EQ(module->ResultMessage, "No UserID !!; Commits: 0; ");
    // A blank text is not recorded. It empties both results, so a caller with nothing to say must
    // not call AddResult.
    module->AddResult("  ");
    EXPECT_EQ(module->ResultCode, "");
    EXPECT_EQ(module->ResultMessage, "");
}

TEST(AddResult, FindsAnEarlierTextOnlyAtCharacterBoundaries) {
    auto module = NewModule();
    // "\xB0\xA1\xB0\xA1" is two GBK characters; "\xA1\xB0" straddles their boundary.
    module->AddResult("\xB0\xA1\xB0\xA1");
    // A plain byte search would find A1 B0 at offset 1 of the text already recorded and drop this
    // one as a repeat. The search has to step by whole characters.
    module->AddResult("\xA1\xB0");
    EXPECT_EQ(module->ResultMessage, "\xB0\xA1\xB0\xA1; \xA1\xB0; ");
}

// The switch is counted from the end, so its place moves with the number of arguments: in the
// first case it is index 2 of 0 to 3. It is trimmed but compared with its case, so "n" leaves the
// log on. Parameters that are no array, or too short to have a second to last element, turn it
// off.
TEST(InitSettings, TakesTheLogSwitchFromTheSecondToLastJobParameter) {
    const std::pair<Variant, bool> cases[] = {
        {Texts({"", "x", "N", "end"}), false},
        {Texts({"", " N ", "end"}), false},
        {Texts({"", "n", "end"}), true},
        {Texts({"", "", "end"}), true},
        {Texts({"Y"}), false},
        {Variant("N"), false},
        {Variant(), false},
        {Variant::ArrayOf({Variant("Y"), Texts({"a"})}), false}, // the last one is no text
    };
    for (const auto& [jobParams, enabled] : cases) {
        auto module = NewModule();
        module->JobParams = jobParams;
        // Set to a service first, so that the zero expected below shows that InitSettings clears
        // what an earlier run asked for.
        module->Services = bsCounter;
        module->InitSettings();
        EXPECT_EQ(module->LogEnabled, enabled) << VarToStr(jobParams);
        EXPECT_EQ(module->Services, 0);
    }
}

// 6.50 wins when both numbers occur. A number alone is not enough, as the last case shows, and a
// text that matches neither version falls back to "8.0".
TEST(ServerVersionCode, MapsTheVersionText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Microsoft SQL Server  7.00 - 7.00.623 (Intel X86)", "7.0"},
        {"Microsoft SQL Server  6.50 - 6.50.201", "6.5"},
        {"SQL Server 6.50 and 7.00", "6.5"},
        {"Microsoft SQL Server  2000 - 8.00.194", "8.0"},
        {"SQLite 3.40.1", "8.0"},
        {"7.00", "8.0"},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(ServerVersionCode(text), code) << text;
}

// Every required value is given, so the version query on the unconnected module is the one thing
// left to fail. It has to end as a recorded result and a false return, not as an exception.
TEST(CheckContext, RecordsAVersionQueryThatFails) {
    TScopedEnv noHive("VANTREL_REGISTRY", "/nonexistent/system.reg");
    auto module = NewModule();
    module->UserID = "U01";
    module->DataBaseName = "COMP01";
    module->CompanyID = "COMP01";
    module->BatchID = "Probe";
    module->QueueID = "Q1";
    EXPECT_FALSE(module->CheckContext());
    EXPECT_EQ(module->ResultMessage, "Can not find @@version !!; ");
    EXPECT_EQ(module->ServerVersion, "");
}

// This module is unconnected too, so a version query would fail as in the test before. The true
// return and the empty statement list together show that none was tried.
TEST(CheckContext, RunsNoVersionQueryForOracleOrDb2) {
    TScopedEnv noHive("VANTREL_REGISTRY", "/nonexistent/system.reg");
    for (uint8_t kind : {1, 2}) {
        auto module = NewModule();
        module->DBKind = kind;
        module->UserID = "U01";
        module->DataBaseName = "COMP01";
        module->CompanyID = "COMP01";
        module->BatchID = "Probe";
        module->QueueID = "Q1";
        EXPECT_TRUE(module->CheckContext());
        EXPECT_EQ(module->qryMain->SQL().Count(), 0);
    }
}

// A look-up that fails is different from a message that is not found: the default is not returned,
// and the error text is recorded in its place.
TEST(GetMessage, RecordsAFailingLookUpAndGivesNothing) {
    auto module = NewModule();
    EXPECT_EQ(module->GetMessage("B", "100016", "default"), "");
    EXPECT_EQ(module->ResultCode, "E;-1; ");
    EXPECT_EQ(module->ResultMessage.front(), '(');
}

// GetMessage returns "" here, and handing that to AddResult would clear the error just recorded.
// The loop must leave the results as the failed look-up set them.
TEST(RunRecordLoop, KeepsTheErrorOfAFailingMessageLookUp) {
    auto module = NewModule();
    module->RunRecordLoop("", nullptr); // no statement: message 100016, whose look-up fails
    EXPECT_EQ(module->ResultCode, "E;-1; ");
    EXPECT_EQ(module->ResultMessage.front(), '(');
}

// A module connected to a site's company database, as SetCompanyID leaves it.
class ConnectedModuleTest : public ::testing::Test {
protected:
    // The site has to exist before SetCompanyID, which opens the company database that the site
    // provides.
    void SetUp() override {
        site_ = std::make_unique<TBatchSite>(TInstallEngine::Sqlite);
        module_ = NewModule();
        module_->SetCompanyID("COMP01");
        module_->DataBaseName = "COMP01";
        ASSERT_TRUE(module_->dbBatch->Connected());
    }

    // Members are destroyed in reverse order, so the module goes first, while the site it is
    // connected to still exists. Keep this order.
    std::unique_ptr<TBatchSite> site_;
    TComponentPtr<TdmBatch> module_;
};

// One empty field is enough to make the key empty, and blanks count as empty just as NULL does.
// Field names match without regard to case, and an empty list of names gives false.
TEST_F(ConnectedModuleTest, IsKeyEmptyLooksAtEveryNamedField) {
    TQuery* query = module_->qryOther;
    query->SQL().Add(" select 'a' as K1, '  ' as K2, null as K3");
    query->Open();
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"K1", false},
        {"k1,K2", true},
        {"K3,K1", true},
    };
    for (const auto& [names, empty] : cases)
        EXPECT_EQ(module_->IsKeyEmpty(query, names), empty) << names;
    // "K2,X" throws although K2 is already empty, so the check does not stop at the first empty
    // field. Names are not trimmed: "K1, K2" asks for " K2", and "K1," for a field without a name.
    for (const char* names : {"K2,X", "K1, K2", "K1,"})
        EXPECT_THROW(module_->IsKeyEmpty(query, names), EDatabaseError) << names;
}

// The database name is checked at each request, not when the service starts: the same held service
// answers the first request and refuses the second after DataBaseName has changed.
TEST_F(ConnectedModuleTest, CounterRequestsCarryOnlyAPlainDatabaseName) {
    module_->Services = bsCounter;
    module_->CreateServices();
    ASSERT_FALSE(module_->Counter.IsEmpty()) << module_->ResultMessage;
    DispatchPtr counter = module_->Counter.AsDispatch();
    module_->CreateServices();
    EXPECT_EQ(module_->Counter.AsDispatch(), counter); // a later run keeps the service
    Variant request = Variant::ArrayOf(
        {Variant(" select MF004 from $$ADMMF "), Variant(" TB006 "), Variant(""), Variant("N")});
    Variant reply = module_->CallCounter("SimpleSQL", request);
    ASSERT_TRUE(reply.IsArray());
    EXPECT_EQ(VarToStr(reply[0][0]), "G01");
    module_->DataBaseName = "COMP01..ADMMF --";
    EXPECT_THROW(module_->CallCounter("SimpleSQL", request), EDatabaseError);
}

// The look-up must leave no statement in qryMain, because the record loop would take a leftover
// one for the job's own query.
TEST_F(ConnectedModuleTest, UserGroupComesFromTheUserTable) {
    module_->UserID = "U01";
    EXPECT_EQ(module_->GetUserGroup(), "G01");
    module_->UserID = "nobody";
    EXPECT_EQ(module_->GetUserGroup(), "");
    EXPECT_EQ(module_->qryMain->SQL().Count(), 0);
}

} // namespace
