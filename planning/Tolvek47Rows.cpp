// TdmTolvek47: the rows of one item (MRPXG date and month rows, MRPXB) and the MRPXA headers.
#include "planning/Tolvek47SD.h"

#include "planning/SummaryLogLines.h"

#include <array>
#include <optional>

namespace {

const char kNoGroup[] = "**********";

// Positions in the value arrays: element i goes to column i + 1.
constexpr int kFirstZeroItemColumn = 68; // XB068 to XB129 are always 0
constexpr int kLastZeroItemColumn = 129;
constexpr int kFirstZeroHeaderColumn = 11; // XA011 to XA154 are always 0
constexpr int kLastZeroHeaderColumn = 154;
constexpr int kFirstMovementSum = 5; // XG005 to XG017
constexpr int kMovementSums = 13;

Variant& Column(Variant& values, int column) {
    return values[column - 1];
}

AnsiString FieldText(TQuery* query, const char* name) {
    return query->FieldByName(name)->AsString();
}

double FieldNumber(TQuery* query, const char* name) {
    return query->FieldByName(name)->AsFloat();
}

// XG018: the opening value plus the first seven sums, less the last six.
void StoreMovementClosing(Variant& movement) {
    double closing = Column(movement, 4).AsDouble();
    for (int c = 5; c <= 11; ++c)
        closing += Column(movement, c).AsDouble();
    for (int c = 12; c <= 17; ++c)
        closing -= Column(movement, c).AsDouble();
    Column(movement, 18) = Variant(closing);
}

// XG005 to XG017 from the 13 sum fields of the date-sum or month-sum query.
void StoreMovementSums(Variant& movement, TQuery* query,
                       std::array<TFieldRef, kMovementSums>& fields) {
    for (int k = 0; k < kMovementSums; ++k)
        Column(movement, kFirstMovementSum + k) = Variant(fields[k].Number(query));
}

// XG001, XG002, XG003, XG019 and XG020: the table's key, byte for byte.
AnsiString MovementKey(Variant& movement) {
    AnsiString key;
    for (int c : {1, 2, 3, 19, 20})
        key += Column(movement, c).AsString() + '\x01';
    return key;
}

const char* StepMark(TSummaryLayout layout) {
    return layout == TSummaryLayout::Step2 ? "2" : "1";
}

} // namespace

void TdmTolvek47::SummariseItem(const TItemContext& item) {
    const TStepQueries& queries = *item.Queries;
    Variant detailValues =
        item.Layout == TSummaryLayout::Step1ByItem
            ? VarArrayOf({Variant(item.Plan), Variant(item.Item)})
            : VarArrayOf({Variant(item.Plan), Variant(item.Item), Variant(item.Group)});
    RunQuery(item.Detail, queries.Detail, detailValues);
    FillItemColumns(item);
    if (item.Layout != TSummaryLayout::Step2)
        FillBommfColumns(item);
    Buckets.Zero();
    MovementKeys.clear();

    AnsiString lastPlan;
    AnsiString lastItem;
    AnsiString lastMa029;
    for (; !item.Detail->Eof(); item.Detail->Next()) {
        TRowFields& fields = RowFields;
        Buckets.AddDetail(BucketKeys, fields.TB005.Text(item.Detail),
                          fields.TB022.Number(item.Detail));
        WriteDateRow(item);
        lastPlan = fields.TB001.Text(item.Detail);
        lastItem = fields.TB002.Text(item.Detail);
        lastMa029 = fields.MA029.Text(item.Detail);
        LastTB025 = fields.TB025.Text(item.Detail);
        LastTB026 = fields.TB026.Text(item.Detail);
    }
    if (item.Layout == TSummaryLayout::Step1ByGroup)
        WriteMonthRows(item, lastPlan, lastItem, lastMa029);
    else
        WriteMonthRows(item, item.Plan, item.Item, lastMa029);
    InsertItemRow();
}

