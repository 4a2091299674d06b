// TdmBatch: the batch data module every job descends from, and TBTSvr, a loaded add-on library.
#pragma once

#include "contract/DLLBaseSvrCtrller.h"
#include "platform/classes/DataModule.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/ReplacingFile.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class TfrmStatus;

// The back-end services a job asks for in InitSettings; Services holds a set of them as one byte.
enum TBatchService : uint8_t {
    bsVarManager = 1, // "VarManagerS.Class1"
    bsCounter = 2,    // "CounterS.Class1"
    bsValidator = 4,  // "ValidatorS.Class1"
    bsAuditor = 8,    // "TransManager.TxnManager"
};
using TBatchServices = uint8_t;

// Width of the "=" rule under the log's heading and before its closing lines.
inline constexpr int kLogRuleWidth = 69;

// Recorded when the host's company database name could change what a statement does.
inline constexpr std::string_view kInvalidDataBaseName = "Invalid DataBaseName !!";

// True for a name that may stand undelimited in SQL text as a database qualifier: a letter, "_",
// "@" or "#", followed by letters, digits, "_", "@", "#" and "$" (ASCII only).
bool IsPlainDatabaseName(std::string_view name);

// The version code of a server's version text: " 6.50" gives "6.5", else " 7.00" gives "7.0",
// anything else "8.0".
AnsiString ServerVersionCode(std::string_view versionText);

// One loaded add-on batch library and the controller its GetSvrController gave. Destroying it
// destroys the controller, then unloads the library.
class TBTSvr {
public:
    TBTSvr(std::unique_ptr<TDynamicLibrary> libraryHandle,
           std::unique_ptr<TDLLBaseSvrController> controller);
    TBTSvr(const TBTSvr&) = delete;
    TBTSvr& operator=(const TBTSvr&) = delete;
    ~TBTSvr();

    std::unique_ptr<TDynamicLibrary> LibraryHandle;
    std::unique_ptr<TDLLBaseSvrController> Controller;
};

