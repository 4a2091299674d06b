// TQuery: the query component (SQL text, named parameters, prepare, open, execute, fetch, fields).
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/Driver.h"
#include "platform/db/Session.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/StatementTrace.h"
#include "platform/rtl/Exceptions.h"

#include <atomic>

// Runs a query's SQL text through an engine statement and steps through the records it returns. A
// text change gives the old statement back and re-reads the parameters; a run links the database
// on demand, takes a statement and executes it. Open then builds the fields and fetches the first
// record, and Next reads on, from the row store while it holds unread rows and from the engine
// after that. An engine statement is either in use in statement_ or parked in parked_ for the same
// text, and Close, Unlink and DatabaseClosing decide where it goes.
void TQuery::TSQLStrings::Changing() {
    // UnPrepare parks the statement and ReturnStatement passes on only a parked one, so the order
    // matters. Both must run before the text changes, as a parked statement is reused without
    // comparing texts.
    query_.UnPrepare();
    query_.ReturnStatement();
    TStringList::Changing();
}

void TQuery::TSQLStrings::Changed() {
    query_.ParseParams();
    TStringList::Changed();
}

TQuery::TQuery(TComponent* owner) : TComponent(owner), sql_(*this) {}

TQuery::~TQuery() {
    Unlink();
}

void TQuery::SetDatabaseName(const AnsiString& databaseName) {
    if (databaseName == databaseName_)
        return;
    // The link was made for the old name; the next run looks the database up again.
    Unlink();
    databaseName_ = databaseName;
}

void TQuery::SetDatabase(TDatabase* database) {
    if (database == database_)
        return;
    Unlink();
    if (database_ != nullptr)
        database_->RemoveFreeNotification(this);
    database_ = database;
    if (database_ != nullptr)
        database_->FreeNotification(this);
}

TDatabase* TQuery::Database() const {
    if (database_ != nullptr)
        return database_;
    if (databaseName_.empty())
        return nullptr;
    if (Owner() != nullptr) {
        for (TComponent* component : Owner()->ComponentList()) {
            auto* database = dynamic_cast<TDatabase*>(component);
            if (database != nullptr && SameText(database->DatabaseName(), databaseName_))
                return database;
        }
    }
    return Session().FindDatabase(databaseName_);
}

void TQuery::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clears only the explicit setting; linked_ is dropped by DatabaseClosing or Unlink.
    if (operation == TOperation::opRemove && component == database_)
        database_ = nullptr;
}

void TQuery::ParseParams() {
    // Built aside, because the old list must still be there for its values to be carried over.
    TParams fresh;
    const AnsiString text = StatementText();
    // A text without a colon has no parameter to look for (the service objects' one-off
    // statements, with their values written in).
    if (text.find(':') != AnsiString::npos)
        for (const std::string& name : ParameterNames(TokenizeSql(AnsiToUtf8(text))))
            fresh.CreateParam(Utf8ToAnsi(name));
    fresh.AssignValues(params_);
    params_ = std::move(fresh);
}

