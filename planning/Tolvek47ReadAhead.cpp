// TdmTolvek47: reading a group's detail rows, sums and opening values with one statement each.
#include "planning/Tolvek47SD.h"

#include "platform/rtl/Exceptions.h"

namespace {

AnsiString ElementText(const Variant& row, int index) {
    return row[row.LowBound() + index].AsString();
}

} // namespace

// A part that cannot be read ahead is read one statement at a time, which raises its failure
// where the unit of the row or item that needs it handles it: nothing of a failure is lost here.
void TdmTolvek47::ReadGroupAhead(const TItemContext& group) {
    ReadAhead.ClearGroup();
    GroupDetailOpen = false;
    if (OneAtATime || group.Queries->GroupDetail.empty())
        return;
    try {
        ReadGroupSums(group);
        ReadGroupOpeningValues(group);
        // Last, so that it streams while the items are summarised.
        RunQuery(group.Detail, group.Queries->GroupDetail,
                 VarArrayOf({Variant(group.Plan), Variant(group.Group)}));
        GroupDetailOpen = true;
    } catch (const std::exception&) {
        ReadAhead.ClearGroup();
    }
}

void TdmTolvek47::ReadGroupSums(const TItemContext& group) {
    TRowFields& fields = RowFields;
    RunQuery(qryInsMRPXG, group.Queries->GroupDateSums,
             VarArrayOf({Variant(group.Plan), Variant(group.Group)}));
    for (; !qryInsMRPXG->Eof(); qryInsMRPXG->Next()) {
        TGroupReadAhead::TSums sums{};
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] = fields.DateSums[k].Number(qryInsMRPXG);
        ReadAhead.AddDateSums(fields.TB002.Text(qryInsMRPXG), fields.TB005.Text(qryInsMRPXG), sums);
    }
    ReadAhead.SetDateSumsRead();
    RunQuery(qrySumMRPTB, group.Queries->GroupMonthSums,
             VarArrayOf({Variant(group.Plan), Variant(DateFrom), Variant(MonthTo + "31"),
                         Variant("Y"), Variant(group.Group)}));
    for (; !qrySumMRPTB->Eof(); qrySumMRPTB->Next()) {
        TGroupReadAhead::TMonthRow row;
        row.Month = fields.YMField.Text(qrySumMRPTB);
        row.Quantity = fields.QTY.In(qrySumMRPTB)->Value();
        for (size_t k = 0; k < row.Sums.size(); ++k)
            row.Sums[k] = fields.MonthSums[k].Number(qrySumMRPTB);
        ReadAhead.AddMonthRow(fields.TB002.Text(qrySumMRPTB), std::move(row));
    }
    ReadAhead.SetMonthSumsRead();
}

// One request brings the opening values of every item and month of the group. A reply that is
// no array of rows (no service, a failed statement) leaves each month to its own request.
void TdmTolvek47::ReadGroupOpeningValues(const TItemContext& group) {
    AnsiString statement = GroupOpeningValuesStatement(group.Layout, group.Plan, group.Group);
    Variant reply = CallCounter("SimpleSQL", VarArrayOf({Variant(statement), Variant(" TB006 "),
                                                         Variant(""), Variant("N")}));
    if (!reply.IsArray())
        return;
    for (int r = reply.LowBound(); r <= reply.HighBound(); ++r) {
        const Variant& row = reply[r];
        ReadAhead.AddOpeningValue(ElementText(row, 0), ElementText(row, 1),
                                  row[row.LowBound() + 2]);
    }
    ReadAhead.SetOpeningValuesRead();
}

// The BOMMF sums of every item, once per step that uses them.
void TdmTolvek47::ReadStepBommf(const TStepQueries& queries) {
    ReadAhead.ClearStep();
    GroupDetailOpen = false;
    if (OneAtATime || queries.Bommf.empty())
        return;
    try {
        RunQuery(qryBOMMF, kBommfSums, VarArrayOf({}));
        for (; !qryBOMMF->Eof(); qryBOMMF->Next()) {
            // A key that is null matches no MB010 or MB011.
            TField* mf001 = qryBOMMF->FieldByName("MF001");
            TField* mf002 = qryBOMMF->FieldByName("MF002");
            if (mf001->IsNull() || mf002->IsNull())
                continue;
            TGroupReadAhead::TBommf sums{};
            for (size_t k = 0; k < sums.size(); ++k)
                sums[k] = qryBOMMF->FieldByName("SUM" + std::to_string(k + 1))->AsFloat();
            ReadAhead.AddBommf(mf001->AsString(), mf002->AsString(), sums);
        }
        ReadAhead.SetBommfRead();
    } catch (const std::exception&) {
        ReadAhead.ClearStep();
    }
}

// Puts the group's detail cursor on the item's first row; false, when the item's rows are not
// next (then it and the rest of the group read their rows item by item).
bool TdmTolvek47::SeekGroupDetail(const TItemContext& item) {
    if (!GroupDetailOpen)
        return false;
    if (!item.Detail->Eof() && RowFields.TB002.Text(item.Detail) == item.Item)
        return true;
    GroupDetailOpen = false;
    return false;
}
