// TdmTolvek47: the planning summary job, which sums an MRP plan into MRPXA, MRPXB and MRPXG.
#pragma once

#include "batch/BaseBatchSD.h"
#include "planning/FieldRef.h"
#include "planning/GroupReadAhead.h"
#include "planning/PendingWrites.h"
#include "planning/SummaryBuckets.h"
#include "planning/Tolvek47Queries.h"

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class TdmTolvek47 : public TdmBatch {
public:
    explicit TdmTolvek47(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The job's own query components.
    TQuery* qryMRPXAA;
    TQuery* qryInsMRPXG;
    TQuery* qrySumMRPTB;
    TQuery* qryBOMMF;
    TQuery* InsertMRPXA;
    TQuery* InsertMRPXB;
    TQuery* InsertMRPXG;

    // The ten job parameters.
    Variant PlanNo;
    AnsiString CategoryKind;
    Variant CategorySel;
    Variant ItemSel;
    Variant DateSel;
    AnsiString DateFrom;
    AnsiString DateTo;
    Variant MonthSel;
    AnsiString MonthFrom;
    AnsiString MonthTo;
    AnsiString BomQtyKind;
    AnsiString Step1Layout;
    Variant Tb025Sel;
    AnsiString RunMode;

    // Run state: at least one item row, at least one header row written.
    bool MrpxbWritten = false;
    bool MrpxaWritten = false;

    // The rows being assembled: element i goes to column i + 1.
    Variant MrpxaValues;
    Variant MrpxbValues;
    Variant MrpxgValues;

protected:
    void InitSettings() override;
    void BeforeRun() override;
    bool TakeParams() override;
    void BuildMainQuery() override;
    void Run() override;

private:
    // ---- the steps (Tolvek47Steps.cpp) --------------------------------------------------------
    void RunStep1();
    void RunGroupedStep(TSummaryLayout layout);
    void RunStep1ByItem();
    // Ends a step's transaction: commits when a header and an item row were written, else
    // rolls back; true when it committed. commitsBefore is CommitCount at the step's start.
    bool FinishStepTransaction(int commitsBefore);
    void WriteStepEnd(const char* endLine);
    struct TItemContext;
    bool SummariseGroupItems(const TItemContext& group, const TStringList& itemList,
                             bool& committedAlone);
    bool WriteGroupHeader(const TItemContext& group, int commitsBefore, bool& committedAlone);
    // The item as a unit: once its item row has its outcome, onCommit when the unit read
    // everything and the row went in, else onRollback with the failure. Each gives false to
    // drop what follows (a lost transaction).
    void SummariseItemUnit(const TItemContext& item, std::function<bool()> onCommit,
                           std::function<bool(const std::exception&)> onRollback);

    // ---- the rows (Tolvek47Rows.cpp) ----------------------------------------------------------
    struct TItemContext {
        TSummaryLayout Layout;
        AnsiString Plan;
        AnsiString Item;
        AnsiString Group; // TB025 of the group; "**********" in L2
        const TStepQueries* Queries;
        TQuery* Detail;
    };
    // Queues one item's MRPXG date and month rows and its MRPXB row; gives the number of the
    // MRPXB row in the item batch.
    size_t SummariseItem(const TItemContext& item);
    void FillItemColumns(const TItemContext& item);
    AnsiString ItemGroupColumn(const TItemContext& item) const;
    void FillBommfColumns(const TItemContext& item);
    void WriteDateRow(const TItemContext& item);
    TGroupReadAhead::TSums ReadDateSums(const TItemContext& item, const Variant& plan,
                                        const Variant& itemCode, const Variant& date);
    void WriteMonthRows(const TItemContext& item, const AnsiString& plan,
                        const AnsiString& itemCode, const AnsiString& ma029);
    std::vector<TGroupReadAhead::TMonthRow>
    ReadMonthSums(const TItemContext& item, const AnsiString& plan, const AnsiString& itemCode);
    Variant OpeningValue(const TItemContext& item, const AnsiString& plan,
                         const AnsiString& itemCode, const AnsiString& month);
    void InsertMovementRow();
    size_t InsertItemRow();

    void FillHeaderColumns(const AnsiString& plan, const AnsiString& ta004, const AnsiString& tb025,
                           const AnsiString& tb026, const char* stepMark);
    void InsertHeaderRow();

    // ---- reading ahead (Tolvek47ReadAhead.cpp) -------------------------------------------------
    // group: the group's context (Item empty).
    void ReadGroupAhead(const TItemContext& group);
    void ReadGroupSums(const TItemContext& group);
    void ReadGroupOpeningValues(const TItemContext& group);
    void ReadStepBommf(const TStepQueries& queries);
    bool SeekGroupDetail(const TItemContext& item);

    // ---- helpers ------------------------------------------------------------------------------
    // PrepareSQL and ResolveTablePrefix of a statement when the query holds another one, then
    // ExecParamSQL with the values.
    void RunQuery(TQuery* query, const AnsiString& text, const Variant& values);
    TPlanningSelection Selection() const;
    AnsiString LastDayOfMonthTo() const;

    Variant MainQueryParams;
    // The statement each query of the steps holds, as given to PrepareSQL.
    std::map<TQuery*, AnsiString> QueryTexts;
    TBucketKeys BucketKeys;
    TSummaryBuckets Buckets;
    // The fields read in every detail row, date-sum row and month-sum row.
    struct TRowFields {
        TFieldRef TB001{"TB001"}, TB002{"TB002"}, TB005{"TB005"}, TB006{"TB006"};
        TFieldRef TB022{"TB022"}, TB025{"TB025"}, TB026{"TB026"}, MA029{"MA029"};
        TFieldRef YMField{"YMField"}, QTY{"QTY"};
        std::array<TFieldRef, 13> DateSums{
            TFieldRef("SUM1"), TFieldRef("SUM2"),  TFieldRef("SUM3"),  TFieldRef("SUM4"),
            TFieldRef("SUM5"), TFieldRef("SUM6"),  TFieldRef("SUM7"),  TFieldRef("SUM8"),
            TFieldRef("SUM9"), TFieldRef("SUM10"), TFieldRef("SUM11"), TFieldRef("SUM12"),
            TFieldRef("SUM13")};
        std::array<TFieldRef, 13> MonthSums{
            TFieldRef("QTY5"),  TFieldRef("QTY6"),  TFieldRef("QTY7"),  TFieldRef("QTY8"),
            TFieldRef("QTY9"),  TFieldRef("QTY10"), TFieldRef("QTY11"), TFieldRef("QTY12"),
            TFieldRef("QTY13"), TFieldRef("QTY14"), TFieldRef("QTY15"), TFieldRef("QTY16"),
            TFieldRef("QTY17")};
    } RowFields;
    // The keys of the movement rows the current item has queued, each with whether one of its
    // rows went in (known once the pending writes are sent).
    std::unordered_map<AnsiString, std::shared_ptr<bool>> ItemMovementKeys;
    std::unique_ptr<TPendingWrites> Pending;
    TGroupReadAhead ReadAhead;
    // The group's detail rows are open on the item's detail query, at the next item's rows.
    bool GroupDetailOpen = false;
    // VANTREL_PLAN_BATCHING=off: no reading ahead, one row per statement.
    bool OneAtATime = false;
    // Remembered while a step runs, for the header rows.
    AnsiString LastTA004;
    AnsiString LastTB025;
    AnsiString LastTB026;
};