// The MRPXB columns taken from the item's first detail row.
void TdmTolvek47::FillItemColumns(const TItemContext& item) {
    TQuery* detail = item.Detail;
    Variant& row = MrpxbValues;
    const bool step2 = item.Layout == TSummaryLayout::Step2;
    AnsiString tb025 = FieldText(detail, "TB025");
    Column(row, 1) = Variant(item.Plan);
    Column(row, 2) = Variant(StepMark(item.Layout));
    Column(row, 3) = Variant(step2 ? (tb025.empty() ? AnsiString(kNoGroup) : tb025) : item.Group);
    Column(row, 4) = Variant(FieldText(detail, "MA029"));
    Column(row, 5) = Variant(item.Item);
    for (int c = kFirstZeroItemColumn; c <= kLastZeroItemColumn; ++c)
        Column(row, c) = Variant(0);
    Column(row, 130) = Variant(FieldText(detail, "MC005"));
    Column(row, 131) = Variant(0);
    Column(row, 132) = Variant(0);
    Column(row, 133) = Variant("N");
    Column(row, 134) = Variant("");
    Column(row, 135) = Variant(FieldText(detail, "MB004"));
    Column(row, 136) =
        Variant(FieldText(detail, item.Layout == TSummaryLayout::Step1ByItem ? "MB017" : "TB021"));
    Column(row, 137) = Variant(ItemGroupColumn(item));
    Column(row, 138) = Variant(FieldText(detail, "MJ003"));
    LastTA004 = FieldText(detail, "TA004");
}

// XB137: empty in step 2; in step 1 the group's TB025, or MB068 where the group has none.
AnsiString TdmTolvek47::ItemGroupColumn(const TItemContext& item) const {
    if (item.Layout == TSummaryLayout::Step2)
        return {};
    if (item.Layout == TSummaryLayout::Step1ByItem || item.Group == kNoGroup)
        return FieldText(item.Detail, "MB068");
    return item.Group;
}

// XB131 to XB133 from the item's bill-of-material sums.
void TdmTolvek47::FillBommfColumns(const TItemContext& item) {
    Variant values = VarArrayOf(
        {Variant(FieldText(item.Detail, "MB010")), Variant(FieldText(item.Detail, "MB011"))});
    RunQuery(qryBOMMF, item.Queries->Bommf, values);
    if (qryBOMMF->Eof())
        return;
    bool firstPair = BomQtyKind == "1";
    double quantity = FieldNumber(qryBOMMF, firstPair ? "SUM1" : "SUM4");
    double part = FieldNumber(qryBOMMF, firstPair ? "SUM2" : "SUM5");
    double base = FieldNumber(qryBOMMF, "SUM3");
    Column(MrpxbValues, 131) = Variant(quantity);
    Column(MrpxbValues, 132) = base == 0 ? Variant(0) : Variant(part / base);
    Column(MrpxbValues, 133) = Variant("Y");
}

// The MRPXG date row of the current detail row.
void TdmTolvek47::WriteDateRow(const TItemContext& item) {
    TQuery* detail = item.Detail;
    TRowFields& fields = RowFields;
    Variant plan(fields.TB001.Text(detail));
    Variant itemCode(fields.TB002.Text(detail));
    Variant date(fields.TB005.Text(detail));
    Variant values;
    switch (item.Layout) {
    case TSummaryLayout::Step1ByGroup:
        values = VarArrayOf({plan, itemCode, date, Variant(item.Group)});
        break;
    case TSummaryLayout::Step1ByItem:
        values = VarArrayOf({plan, itemCode, date});
        break;
    case TSummaryLayout::Step2:
        values = VarArrayOf({plan, itemCode, date, Variant(fields.TB025.Text(detail))});
        break;
    }
    RunQuery(qryInsMRPXG, item.Queries->DateSum, values);
    Variant& row = MrpxgValues;
    Column(row, 1) = plan;
    Column(row, 2) = itemCode;
    Column(row, 3) = date;
    Column(row, 4) = Variant(fields.TB006.Number(detail));
    StoreMovementSums(row, qryInsMRPXG, fields.DateSums);
    StoreMovementClosing(row);
    Column(row, 19) = Variant(StepMark(item.Layout));
    Column(row, 20) = Variant(item.Group);
    Column(row, 21) = Variant(fields.MA029.Text(detail));
    InsertMovementRow();
}

