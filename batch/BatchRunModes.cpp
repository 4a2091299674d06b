// TdmBatch: the run stage, its two run modes and the transaction units of a job's work.
#include "batch/BaseBatchSD.h"

#include "batch/RunWithCleanup.h"
#include "lib/FixedText.h"
#include "lib/StatusForm.h"
#include "platform/rtl/Exceptions.h"

#include <exception>

namespace {

// Rolls the open transaction back; a failing rollback changes nothing for the caller.
void RollbackQuietly(TDatabase& database) {
    try {
        database.Rollback();
    } catch (const std::exception&) {
        // An error of the rollback itself is ignored: the unit has failed already.
    }
}

} // namespace

void TdmBatch::RunStage() {
    ProgressWindow = CreateComponent<TfrmStatus>(this);
    if (RecordLoopMode)
        RunRecordLoop(KeyFields, ProgressWindow);
    else
        RunSingle();
    FinishUnitErrors(committedUnits_ == 0);
}

void TdmBatch::LogRollback(const std::exception& error) {
    WriteLog("RollBack !!");
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const AnsiString text = Trim(exception != nullptr ? exception->Message : error.what());
    if (!text.empty())
        WriteLog(text);
    if (firstDatabaseError_.empty() && dynamic_cast<const EDatabaseError*>(&error) != nullptr)
        firstDatabaseError_ = text;
}

void TdmBatch::FinishUnitErrors(bool committedNothing) {
    if (committedNothing && !firstDatabaseError_.empty())
        AddResult(firstDatabaseError_);
    firstDatabaseError_.clear();
    committedUnits_ = 0;
}

void TdmBatch::DestroyProgressWindow() {
    TfrmStatus* window = ProgressWindow;
    ProgressWindow = nullptr;
    if (window != nullptr)
        TComponentDeleter()(window);
}

void TdmBatch::ReportNoRecords(const AnsiString& code, std::string_view defaultText) {
    AnsiString message = GetMessage("B", code, FixedText(defaultText));
    // A failed look-up gives no text and has recorded its error, which recording the empty
    // text would clear again.
    if (message.empty())
        return;
    AddResult(message);
    WriteLog(message);
}

void TdmBatch::RunRecordLoop(const AnsiString& keyFields, TfrmStatus* progressWindow) {
    if (qryMain->SQL().Count() == 0) {
        ReportNoRecords("100016", "未指定SQL命令");
        return;
    }
    RunWithCleanup(
        [&] {
            qryMain->Open();
            qryMain->FetchAll();
            qryMain->First();
            BeforeRun();
            if (qryMain->Eof()) {
                ReportNoRecords("100017", "无符合的信息!!");
                return;
            }
            progressWindow->ShowProgress("B", QueueID, qryMain->RecordCount(), 0);
            while (!qryMain->Eof()) {
                progressWindow->StepProgress();
                if (IsKeyEmpty(qryMain, keyFields)) {
                    qryMain->Next();
                    continue;
                }
                RunOneRecord();
                if (AdvanceRecord)
                    qryMain->Next();
            }
            AfterRun();
        },
        [this] {
            qryMain->Close();
            dbBatch->Close();
        });
}

void TdmBatch::RunOneRecord() {
    try {
        if (!BeforeOneBatch())
            return;
        OneBatch();
        AfterOneBatch();
    } catch (const std::exception&) {
        // The record loop absorbs a record's errors outside its transaction unit and goes on
        // with the next record; the log says so, the result does not.
        WriteLog("BeforeOneBatch or AfterOneBatch Error!!");
    }
}

void TdmBatch::RunSingle() {
    RunWithCleanup(
        [this] {
            BeforeRun();
            Run();
            AfterRun();
        },
        [this] { dbBatch->Close(); });
}

bool TdmBatch::IsKeyEmpty(TQuery* query, const AnsiString& keyFields) const {
    if (keyFields.empty())
        return false;
    // Every name is looked up, so that one that is no field raises whatever the others hold.
    bool empty = false;
    std::string_view names = keyFields;
    for (;;) {
        size_t comma = names.find(',');
        const TField* field = query->FieldByName(names.substr(0, comma));
        empty = empty || field->IsNull() || TrimView(field->AsString()).empty();
        if (comma == std::string_view::npos)
            return empty;
        names.remove_prefix(comma + 1);
    }
}

bool TdmBatch::BeforeOneBatch() {
    CountCommits = true;
    AdvanceRecord = true;
    return true;
}

void TdmBatch::OneBatch() {
    RunTransactionUnit(&TdmBatch::DoOneBatch, false);
}

bool TdmBatch::TransBatch() {
    return RunTransactionUnit(&TdmBatch::DoTransBatch, true);
}

bool TdmBatch::RunTransactionUnit(void (TdmBatch::*work)(), bool alwaysCount) {
    dbBatch->StartTransaction();
    try {
        (this->*work)();
        if (RollbackRequested) {
            RollbackQuietly(*dbBatch);
            RollbackRequested = false;
            return true;
        }
        dbBatch->Commit();
        ++committedUnits_;
        if (alwaysCount || CountCommits) {
            ++CommitCount;
            WriteLog("Commit !!");
        }
        return true;
    } catch (const std::exception& error) {
        // The unit's error ends here: its work is undone and counted as a rollback.
        RollbackQuietly(*dbBatch);
        ++RollbackCount;
        LogRollback(error);
        return false;
    }
}