AnsiString TQuery::StatementText() const {
    AnsiString text;
    for (const AnsiString& line : sql_.Lines()) {
        // Empty lines before the first text add nothing, later ones are kept: "", "SELECT 1", "",
        // "FROM T" gives "SELECT 1\n\nFROM T".
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

void TQuery::Prepare() {
    // The flag takes effect in Close, which then leaves statement_ in place instead of parking it.
    prepared_ = true;
}

void TQuery::UnPrepare() {
    Close();
    prepared_ = false;
    ReleaseStatement();
}

void TQuery::ReleaseStatement() {
    if (statement_ == nullptr)
        return;
    statement_->CloseCursor();
    // Overwrites nothing: a new statement is acquired only when parked_ is empty, so the two are
    // not held at once.
    parked_ = std::move(statement_);
}

void TQuery::ReturnStatement() {
    if (parked_ != nullptr && linked_ != nullptr)
        linked_->ReleaseStatement(std::move(parked_));
    parked_.reset();
}

TDatabase& TQuery::LinkedDatabase() {
    if (linked_ != nullptr)
        return *linked_;
    TDatabase* database = Database();
    if (database == nullptr)
        throw EDatabaseError(Name() + ": no database named \"" + databaseName_ + "\"");
    database->Open();
    database->Link(this);
    // Set last, so that a failed Open leaves the query unlinked and the next run tries again.
    linked_ = database;
    return *database;
}

void TQuery::Unlink() {
    // ReturnStatement needs the statement parked and linked_ still set, so the link is cleared
    // only at the end.
    Close();
    ReleaseStatement();
    ReturnStatement();
    if (linked_ != nullptr)
        linked_->Unlink(this);
    linked_ = nullptr;
}

void TQuery::DatabaseClosing() {
    // Close still uses the statement, so it comes before the resets. The statements are destroyed
    // here, not handed to the closing database's cache.
    Close();
    statement_.reset();
    parked_.reset();
    linked_ = nullptr;
}

void TQuery::CheckParamsBound() const {
    for (int i = 0; i < params_.Count(); ++i)
        if (!params_.Items(i)->Bound())
            throw EDBEngineError(0, "No value for parameter '" + params_.Items(i)->Name() + "'");
}

void TQuery::ExecuteStatement() {
    if (sql_.Empty())
        throw EDatabaseError(Name() + ": no SQL statement given");
    CheckParamsBound();
    TDatabase& database = LinkedDatabase();
    // The statement is acquired inside the callback, so that a failure to prepare it reaches
    // RunStatement just as a failed execution does.
    database.RunStatement([&] {
        if (statement_ == nullptr)
            statement_ = parked_ != nullptr ? std::move(parked_)
                                            : database.AcquireStatement(StatementText());
        // Traced before it runs, so that a failing execution is recorded too.
        if (TStatementTrace* trace = TStatementTrace::Active())
            trace->Executed(*statement_, params_);
        statement_->Execute(params_);
    });
}

void TQuery::Open() {
    if (active_)
        return;
    ExecuteStatement();
    // Known only after the statement has run, so its effects are not prevented by this error.
    if (statement_->ColumnNames().empty()) {
        Close();
        throw EDatabaseError(Name() + ": the statement returns no rows");
    }
    active_ = true;
    BuildFields();
    rows_.Clear();
    recordsLeft_ = 0;
    record_.Clear();
    fetchedAll_ = false;
    eof_ = !FetchRecord();
}

void TQuery::Close() {
    // Must come before the rows are cleared and the statement parked. The count is of rows fetched
    // so far, and the test of active_ keeps a repeated Close from reporting twice.
    if (TStatementTrace* trace = TStatementTrace::Active(); trace != nullptr && active_)
        trace->Fetched(*statement_, static_cast<size_t>(recordsLeft_) + rows_.Count());
    active_ = false;
    eof_ = true;
    rows_.Clear();
    record_.Clear();
    ++recordSerial_;
    if (statement_ == nullptr)
        return;
    statement_->CloseCursor();
    if (!prepared_)
        ReleaseStatement();
}

void TQuery::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TQuery::ExecSQL() {
    Close();
    ExecuteStatement();
    // Read before Close, which may move the statement out of statement_.
    rowsAffected_ = statement_->RowsAffected();
    Close();
}

void TQuery::ExecSQLQueued(const TQueuedOutcome& outcome) {
    Close();
    try {
        if (QueueExecution(outcome))
            return;
        ExecSQL();
    } catch (...) {
        outcome(std::current_exception());
        return;
    }
    // Outside the try block, so that an exception from outcome itself is not reported to outcome a
    // second time.
    outcome(nullptr);
}

// A statement not prepared yet runs at once: its preparation may fail as a statement does.
bool TQuery::QueueExecution(const TQueuedOutcome& outcome) {
    // Returning false leads to ExecSQL, which raises the error for an empty text.
    if (sql_.Empty())
        return false;
    CheckParamsBound();
    TDatabase& database = LinkedDatabase();
    if (statement_ == nullptr)
        statement_ =
            parked_ != nullptr ? std::move(parked_) : database.CachedStatement(StatementText());
    // A statement found but not queued stays in statement_, and the ExecSQL that follows uses it
    // again.
    if (statement_ == nullptr || !database.QueueExecution(*statement_, params_, outcome))
        return false;
    // Traced only once queued; otherwise ExecuteStatement traces the run, and it would appear
    // twice.
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->Executed(*statement_, params_);
    Close();
    return true;
}

void TQuery::BuildFields() {
    const std::vector<AnsiString>& names = statement_->ColumnNames();
    if (names == fieldsColumns_)
        return;
    fields_.clear();
    fieldsByName_.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        AnsiString name = names[i];
        // The look-up ignores case: columns ID, id, ID become ID, id_1 and, as ID_1 is then taken,
        // ID_2.
        for (int suffix = 1; fieldsByName_.count(name) > 0; ++suffix)
            name = names[i] + "_" + std::to_string(suffix);
        fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i), name));
        fieldsByName_.emplace(name, fields_.back().get());
    }
    fieldsColumns_ = names;
    static std::atomic<uint64_t> lastFieldsSerial{0};
    fieldsSerial_ = ++lastFieldsSerial;
    values_.assign(names.size(), Variant());
    // Serial 0 matches no record, since FetchRecord raises recordSerial_ before a value can be
    // read.
    valuesRecord_.assign(names.size(), 0);
}

