// TdmProbe: the batch job of the tests' probe library ProbeS.DLL.
#include "tests/batch/ProbeBatchSD.h"

#include "lib/LibSys.h"
#include "platform/rtl/Exceptions.h"

namespace {

AnsiString BoolText(bool value) {
    return value ? "True" : "False";
}

// An index past the end reads as empty text, so a scenario given too few arguments still runs:
// with one argument, Arg(args_, 1) gives "".
AnsiString Arg(const std::vector<AnsiString>& args, size_t index) {
    return index < args.size() ? args[index] : AnsiString();
}

} // namespace

TdmProbe::TdmProbe(TComponent* owner) : TdmBatch(owner) {
    SetName("dmProbe");
    qryInsProbe = CreateQuery("qryInsProbe");
}

// The base settings come first because the identifier, the services and the case code are then set
// over them from the job parameters.
void TdmProbe::InitSettings() {
    TdmBatch::InitSettings();
    scenario_ = VarToStr(GetParamValue(JobParams, 1));
    SetBatchID(VarToStr(GetParamValue(JobParams, 2)));
    int services = 0;
    TryStrToInt(VarToStr(GetParamValue(JobParams, 3)), services);
    Services = static_cast<TBatchServices>(services);
    // Cleared first, so that a second call does not add its arguments to those of the first. The
    // last two elements, the log switch and the trailing text, stay out: for ["", "trans",
    // "Probe", "0", "ok", "raise", "Y", "end"] the high bound is 7, i runs from 4 to 5 and args_
    // becomes "ok", "raise".
    args_.clear();
    if (JobParams.IsArray())
        for (int i = 4; i <= JobParams.HighBound() - 2; ++i)
            args_.push_back(VarToStr(JobParams[i]));
    if (scenario_ == "case")
        CaseCode = Arg(args_, 0);
}

// The insert is prepared for every scenario, since both the record loop and the TransBatch units
// write through it. The three loop scenarios return early; the others fall through to the end,
// which turns the record loop off and makes them single runs.
void TdmProbe::BuildMainQuery() {
    TdmBatch::BuildMainQuery();
    PrepareSQL(qryInsProbe, " Insert into $$PROBEW (W001, W002) values (:W001, :W002)");
    if (scenario_ == "loop") {
        PrepareSQL(qryMain, " Select P001, P002, P003 from $$PROBEA order by P001");
        KeyFields = "P001,P002";
        return;
    }
    if (scenario_ == "norows") {
        PrepareSQL(qryMain, " Select P001 from $$PROBEA where P001='none'");
        return;
    }
    if (scenario_ == "nosql") {
        qryMain->Close();
        qryMain->SQL().Clear();
        return;
    }
    RecordLoopMode = false;
}

// Reads the record qryMain stands on. Only the "loop" statement selects P003, so callers must test
// the scenario before they call this.
AnsiString TdmProbe::RecordAction() const {
    return qryMain->FieldByName("P003")->AsString();
}

bool TdmProbe::BeforeOneBatch() {
    // Tested before "nocount", so a "skip" record returns false whether or not the default is
    // wanted.
    if (scenario_ == "loop" && RecordAction() == "skip")
        return false;
    if (Arg(args_, 0) == "nocount")
        return true;
    return TdmBatch::BeforeOneBatch();
}

void TdmProbe::WriteProbeRow(const AnsiString& key, const AnsiString& note) {
    ExecParamSQL(qryInsProbe, Variant::ArrayOf({Variant(key), Variant(note)}));
}

void TdmProbe::DoOneBatch() {
    if (scenario_ != "loop")
        return;
    AnsiString key = qryMain->FieldByName("P001")->AsString();
    AnsiString action = RecordAction();
    WriteLog("Record " + key);
    // Written before the action is looked at, so a unit that raises or asks for a rollback already
    // holds an insert to undo. An "afterfail" record passes through here like a good one and
    // raises only in AfterOneBatch.
    WriteProbeRow(key, action);
    if (action == "raise")
        throw Exception("Probe record failed");
    if (action == "rollback")
        RollbackRequested = true;
}

void TdmProbe::AfterOneBatch() {
    if (scenario_ == "loop" && RecordAction() == "afterfail")
        throw Exception("Probe after record failed");
}

// Takes its mode from unitMode_, which Run sets before each TransBatch call, as there is no
// parameter to carry it.
void TdmProbe::DoTransBatch() {
    WriteProbeRow(unitMode_, "trans");
    if (unitMode_ == "raise")
        throw Exception("Probe unit failed");
    if (unitMode_ == "rollback")
        RollbackRequested = true;
}

void TdmProbe::RecordState() {
    AddResult("ServerVersion=" + ServerVersion);
    AddResult("UserGroup=" + UserGroup);
    AddResult("DBKind=" + IntToStr(DBKind));
    // Line breaks become "|" so that the whole text stays in one result line; a null SysInfo is
    // recorded as "none".
    AddResult("SysInfo=" +
              (SysInfo ? ReplaceAllText(SysInfo->Text(), "\r\n", "|", false) : AnsiString("none")));
    AddResult("LogPath=" + LogPath);
}

void TdmProbe::Run() {
    TdmBatch::Run();
    if (scenario_ == "trans") {
        for (const AnsiString& mode : args_) {
            unitMode_ = mode;
            AddResult("TransBatch " + mode + ": " + BoolText(TransBatch()));
        }
    } else if (scenario_ == "state") {
        RecordState();
    } else if (scenario_ == "message") {
        AddResult("Message=" + GetMessage("B", Arg(args_, 0), Arg(args_, 1)));
    } else if (scenario_ == "counter") {
        Variant request = Variant::ArrayOf(
            {Variant(Arg(args_, 0)), Variant(" TB006 "), Variant(""), Variant("N")});
        Variant reply = CallCounter("SimpleSQL", request);
        // The reply is read as rows of values, so [0][0] is the first value of the first row; a
        // reply that is no array is recorded as "empty".
        AddResult("Counter=" + (reply.IsArray() ? VarToStr(reply[0][0]) : AnsiString("empty")));
    } else if (scenario_ == "case") {
        AddResult("Auditor=" + BoolText(!Auditor.IsEmpty()) + " CaseCode=" + CaseCode);
    } else if (scenario_ == "raise") {
        throw Exception("Probe run failed");
    } else if (scenario_ == "sqlerror") {
        // The error of the missing table is not caught here, so it leaves Run for the caller to
        // handle.
        qryTemp->SQL().SetText("Select P001 from NOPROBE");
        qryTemp->Open();
    }
}
