// TdmTolvek47: the two summary steps, each one transaction over groups and items of the plan.
#include "planning/Tolvek47SD.h"

#include "lib/LibSys.h"
#include "lib/StatusForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

namespace {

// Fields of a work-list entry are joined by the character with code 3.
const char kKeyDelimiter[] = "\x03";
const char kNoGroup[] = "**********";

const char kStep1End[] = "---------------------STEP 1 END --------------------- ";
const char kStep2End[] = "---------------------STEP 2 END --------------------- ";

AnsiString KeyField(const AnsiString& key, int n) {
    return GetDelimitedField(key, kKeyDelimiter, n);
}

AnsiString FieldText(TQuery* query, const char* name) {
    return query->FieldByName(name)->AsString();
}

// One entry per row of the query, made of the named fields.
void FillList(TStringList& list, TQuery* query, std::initializer_list<const char*> fields) {
    list.Clear();
    for (; !query->Eof(); query->Next()) {
        AnsiString key;
        bool first = true;
        for (const char* field : fields) {
            key += first ? "" : kKeyDelimiter;
            key += FieldText(query, field);
            first = false;
        }
        list.Add(key);
    }
}

} // namespace

void TdmTolvek47::RunStep1() {
    if (Step1Layout == "1")
        RunGroupedStep(TSummaryLayout::Step1ByGroup);
    else if (Step1Layout == "2")
        RunStep1ByItem();
    else
        WriteStepEnd(kStep1End);
}

// Layout L1 of step 1 and step 2: groups of plan and TB025, each split into its items.
void TdmTolvek47::RunGroupedStep(TSummaryLayout layout) {
    const bool step2 = layout == TSummaryLayout::Step2;
    const TStepQueries queries = StepQueries(Selection(), layout);
    const int commitsBefore = CommitCount;
    QueryTexts.clear();
    Pending->Reset();
    dbBatch->StartTransaction();
    ReadStepBommf(queries);
    // A group's detail rows are read once, from start to end.
    TQuery* detail = step2 ? qryOther : qryMRPXAA;
    detail->SetUniDirectional(true);
    TStringList groupList;
    TStringList itemList;
    RunQuery(qryTemp, queries.Group, VarArrayOf({PlanNo}));
    FillList(groupList, qryTemp, {"TB001", "TB025"});
    ProgressWindow->ShowProgress("B", (step2 ? "STEP2 " : "STEP1 ") + QueueID, groupList.Count(),
                                 0);
    ProgressWindow->StepProgress();

    bool committedAlone = false;
    bool lost = false;
    for (int g = 0; g < groupList.Count() && !lost; ++g) {
        const AnsiString plan = KeyField(groupList[g], 1);
        const AnsiString group = KeyField(groupList[g], 2);
        RunQuery(qryTemp, queries.Item, VarArrayOf({PlanNo, Variant(group)}));
        FillList(itemList, qryTemp, {"TB001", "TB025", "TB002"});
        const TItemContext groupContext{layout, plan,     "",
                                        group,  &queries, step2 ? qryOther : qryMRPXAA};
        ReadGroupAhead(groupContext);
        lost = SummariseGroupItems(groupContext, itemList, committedAlone);
        // The header needs the outcomes of the group's items.
        lost = !Pending->Flush() || lost;
        if (MrpxbWritten && !lost)
            lost = WriteGroupHeader(groupContext, commitsBefore, committedAlone);
    }
    Pending->Flush();
    detail->SetUniDirectional(false);
    FinishUnitErrors(!FinishStepTransaction(commitsBefore) && !committedAlone);
    WriteStepEnd(step2 ? kStep2End : kStep1End);
}

// The header row of a group of RunGroupedStep. A failed header undoes everything the step wrote
// so far; later groups run without a transaction, unless the engine lost it: then true.
bool TdmTolvek47::WriteGroupHeader(const TItemContext& group, int commitsBefore,
                                   bool& committedAlone) {
    try {
        if (group.Layout == TSummaryLayout::Step2) {
            bool noGroup = LastTB025.empty();
            FillHeaderColumns(VarToStr(PlanNo), LastTA004, noGroup ? kNoGroup : LastTB025,
                              noGroup ? "" : LastTB026, "2");
        } else {
            RunQuery(qryMRPXAA, group.Queries->Header,
                     VarArrayOf({Variant(group.Plan), Variant(group.Group)}));
            FillHeaderColumns(group.Plan, FieldText(qryMRPXAA, "TA004"),
                              FieldText(qryMRPXAA, "TB025"), FieldText(qryMRPXAA, "TB026"), "1");
        }
        InsertHeaderRow();
        WriteLog("Commit !!");
        ++CommitCount;
        ProgressWindow->StepProgress();
        MrpxaWritten = true;
        committedAlone = committedAlone || !dbBatch->InTransaction();
        return false;
    } catch (const std::exception& error) {
        const bool lost = dbBatch->TransactionLost();
        if (dbBatch->InTransaction())
            dbBatch->Rollback();
        if (lost)
            CommitCount = commitsBefore;
        ++RollbackCount;
        LogRollback(error);
        return lost;
    }
}

