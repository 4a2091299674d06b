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

// XG005 to XG017 from the 13 sums of the date-sum or month-sum query.
void StoreMovementSums(Variant& movement, const TGroupReadAhead::TSums& sums) {
    for (int k = 0; k < kMovementSums; ++k)
        Column(movement, kFirstMovementSum + k) = Variant(sums[static_cast<size_t>(k)]);
}

TGroupReadAhead::TSums ReadSums(TQuery* query, std::array<TFieldRef, kMovementSums>& fields) {
    TGroupReadAhead::TSums sums{};
    for (size_t k = 0; k < sums.size(); ++k)
        sums[k] = fields[k].Number(query);
    return sums;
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

size_t TdmTolvek47::SummariseItem(const TItemContext& item) {
    const TStepQueries& queries = *item.Queries;
    // The item's rows are the next ones of the group's detail rows, or read on their own.
    const bool grouped = SeekGroupDetail(item);
    if (!grouped) {
        Variant detailValues =
            item.Layout == TSummaryLayout::Step1ByItem
                ? VarArrayOf({Variant(item.Plan), Variant(item.Item)})
                : VarArrayOf({Variant(item.Plan), Variant(item.Item), Variant(item.Group)});
        RunQuery(item.Detail, queries.Detail, detailValues);
    }
    FillItemColumns(item);
    if (item.Layout != TSummaryLayout::Step2)
        FillBommfColumns(item);
    Buckets.Zero();
    ItemMovementKeys.clear();

    AnsiString lastPlan;
    AnsiString lastItem;
    AnsiString lastMa029;
    TRowFields& fields = RowFields;
    for (; !item.Detail->Eof() && (!grouped || fields.TB002.Text(item.Detail) == item.Item);
         item.Detail->Next()) {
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
    return InsertItemRow();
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
    const AnsiString mf001 = FieldText(item.Detail, "MB010");
    const AnsiString mf002 = FieldText(item.Detail, "MB011");
    TGroupReadAhead::TBommf sums{};
    if (ReadAhead.BommfRead()) {
        const TGroupReadAhead::TBommf* found = ReadAhead.Bommf(mf001, mf002);
        if (found == nullptr)
            return;
        sums = *found;
    } else {
        RunQuery(qryBOMMF, item.Queries->Bommf, VarArrayOf({Variant(mf001), Variant(mf002)}));
        if (qryBOMMF->Eof())
            return;
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] = FieldNumber(qryBOMMF, ("SUM" + std::to_string(k + 1)).c_str());
    }
    bool firstPair = BomQtyKind == "1";
    double quantity = firstPair ? sums[0] : sums[3];
    double part = firstPair ? sums[1] : sums[4];
    double base = sums[2];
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
    const TGroupReadAhead::TSums* readAhead =
        ReadAhead.DateSums(itemCode.AsString(), date.AsString());
    const TGroupReadAhead::TSums sums =
        readAhead != nullptr ? *readAhead : ReadDateSums(item, plan, itemCode, date);
    Variant& row = MrpxgValues;
    Column(row, 1) = plan;
    Column(row, 2) = itemCode;
    Column(row, 3) = date;
    Column(row, 4) = Variant(fields.TB006.Number(detail));
    StoreMovementSums(row, sums);
    StoreMovementClosing(row);
    Column(row, 19) = Variant(StepMark(item.Layout));
    Column(row, 20) = Variant(item.Group);
    Column(row, 21) = Variant(fields.MA029.Text(detail));
    InsertMovementRow();
}

// The date-sum query of the current detail row.
TGroupReadAhead::TSums TdmTolvek47::ReadDateSums(const TItemContext& item, const Variant& plan,
                                                 const Variant& itemCode, const Variant& date) {
    Variant values;
    switch (item.Layout) {
    case TSummaryLayout::Step1ByGroup:
        values = VarArrayOf({plan, itemCode, date, Variant(item.Group)});
        break;
    case TSummaryLayout::Step1ByItem:
        values = VarArrayOf({plan, itemCode, date});
        break;
    case TSummaryLayout::Step2:
        values = VarArrayOf({plan, itemCode, date, Variant(RowFields.TB025.Text(item.Detail))});
        break;
    }
    RunQuery(qryInsMRPXG, item.Queries->DateSum, values);
    return ReadSums(qryInsMRPXG, RowFields.DateSums);
}

// The month-sum query of an item.
std::vector<TGroupReadAhead::TMonthRow> TdmTolvek47::ReadMonthSums(const TItemContext& item,
                                                                   const AnsiString& plan,
                                                                   const AnsiString& itemCode) {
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
    std::vector<TGroupReadAhead::TMonthRow> rows;
    for (; !qrySumMRPTB->Eof(); qrySumMRPTB->Next()) {
        TRowFields& fields = RowFields;
        rows.push_back({fields.YMField.Text(qrySumMRPTB), fields.QTY.In(qrySumMRPTB)->Value(),
                        ReadSums(qrySumMRPTB, fields.MonthSums)});
    }
    return rows;
}

// The MRPXG month rows of an item, which also fill its MonthFrom buckets.
void TdmTolvek47::WriteMonthRows(const TItemContext& item, const AnsiString& plan,
                                 const AnsiString& itemCode, const AnsiString& ma029) {
    std::vector<TGroupReadAhead::TMonthRow> read;
    if (!ReadAhead.MonthSumsRead())
        read = ReadMonthSums(item, plan, itemCode);
    const std::vector<TGroupReadAhead::TMonthRow>& rows =
        ReadAhead.MonthSumsRead() ? ReadAhead.MonthRows(itemCode) : read;
    for (const TGroupReadAhead::TMonthRow& month : rows) {
        Buckets.SetMonth(BucketKeys, month.Month, month.Quantity);
        Variant& row = MrpxgValues;
        Column(row, 1) = Variant(plan);
        Column(row, 2) = Variant(itemCode);
        Column(row, 3) = Variant(month.Month);
        Column(row, 4) = OpeningValue(item, plan, itemCode, month.Month);
        StoreMovementSums(row, month.Sums);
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
    if (const Variant* readAhead = ReadAhead.OpeningValue(itemCode, month))
        return *readAhead;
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
// runs. The row waits in the step's pending writes; its line is logged once it has gone in. A
// row whose key waits already goes in only if the row before it fails, on its own.
void TdmTolvek47::InsertMovementRow() {
    if (Pending->Full())
        Pending->Flush();
    AnsiString key = MovementKey(MrpxgValues);
    std::shared_ptr<bool>& written = ItemMovementKeys[key];
    if (written != nullptr && *written)
        return;
    std::optional<AnsiString> line;
    try {
        if (LogWanted())
            line = MrpxgLogLine(MrpxgValues);
    } catch (const std::exception&) {
    }
    auto logWritten = [this](const std::optional<AnsiString>& text) {
        try {
            if (text)
                WriteLog(*text);
        } catch (const std::exception&) {
        }
    };
    if (written == nullptr) {
        written = std::make_shared<bool>(false);
        const size_t row = Pending->Movements().Add(MrpxgValues);
        Pending->Then([this, row, written, line = std::move(line), logWritten] {
            if (Pending->Movements().Outcome(row) == nullptr) {
                *written = true;
                logWritten(line);
            }
            return true;
        });
        return;
    }
    Pending->Then([this, values = MrpxgValues, written, line = std::move(line), logWritten] {
        if (*written)
            return true;
        try {
            ExecParamSQL(InsertMRPXG, values);
        } catch (const std::exception&) {
            return true;
        }
        *written = true;
        logWritten(line);
        return true;
    });
}

// The item row waits in the step's pending writes; its log line comes before it, as before its
// insert.
size_t TdmTolvek47::InsertItemRow() {
    Buckets.StoreInto(MrpxbValues);
    if (Pending->Full())
        Pending->Flush();
    if (LogWanted())
        Pending->Then([this, line = MrpxbLogLine(MrpxbValues)] {
            WriteLog(line);
            return true;
        });
    return Pending->Items().Add(MrpxbValues);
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