// ExecuteBatch runs one job: it takes the batch parameter array apart, opens the session, runs
// the preparation stage, runs the job in the record loop or the single run, and always ends
// with the summary in the result and the log. A job overrides the virtual operations (calling
// the inherited default first) and sets the fields they name.
class TdmBatch : public TDataModule {
public:
    explicit TdmBatch(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The components of the module, owned by it, in this component order. The queries run on
    // the database named "dbnBatch", which is dbBatch.
    TDatabase* dbBatch = nullptr;
    TQuery* qryMain = nullptr; // the framework's working query
    TQuery* qryOther = nullptr;
    TQuery* qryTemp = nullptr;
    TQuery* qryMsg = nullptr; // the message look-up

    // The OnDestroy handler: frees SysInfo and WorkDLLDirs and releases the service objects.
    void dmBatchDestroy(TObject* Sender);

    // One complete run with the batch parameter array (queue, company, user, job parameters,
    // company database name, log suffix).
    void ExecuteBatch(const Variant& params);

    void SetQueueID(const AnsiString& queueID);
    void SetBatchID(const AnsiString& batchID);
    // Stores the company, makes WorkDLLDirs anew, reads the settings and (re)connects dbBatch.
    void SetCompanyID(const AnsiString& companyID);
    // The group (ADMMF.MF004) of UserID, or "" when the user has no row.
    AnsiString GetUserGroup();

    // SQL text services. ResolveTablePrefix replaces "$$" in the SQL text of the query named
    // componentName, or of every query of the module for "All", by DataBaseName and the
    // qualifier separator of DBKind; it raises EDatabaseError when DataBaseName is not a plain
    // database name.
    void ResolveTablePrefix(const AnsiString& componentName);
    AnsiString AddAuditColumns(const AnsiString& statement) const;

    // Results and messages: the empty text clears the result.
    void AddResult(const AnsiString& text);
    AnsiString GetMessage(const AnsiString& type, const AnsiString& code,
                          const AnsiString& defaultText);
    AnsiString LookupMessage(const AnsiString& type, const AnsiString& code);

    // The HTML log of the run. Its lines go to a temporary file in the log directory as they
    // are written; SaveLog completes it and puts it in place of the page of the same name, so
    // that the page is always whole: the old one, or the new one.
    void StartLog();
    void WriteLog(const AnsiString& text);
    bool SaveLog();
    // False when WriteLog would drop its line: a job may then skip building it.
    bool LogWanted() const;

    // One request to the counter service; unassigned when the service is not held.
    Variant CallCounter(const AnsiString& requestName, const Variant& requestValue);

    // Failed transaction units. LogRollback writes "RollBack !!" and the error's text on a line
    // of its own, and keeps the text of the first database error since the last
    // FinishUnitErrors; FinishUnitErrors records that text as a result when the units committed
    // nothing, so that a run of failed units is not read as an empty one, then forgets it.
    void LogRollback(const std::exception& error);
    void FinishUnitErrors(bool committedNothing);

    // Run modes.
    void RunRecordLoop(const AnsiString& keyFields, TfrmStatus* progressWindow);
    void RunSingle();
    bool IsKeyEmpty(TQuery* query, const AnsiString& keyFields) const;

    // The virtual operations, in their order.
    virtual void BeforeRun() {}
    virtual void AfterRun() {}
    virtual void BuildMainQuery() {}
    virtual bool BeforeOneBatch();
    virtual void OneBatch();
    virtual void AfterOneBatch() {}
    virtual void DoOneBatch() {}
    virtual void DoTransBatch() {}
    virtual bool TransBatch();
    virtual void Run() {}
    virtual bool TakeParams() { return true; }
    virtual bool PrepareSQL(TQuery* query, const AnsiString& statement);
    virtual bool ExecParamSQL(TQuery* query, const Variant& values);
    // ExecParamSQL of a statement that changes rows and whose outcome is not needed at once
    // (TQuery::ExecSQLQueued); false, without calling outcome, when values are too few. The log
    // reads the outcomes of dbBatch before it writes a line.
    bool ExecParamSQLQueued(TQuery* query, const Variant& values, const TQueuedOutcome& outcome);
    virtual bool LoadBTSvr(const AnsiString& name, std::unique_ptr<TBTSvr>& addOn);
    virtual void InitSettings();
    virtual void CreateServices();
    virtual void CreateCaseAuditor();
    virtual bool CheckContext();

    // Fields, in declaration order.
    uint8_t DBKind = 0; // 0 SQL Server (and any unlisted kind), 1 Oracle, 2 DB2
    bool AddAuditFields = true;
    bool CountCommits = false;
    std::unique_ptr<TStringList> SysInfo;
    AnsiString ResultCode;
    AnsiString ResultMessage;
    AnsiString AliasName;
    AnsiString QueueID;
    AnsiString UserID;
    AnsiString UserGroup;
    AnsiString CompanyID;
    AnsiString DataBaseName;
    AnsiString LogSuffix;
    AnsiString BatchID;
    AnsiString MsgLanguage;
    Variant JobParams;
    AnsiString TodayText;
    int CommitCount = 0;
    int RollbackCount = 0;
    bool RecordLoopMode = true;
    Variant VarManager;
    Variant Counter;
    Variant Validator;
    Variant Auditor;
    bool LogEnabled = false;
    // The page being written, from StartLog to SaveLog; null when it could not be made.
    std::unique_ptr<TReplacingFile> LogPage;
    AnsiString LogPath;
    AnsiString AuditCompany;
    AnsiString AuditUser;
    AnsiString AuditGroup;
    AnsiString AuditDate;
    AnsiString SysDBPrefix;
    std::unique_ptr<TStringList> WorkDLLDirs;
    bool RollbackRequested = false;
    bool AdvanceRecord = true;
    AnsiString CaseCode;
    AnsiString CaseAuditorProgID;
    AnsiString ServerVersion;
    AnsiString KeyFields;
    TfrmStatus* ProgressWindow = nullptr; // owned by the module during the run stage
    TBatchServices Services = 0;

protected:
    // A query of the job, owned by the module and running on dbBatch; it comes after the
    // framework's queries in component order, so ResolveTablePrefix("All") includes it.
    TQuery* CreateQuery(const AnsiString& name);

private:
    void ResetRunState();
    bool BindParamValues(TQuery* query, const Variant& values);
    void TakeBatchParams(const Variant& params);
    void RunPreparationStage();
    void RunStage();
    void CloseRun();
    void DestroyProgressWindow();

    // True when DataBaseName is set but could change what a statement does.
    bool HasUnsafeDataBaseName() const;

    void ReadSettings();
    void OpenSession(const Variant& dbSettings);
    void SetUpMessageQuery();
    void DetectServerVersion();
    // Runs statement on qryMain with one text parameter and hands its first row, if any, to
    // readRow; qryMain is closed and its text cleared afterwards, also after an error.
    void RunLookup(const AnsiString& statement, const AnsiString& paramName,
                   const AnsiString& paramValue, const std::function<void(TQuery&)>& readRow);

    void ResolveQueryPrefix(TQuery& query, const AnsiString& qualifier) const;
    AnsiString TablePrefix(const AnsiString& qualifier) const;

    void CreateService(TBatchService service, Variant& holder, std::string_view progId,
                       std::string_view failureText, const std::function<void()>& afterCreate);
    void ReadSysInfo();

    // OneBatch and TransBatch: work in a transaction of its own; false when it raised.
    bool RunTransactionUnit(void (TdmBatch::*work)(), bool alwaysCount);
    void RunOneRecord();
    void ReportNoRecords(const AnsiString& code, std::string_view defaultText);
    std::unique_ptr<TReplacingFile> OpenLogPage() const;
    // A line of the page's own markup, and a line of text, written with its markup characters
    // as entities.
    void WritePageLine(std::string_view line);
    void WritePageText(std::string_view text);

    // Log lines written before StartLog of the run; null once the log started.
    std::unique_ptr<TStringList> heldLogLines_;
    bool logStarted_ = false; // StartLog ran with the log on and SaveLog has not yet
    AnsiString firstDatabaseError_;
    int committedUnits_ = 0; // by RunTransactionUnit, since the last FinishUnitErrors
};

// A class reference to a TdmBatch descendant: creates a module of that class with the owner.
using TdmBatchClass = TdmBatch* (*)(TComponent* owner);

template <class T>
TdmBatch* CreateBatchModule(TComponent* owner) {
    return CreateComponent<T>(owner);
}