// Layout L2 of step 1: groups of plan and item, one header row for the whole step.
void TdmTolvek47::RunStep1ByItem() {
    const TStepQueries queries = StepQueries(Selection(), TSummaryLayout::Step1ByItem);
    const int commitsBefore = CommitCount;
    QueryTexts.clear();
    Pending->Reset();
    dbBatch->StartTransaction();
    ReadStepBommf(queries);
    TStringList groupList;
    RunQuery(qryTemp, queries.Group, VarArrayOf({PlanNo}));
    FillList(groupList, qryTemp, {"TB001", "TB002"});
    ProgressWindow->ShowProgress("B", "STEP1 " + QueueID, groupList.Count(), 0);
    ProgressWindow->StepProgress();

    AnsiString lastPlan;
    for (int g = 0; g < groupList.Count() && !dbBatch->TransactionLost() && !Pending->Stopped();
         ++g) {
        lastPlan = KeyField(groupList[g], 1);
        TItemContext item{TSummaryLayout::Step1ByItem,
                          lastPlan,
                          KeyField(groupList[g], 2),
                          kNoGroup,
                          &queries,
                          qryTemp};
        SummariseItemUnit(
            item,
            [this] {
                ++CommitCount;
                ProgressWindow->StepProgress();
                WriteLog("Commit !!");
                MrpxbWritten = true;
                return true;
            },
            [this](const std::exception& error) {
                ++RollbackCount;
                LogRollback(error);
                AddResult(" step 1 error ");
                return !dbBatch->TransactionLost();
            });
    }
    Pending->Flush();
    if (MrpxbWritten && !dbBatch->TransactionLost()) {
        try {
            FillHeaderColumns(lastPlan, LastTA004, kNoGroup, "", "1");
            InsertHeaderRow();
            WriteLog("Commit !!");
            ++CommitCount;
            MrpxaWritten = true;
        } catch (const std::exception& error) {
            if (dbBatch->InTransaction())
                dbBatch->Rollback();
            ++RollbackCount;
            MrpxaWritten = false;
            LogRollback(error);
        }
    }
    FinishUnitErrors(!FinishStepTransaction(commitsBefore));
    WriteStepEnd(kStep1End);
}

bool TdmTolvek47::FinishStepTransaction(int commitsBefore) {
    if (dbBatch->TransactionLost() || (MrpxaWritten && MrpxbWritten && dbBatch->InTransaction())) {
        try {
            dbBatch->Commit();
            return true;
        } catch (const EDatabaseError& error) {
            // The commit of a lost transaction raises its reason; a failing commit rolls back.
            // Either way nothing of the step remains, and the commits it counted never happened.
            CommitCount = commitsBefore;
            ++RollbackCount;
            MrpxaWritten = false;
            LogRollback(error);
            return false;
        }
    }
    if (dbBatch->InTransaction()) {
        dbBatch->Rollback();
        MrpxaWritten = false;
    }
    return false;
}

// The items of a group of L1 or step 2, each a unit; true when the transaction was lost.
bool TdmTolvek47::SummariseGroupItems(const TItemContext& group, const TStringList& itemList,
                                      bool& committedAlone) {
    const bool step2 = group.Layout == TSummaryLayout::Step2;
    bool lost = false;
    for (int i = 0; i < itemList.Count() && !lost; ++i) {
        TItemContext item = group;
        item.Item = KeyField(itemList[i], 3);
        SummariseItemUnit(
            item,
            [this, step2, &committedAlone] {
                if (step2)
                    ProgressWindow->StepProgress();
                WriteLog("Commit !!");
                MrpxbWritten = true;
                committedAlone = committedAlone || !dbBatch->InTransaction();
                return true;
            },
            [this](const std::exception& error) {
                // A failed item is logged and the step goes on; its rows so far stay. A lost
                // transaction ends the step: nothing after it may run on its own.
                LogRollback(error);
                return !dbBatch->TransactionLost();
            });
        lost = Pending->Stopped() || dbBatch->TransactionLost();
    }
    return lost;
}

void TdmTolvek47::SummariseItemUnit(const TItemContext& item, std::function<bool()> onCommit,
                                    std::function<bool(const std::exception&)> onRollback) {
    std::exception_ptr failure;
    size_t row = 0;
    try {
        row = SummariseItem(item);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    Pending->Then(
        [this, failure, row, onCommit = std::move(onCommit), onRollback = std::move(onRollback)] {
            const std::exception_ptr outcome =
                failure != nullptr ? failure : Pending->Items().Outcome(row);
            if (outcome == nullptr)
                return onCommit();
            try {
                std::rethrow_exception(outcome);
            } catch (const std::exception& error) {
                return onRollback(error);
            }
        });
}

void TdmTolvek47::WriteStepEnd(const char* endLine) {
    WriteLog(endLine);
    WriteLog(" ");
}