bool TQuery::FetchRow() {
    if (!FetchFromStatement())
        return false;
    rows_.Append(fetched_);
    return true;
}

// The row just fetched is the record as it stands, so it is not read back out of the store.
bool TQuery::FetchRecord() {
    if (!FetchFromStatement())
        return false;
    if (uniDirectional_)
        ++recordsLeft_;
    else
        rows_.AppendRead(fetched_);
    // Comes after the row is stored, because the swap leaves the previous record in fetched_.
    std::swap(record_, fetched_);
    ++recordSerial_;
    return true;
}

bool TQuery::FetchFromStatement() {
    if (fetchedAll_)
        return false;
    bool fetched = false;
    try {
        fetched = statement_->Fetch(fetched_);
    } catch (...) {
        // Reading on can fail as a statement does, and end the transaction with it.
        if (linked_ != nullptr)
            linked_->NoteStatementFailure(std::current_exception());
        throw;
    }
    if (!fetched) {
        fetchedAll_ = true;
        return false;
    }
    return true;
}

void TQuery::ReadRecord() {
    rows_.ReadNext(record_);
    ++recordSerial_;
}

void TQuery::First() {
    if (uniDirectional_ && recordsLeft_ > 0) {
        if (recordsLeft_ == 1 && rows_.Read() == 0)
            return; // at the first record still
        throw EDatabaseError(Name() +
                             ": a unidirectional query cannot go back to its first record");
    }
    rows_.Rewind();
    eof_ = rows_.Count() == 0;
    if (!eof_)
        ReadRecord();
}

void TQuery::Next() {
    if (eof_)
        return;
    // Rows are waiting here after First, or after RecordCount or FetchAll read ahead; they must be
    // used up before the engine is asked for more.
    if (rows_.Read() < rows_.Count()) {
        ReadRecord();
        return;
    }
    eof_ = !FetchRecord();
}

void TQuery::FetchAll() {
    while (FetchRow()) {
    }
}

int TQuery::RecordCount() {
    FetchAll();
    // A unidirectional query on record 3 of 10 has recordsLeft_ 3; FetchAll stores the other 7,
    // which gives 10 and leaves them for Next.
    return static_cast<int>(recordsLeft_ + static_cast<int64_t>(rows_.Count()));
}

TField* TQuery::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(Name() + ": field index out of range (" + std::to_string(index) + ")");
    return fields_[static_cast<size_t>(index)].get();
}

size_t TQuery::TNameHash::operator()(std::string_view name) const {
    // Must fold case as SameText does, or equal names would land in different buckets and not be
    // found.
    return FoldedNameHash(name);
}

TField* TQuery::FindField(std::string_view name) const {
    // The field objects outlive Close for reuse, so the map alone would still find them in a
    // closed query.
    if (!active_)
        return nullptr;
    auto found = fieldsByName_.find(name);
    return found != fieldsByName_.end() ? found->second : nullptr;
}

TField* TQuery::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (field == nullptr)
        throw EDatabaseError(Name() + ": field '" + std::string(name) + "' not found");
    return field;
}

const Variant& TQuery::CurrentValue(int index) const {
    static const Variant kNull = Variant::Null();
    if (record_.Count() == 0)
        return kNull;
    size_t column = static_cast<size_t>(index);
    // A new record only changes the serial, so a column never read costs no conversion. The
    // returned reference shows another value once the column is read in a later record.
    if (valuesRecord_[column] != recordSerial_) {
        values_[column] = record_.Value(index);
        valuesRecord_[column] = recordSerial_;
    }
    return values_[column];
}
