// TQuery: the query component (SQL text, named parameters, prepare, open, execute, fetch, fields).
#pragma once

#include "platform/classes/Component.h"
#include "platform/db/Driver.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/RowStore.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDatabase;
class TDbStatement;

// The SQL text is written in the suite's own dialect (the one of its SQL Server sites); the
// database's driver translates it for its engine when the statement first runs, so a text may
// be prepared while it still holds the "$$" table prefix. Parameters are the `:Name` markers of
// the text outside literals and comments.
class TQuery : public TComponent {
public:
    explicit TQuery(TComponent* owner);
    ~TQuery() override;
    const char* ClassName() const override { return "TQuery"; }

    // The database is the one set with SetDatabase, else the database whose DatabaseName is
    // DatabaseName: one of the query's owner first, else any of the library's session.
    const AnsiString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const AnsiString& databaseName);
    void SetDatabase(TDatabase* database);
    TDatabase* Database() const;

    // Changing the text closes and unprepares the query and re-reads its parameters; parameters
    // whose names remain keep their values.
    TStringList& SQL() { return sql_; }
    const TStringList& SQL() const { return sql_; }
    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    TParam* ParamByName(std::string_view name) const { return params_.ParamByName(name); }

    // Preparation is kept until UnPrepare; the engine parses the text when it first runs.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return prepared_; }

    // Open runs a statement that returns rows and goes to its first record; ExecSQL runs any
    // statement. Both connect the database when needed. Engine errors raise EDBEngineError.
    void Open();
    void Close();
    bool Active() const { return active_; }
    void SetActive(bool active);
    void ExecSQL();
    // ExecSQL for a statement whose outcome is not needed at once: inside a transaction, on an
    // engine that can, a statement prepared before is queued, and outcome gets nullptr or the
    // failure when the database reads the queue (TDatabase::ReadQueuedResults); otherwise it
    // runs at once and outcome is called before this returns. RowsAffected is left as it was.
    void ExecSQLQueued(const TQueuedOutcome& outcome);
    // Rows changed by the last ExecSQL.
    int64_t RowsAffected() const { return rowsAffected_; }

    // Records are fetched as they are reached; RecordCount fetches the rest to count them. The
    // fetched records are kept for First, past a bound in a temporary file; a field's value is
    // converted when it is first read in its record. After the last record Eof is true and the
    // fields still show the last record.
    //
    // A unidirectional query keeps no record that Next leaves, for a large result read once from
    // start to end: First raises EDatabaseError once Next has gone past the first record.
    bool UniDirectional() const { return uniDirectional_; }
    void SetUniDirectional(bool uniDirectional) { uniDirectional_ = uniDirectional; }
    void First();
    void Next();
    bool Eof() const { return eof_; }
    int RecordCount();
    void FetchAll();

    // Fields exist while the query is open. Names compare without regard to case; a name that
    // occurs twice in a result gets "_1" (then "_2", ...) appended for its later columns.
    int FieldCount() const { return active_ ? static_cast<int>(fields_.size()) : 0; }
    TField* Fields(int index) const;
    // Raises EDatabaseError when the query has no such field; FindField gives nullptr.
    TField* FieldByName(std::string_view name) const;
    TField* FindField(std::string_view name) const;
    // Changes, to a value no query had before, whenever the query makes new field objects; a
    // caller may keep a field while it stays the same.
    uint64_t FieldsSerial() const { return fieldsSerial_; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDatabase;
    friend class TField;

    // The SQL text list: tells the query of every change.
    class TSQLStrings : public TStringList {
    public:
        explicit TSQLStrings(TQuery& query) : query_(query) {}

    protected:
        void Changing() override;
        void Changed() override;

    private:
        TQuery& query_;
    };

    const Variant& CurrentValue(int index) const;
    // The current record's number at index, read without a variant; false when there is no
    // record or the engine gave no number there.
    bool CurrentNumber(int index, double& number) const {
        return record_.Count() > 0 && record_.Number(index, number);
    }
    // The same for a text.
    bool CurrentText(int index, AnsiString& text) const {
        return record_.Count() > 0 && record_.Text(index, text);
    }
    TDatabase& LinkedDatabase();
    void Unlink();
    // Called by the database when it closes: drops the result and the engine statement.
    void DatabaseClosing();
    // Prepares (or re-uses) the engine statement and runs it with the parameter values: the one
    // place every statement of the query passes through.
    void ExecuteStatement();
    bool QueueExecution(const TQueuedOutcome& outcome);
    void CheckParamsBound() const;
    // An unprepared query keeps its engine statement for its next run, so that a statement run
    // once per row, unprepared in between, costs neither a text nor a cache look-up; the
    // statement goes to the database's cache when the text changes or the query leaves the
    // database.
    void ReleaseStatement();
    void ReturnStatement();
    void BuildFields();
    // Fetches the next row of the result into the store; false after the last one.
    bool FetchRow();
    // Fetches the next row of the result into the store as the current record, when every row
    // stored has been read; false after the last one.
    bool FetchRecord();
    bool FetchFromStatement();
    void ReadRecord();
    void ParseParams();
    AnsiString StatementText() const;

    TSQLStrings sql_;
    TParams params_;
    AnsiString databaseName_;
    TDatabase* database_ = nullptr; // set with SetDatabase
    TDatabase* linked_ = nullptr;   // the database the query runs on now
    std::unique_ptr<TDbStatement> statement_;
    std::unique_ptr<TDbStatement> parked_; // released by UnPrepare, for the same text
    // The fields of the last result, kept while the next result has the same columns (as every
    // run of one statement has), so that a statement run per row builds them once.
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<AnsiString> fieldsColumns_; // the column names they were made for
    uint64_t fieldsSerial_ = 0;
    // Field names hashed and compared without regard to case, looked up without a copy.
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct TNameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
    };
    std::unordered_map<AnsiString, TField*, TNameHash, TNameEqual> fieldsByName_;
    TRowStore rows_;
    TRowBuffer fetched_;                         // the row the engine gave last
    TRowBuffer record_;                          // the current record
    mutable std::vector<Variant> values_;        // its values, as far as they have been read
    mutable std::vector<uint64_t> valuesRecord_; // the record serial each value belongs to
    uint64_t recordSerial_ = 0;
    bool prepared_ = false;
    bool uniDirectional_ = false;
    int64_t recordsLeft_ = 0; // records a unidirectional query has not kept
    bool active_ = false;
    bool eof_ = true;
    bool fetchedAll_ = true;
    int64_t rowsAffected_ = 0;
};