// The MRPXG month rows of an item, which also fill its MonthFrom buckets.
void TdmTolvek47::WriteMonthRows(const TItemContext& item, const AnsiString& plan,
                                 const AnsiString& itemCode, const AnsiString& ma029) {
    Variant dateFrom(DateFrom);
    Variant dateTo(MonthTo + "31");
    Variant values;
    switch (item.Layout) {
    case TSummaryLayout::Step1ByGroup:
        values = VarArrayOf({Variant(plan), Variant(itemCode), dateFrom, dateTo, Variant("Y"),
                             Variant(item.Group)});
        break;
    case TSummaryLayout::Step1ByItem:
        values = VarArrayOf({Variant(plan), Variant(itemCode), dateFrom, dateTo, Variant("Y")});
        break;
    case TSummaryLayout::Step2:
        values = VarArrayOf({Variant(plan), Variant(itemCode), Variant(item.Group), dateFrom,
                             dateTo, Variant("Y")});
        break;
    }
    RunQuery(qrySumMRPTB, item.Queries->MonthSum, values);
    for (; !qrySumMRPTB->Eof(); qrySumMRPTB->Next()) {
        TRowFields& fields = RowFields;
        AnsiString month = fields.YMField.Text(qrySumMRPTB);
        Buckets.SetMonth(BucketKeys, month, fields.QTY.In(qrySumMRPTB)->Value());
        Variant& row = MrpxgValues;
        Column(row, 1) = Variant(plan);
        Column(row, 2) = Variant(itemCode);
        Column(row, 3) = Variant(month);
        Column(row, 4) = OpeningValue(item, plan, itemCode, month);
        StoreMovementSums(row, qrySumMRPTB, fields.MonthSums);
        StoreMovementClosing(row);
        Column(row, 19) = Variant(StepMark(item.Layout));
        Column(row, 20) = Variant(item.Group);
        Column(row, 21) = Variant(ma029);
        InsertMovementRow();
    }
}

// XG004 of a month row: the first TB006 of the month, from the counter service; 0 when the
// service is not there or has no answer.
Variant TdmTolvek47::OpeningValue(const TItemContext& item, const AnsiString& plan,
                                  const AnsiString& itemCode, const AnsiString& month) {
    AnsiString statement =
        OpeningValueStatement(Selection(), item.Layout, plan, itemCode, month, item.Group);
    Variant reply = CallCounter("SimpleSQL", VarArrayOf({Variant(statement), Variant(" TB006 "),
                                                         Variant(""), Variant("N")}));
    if (!reply.IsArray())
        return Variant(0);
    return reply[0][0];
}

// A movement row whose insert or log line fails is skipped without a trace: a repeated date row
// is rejected by the table's key. A row whose key the item has written already is skipped
// without asking the engine, which would reject it: the item's rows are never undone while it
// runs. The insert may be queued: its row is logged and its key kept once it has succeeded, and
// a key whose insert is still queued waits for its outcome.
void TdmTolvek47::InsertMovementRow() {
    AnsiString key = MovementKey(MrpxgValues);
    if (QueuedMovementKeys.count(key) > 0)
        dbBatch->ReadQueuedResults();
    if (MovementKeys.count(key) > 0)
        return;
    std::optional<AnsiString> line;
    try {
        if (LogWanted())
            line = MrpxgLogLine(MrpxgValues);
    } catch (const std::exception&) {
    }
    QueuedMovementKeys.insert(key);
    // A function already, so that the call below hands it on without copying the line.
    const TQueuedOutcome inserted = [this, key,
                                     line = std::move(line)](std::exception_ptr failure) {
        QueuedMovementKeys.erase(key);
        if (failure != nullptr)
            return;
        MovementKeys.insert(key);
        try {
            if (line)
                WriteLog(*line);
        } catch (const std::exception&) {
        }
    };
    try {
        if (!ExecParamSQLQueued(InsertMRPXG, MrpxgValues, inserted))
            inserted(nullptr);
    } catch (const std::exception&) {
        QueuedMovementKeys.erase(key);
    }
}

void TdmTolvek47::InsertItemRow() {
    Buckets.StoreInto(MrpxbValues);
    if (LogWanted())
        WriteLog(MrpxbLogLine(MrpxbValues));
    ExecParamSQL(InsertMRPXB, MrpxbValues);
}

void TdmTolvek47::FillHeaderColumns(const AnsiString& plan, const AnsiString& ta004,
                                    const AnsiString& tb025, const AnsiString& tb026,
                                    const char* stepMark) {
    Variant& row = MrpxaValues;
    Column(row, 1) = Variant(plan);
    Column(row, 2) = Variant(DateFrom);
    Column(row, 3) = Variant(DateTo);
    Column(row, 4) = Variant(ta004);
    Column(row, 5) = Variant(tb025);
    Column(row, 6) = Variant(tb026);
    Column(row, 7) = Variant("Y");
    Column(row, 8) = Variant(BomQtyKind);
    Column(row, 9) = Variant(LastDayOfMonthTo());
    Column(row, 10) = Variant(stepMark);
    for (int c = kFirstZeroHeaderColumn; c <= kLastZeroHeaderColumn; ++c)
        Column(row, c) = Variant(0);
    Column(row, 155) = Variant(MonthFrom);
    Column(row, 156) = Variant(MonthTo);
}

void TdmTolvek47::InsertHeaderRow() {
    if (LogWanted())
        WriteLog(MrpxaLogLine(MrpxaValues));
    ExecParamSQL(InsertMRPXA, MrpxaValues);
}
