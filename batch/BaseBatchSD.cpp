// TdmBatch: the module's components, its run template and its context checks.
#include "batch/BaseBatchSD.h"

#include "batch/RunWithCleanup.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The name every query of the module finds its database by.
constexpr char kBatchDatabaseName[] = "dbnBatch";

} // namespace

const TClassInfo& TdmBatch::StaticClassInfo() {
    static const TClassInfo info = TPublished<TdmBatch, TDataModule>("TdmBatch")
                                       .Method("dmBatchDestroy", &TdmBatch::dmBatchDestroy);
    return info;
}

TdmBatch::TdmBatch(TComponent* owner) : TDataModule(owner) {
    SetName("dmBatch");
    dbBatch = CreateComponent<TDatabase>(this);
    dbBatch->SetName("dbBatch");
    dbBatch->SetAliasName("Corvane"); // replaced by the configured alias when the session opens
    dbBatch->SetDatabaseName(kBatchDatabaseName);
    dbBatch->SetHandleShared(true);
    dbBatch->SetLoginPrompt(false);
    qryMain = CreateQuery("qryMain");
    qryOther = CreateQuery("qryOther");
    qryTemp = CreateQuery("qryTemp");
    qryMsg = CreateQuery("qryMsg");
    OnDestroy.Bind([this](TObject* sender) { dmBatchDestroy(sender); }, "dmBatchDestroy");
}

TQuery* TdmBatch::CreateQuery(const AnsiString& name) {
    TQuery* query = CreateComponent<TQuery>(this);
    query->SetName(name);
    query->SetDatabaseName(kBatchDatabaseName);
    return query;
}

void TdmBatch::dmBatchDestroy(TObject*) {
    SysInfo.reset();
    WorkDLLDirs.reset();
    VarManager = Variant();
    Counter = Variant();
    Validator = Variant();
    Auditor = Variant();
}

void TdmBatch::SetQueueID(const AnsiString& queueID) {
    QueueID = Trim(queueID);
}

void TdmBatch::SetBatchID(const AnsiString& batchID) {
    BatchID = Trim(batchID);
}

void TdmBatch::ExecuteBatch(const Variant& params) {
    ResetRunState();
    TakeBatchParams(params);
    AuditCompany.clear();
    AuditUser.clear();
    AuditGroup.clear();
    AuditDate.clear();
    SysDBPrefix.clear();
    // The company database name comes from the host and is pasted into SQL text: a name that
    // could change what a statement does makes the run record an error before its first
    // statement and fail its context check, so that the job prepares and writes nothing.
    if (HasUnsafeDataBaseName()) {
        UserGroup.clear();
        AddResult(AnsiString(kInvalidDataBaseName));
        WriteLog(AnsiString(kInvalidDataBaseName));
    } else {
        UserGroup = GetUserGroup();
    }
    RollbackRequested = false;
    AdvanceRecord = true;
    CaseCode.clear();
    CaseAuditorProgID.clear();
    ServerVersion.clear();
    RunPreparationStage();
    RunWithCleanup([this] { RunStage(); }, [this] { CloseRun(); });
}

void TdmBatch::ResetRunState() {
    MsgLanguage = "CHT";
    AddAuditFields = true;
    CountCommits = false;
    CommitCount = 0;
    RollbackCount = 0;
    AddResult("");
    RecordLoopMode = true;
    KeyFields.clear();
    TodayText = FormatDateTime("yyyymmdd", Date());
    LogPath.clear();
    LogPage.reset();
    logStarted_ = false;
    firstDatabaseError_.clear();
    committedUnits_ = 0;
    heldLogLines_ = std::make_unique<TStringList>();
}

void TdmBatch::TakeBatchParams(const Variant& params) {
    SetQueueID(params[0].AsString());
    SetCompanyID(params[1].AsString());
    UserID = params[2].AsString();
    JobParams = params[3];
    DataBaseName = params[4].AsString();
    LogSuffix = params[5].AsString();
}

void TdmBatch::RunPreparationStage() {
    InitSettings();
    CreateServices();
    if (!CheckContext() || !TakeParams())
        return;
    CreateCaseAuditor();
    StartLog();
    BuildMainQuery();
    ResolveTablePrefix("All");
}

void TdmBatch::CloseRun() {
    DestroyProgressWindow();
    AddResult("Commits: " + IntToStr(CommitCount) +
              " Records, RollBacks: " + IntToStr(RollbackCount) + " Records");
    WriteLog(AnsiString(kLogRuleWidth, '='));
    WriteLog(ResultMessage);
    if (!SaveLog())
        AddResult("Write To LogFile Error!! ");
}

void TdmBatch::InitSettings() {
    try {
        int last = JobParams.HighBound();
        JobParams[last].AsString(); // the trailing element must read as text; its value is unused
        LogEnabled = Trim(JobParams[last - 1].AsString()) != "N";
    } catch (const EVariantError&) {
        // No array, fewer than two elements, or an element without a text: no log.
        LogEnabled = false;
    }
    Services = 0;
}

bool TdmBatch::CheckContext() {
    struct TContextValue {
        const AnsiString& Value;
        const char* ResultText;
        const char* LogLine;
    };
    const TContextValue values[] = {
        {UserID, "No UserID !! ", "No UserID !!"},
        {DataBaseName, "No DataBaseName !!", "No DataBaseName !!"},
        {CompanyID, "No CompanyID !!", "No CompanyID !!"},
        {BatchID, "No BatchID !!", "No BatchID !!"},
        {QueueID, "No QueueID !!", "No QueueID !!"},
    };
    for (const TContextValue& value : values) {
        if (!value.Value.empty())
            continue;
        AddResult(value.ResultText);
        WriteLog(value.LogLine);
    }
    if (DBKind == 0)
        DetectServerVersion();
    return ResultMessage.empty();
}
