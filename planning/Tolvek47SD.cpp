// TdmTolvek47: settings, parameter intake, main query and run of the planning summary.
#include "planning/Tolvek47SD.h"

#include "lib/FixedText.h"
#include "lib/LibSys.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr int kMrpxaColumns = 156;
constexpr int kMrpxbColumns = 151;
constexpr int kMrpxgColumns = 21;
// Rows per multi-row statement (MRPXG rows have 26 values with the audit columns, MRPXB 156).
constexpr int kMostMovementsPerStatement = 128;
constexpr int kMostItemsPerStatement = 32;

Variant ValueArray(int count) {
    return Variant::CreateArray({VarArrayBound{0, count - 1}});
}

// The first character of a parameter's value; an empty value makes the intake fail.
AnsiString FirstCharacter(const Variant& value) {
    AnsiString text = value.AsString();
    if (text.empty())
        throw EConvertError("Empty one-character parameter");
    return text.substr(0, 1);
}

} // namespace

const TClassInfo& TdmTolvek47::StaticClassInfo() {
    static const TClassInfo info = TPublished<TdmTolvek47, TdmBatch>("TdmTolvek47");
    return info;
}

TdmTolvek47::TdmTolvek47(TComponent* owner)
    : TdmBatch(owner), qryMRPXAA(CreateQuery("qryMRPXAA")), qryInsMRPXG(CreateQuery("qryInsMRPXG")),
      qrySumMRPTB(CreateQuery("qrySumMRPTB")), qryBOMMF(CreateQuery("qryBOMMF")),
      InsertMRPXA(CreateQuery("InsertMRPXA")), InsertMRPXB(CreateQuery("InsertMRPXB")),
      InsertMRPXG(CreateQuery("InsertMRPXG")),
      Pending(std::make_unique<TPendingWrites>(
          std::make_unique<TRowBatch>(InsertMRPXG, kMrpxgColumns, kMostMovementsPerStatement),
          std::make_unique<TRowBatch>(InsertMRPXB, kMrpxbColumns, kMostItemsPerStatement),
          [this](TQuery* query, const Variant& values) { ExecParamSQL(query, values); },
          [this](TQuery* query, const Variant& values, const TQueuedOutcome& outcome) {
              ExecParamSQLQueued(query, values, outcome);
          },
          [this] { dbBatch->ReadQueuedResults(); })) {}

void TdmTolvek47::InitSettings() {
    TdmBatch::InitSettings();
    SetBatchID("Tolvek47");
    Services = bsCounter;
}

void TdmTolvek47::BeforeRun() {
    TdmBatch::BeforeRun();
    MrpxbWritten = false;
    MrpxaWritten = false;
    // The switch compares a run with its statements one at a time against one with them
    // batched, and serves a driver that cannot take a multi-row statement.
    const char* batching = EnvironmentValue("VANTREL_PLAN_BATCHING");
    OneAtATime = batching != nullptr && std::string_view(batching) == "off";
    Pending->Movements().SetMostRows(OneAtATime ? 1 : kMostMovementsPerStatement);
    Pending->Items().SetMostRows(OneAtATime ? 1 : kMostItemsPerStatement);
    CommitCount = 0;
    RollbackCount = 0;
}

bool TdmTolvek47::TakeParams() {
    if (!TdmBatch::TakeParams())
        return false;
    // Any failure while reading (too short an array, a value with no text, an empty
    // one-character parameter) makes the intake fail; what was read so far stays stored.
    try {
        PlanNo = GetParamValue(JobParams, 1);
        CategoryKind = FirstCharacter(GetParamValue(JobParams, 2, 0));
        CategorySel = GetParamValue(JobParams, 3);
        ItemSel = GetParamValue(JobParams, 4);
        DateSel = GetParamValue(JobParams, 5);
        DateFrom = GetParamValue(JobParams, 5, 1).AsString();
        DateTo = GetParamValue(JobParams, 5, 2).AsString();
        MonthSel = GetParamValue(JobParams, 6);
        MonthFrom = GetParamValue(JobParams, 6, 1).AsString();
        MonthTo = GetParamValue(JobParams, 6, 2).AsString();
        BomQtyKind = FirstCharacter(GetParamValue(JobParams, 7, 0));
        Step1Layout = FirstCharacter(GetParamValue(JobParams, 8, 0));
        Tb025Sel = GetParamValue(JobParams, 9);
        RunMode = FirstCharacter(GetParamValue(JobParams, 10, 0));
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void TdmTolvek47::BuildMainQuery() {
    TdmBatch::BuildMainQuery();
    RecordLoopMode = false;
    AnsiString text = MainQueryText(Selection(), RunMode);
    if (!text.empty())
        PrepareSQL(qryMRPXAA, text);
    MainQueryParams = ValueArray(1);
    PrepareSQL(InsertMRPXA, InsertStatement("MRPXA", "XA", kMrpxaColumns));
    PrepareSQL(InsertMRPXB, InsertStatement("MRPXB", "XB", kMrpxbColumns));
    PrepareSQL(InsertMRPXG, InsertStatement("MRPXG", "XG", kMrpxgColumns));
    MrpxaValues = ValueArray(kMrpxaColumns);
    MrpxbValues = ValueArray(kMrpxbColumns);
    MrpxgValues = ValueArray(kMrpxgColumns);
    BucketKeys = TBucketKeys::For(DateFrom, DateTo, MonthFrom);
}

void TdmTolvek47::Run() {
    TdmBatch::Run();
    WriteLog("----------- Begin -----------");
    ResolveTablePrefix("qryMRPXAA");
    MainQueryParams[0] = Variant("");
    ExecParamSQL(qryMRPXAA, MainQueryParams);
    if (qryMRPXAA->Eof()) {
        WriteLog(FixedText("QueryA 没有符合的信息!! "));
        return;
    }
    // Only whether the main query holds rows matters. Left open, the step's transaction would
    // first read all of it to its end.
    qryMRPXAA->Close();
    if (RunMode == "1" || RunMode == "3")
        RunStep1();
    if (RunMode == "2" || RunMode == "3")
        RunGroupedStep(TSummaryLayout::Step2);
    WriteLog("----------- End -----------");
}

void TdmTolvek47::RunQuery(TQuery* query, const AnsiString& text, const Variant& values) {
    // A statement is prepared and resolved once and then run with new values as often as
    // needed; a query that changes statement is prepared again.
    AnsiString& current = QueryTexts[query];
    if (current != text) {
        current.clear();
        PrepareSQL(query, text);
        ResolveTablePrefix(query->Name());
        current = text;
    }
    ExecParamSQL(query, values);
}

TPlanningSelection TdmTolvek47::Selection() const {
    return {PlanNo, CategoryKind, CategorySel, ItemSel, DateSel, Tb025Sel};
}

AnsiString TdmTolvek47::LastDayOfMonthTo() const {
    return ShiftYmdDate(Variant(ShiftYmdDate(Variant(MonthTo + "01"), "M", 1)), "D", -1);
}
