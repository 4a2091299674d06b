// TOdbcConnection: the ODBC driver (SQL Server through FreeTDS, or PostgreSQL's ODBC driver).
#include "platform/db/OdbcDriver.h"

#include "platform/db/MssqlDialect.h"
#include "platform/db/Param.h"
#include "platform/db/PostgresDialect.h"
#include "platform/db/RowBuffer.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace {

// Connects to a database through an ODBC driver and runs the suite's SQL there. The connection
// translates a text with its dialect, prepares it and hands the handle to a statement object,
// which binds parameters, executes, describes the result and reads rows cell by cell into a
// TRowBuffer. Failing ODBC calls mostly go through Check, which turns the handle's diagnostic
// records into an EDBEngineError. Statements share the connection's block-fetch setting by
// reference, so they must be destroyed before the connection. Texts cross the driver as UTF-16 and
// reach the program in the ANSI code page.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 units");

// The cast relies on the size assertion above. The pointer is into the string's own storage, so it
// lasts only until the string is reassigned, resized or destroyed.
SQLWCHAR* Wide(WideString& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

// Reads the records left by the last call on the handle, so it must run before the handle is freed
// or used again. The result is never empty: when the driver left no record, a generic one is
// added, and ExecuteDirect relies on this to tell failure from success.
std::vector<TDBError> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::vector<TDBError> errors;
    // ODBC numbers diagnostic records from 1; the first one that cannot be read ends the list. A
    // message longer than the buffer still counts as read and arrives cut to 1023 units.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLWCHAR message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                      static_cast<SQLSMALLINT>(std::size(message)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        TDBError error;
        error.ErrorCode = static_cast<uint16_t>(native);
        error.SqlState = WideToAnsi(std::u16string_view(reinterpret_cast<char16_t*>(state), 5));
        error.Message = Trim(WideToAnsi(reinterpret_cast<char16_t*>(message)));
        errors.push_back(error);
    }
    if (errors.empty())
        errors.push_back({0, "The ODBC driver reported an error without a message", ""});
    return errors;
}

// SQL_SUCCESS_WITH_INFO passes as success, but SQL_NO_DATA does not, so callers for which "no
// data" is a normal answer must test for it before calling this.
void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (!SQL_SUCCEEDED(rc))
        throw EDBEngineError(Diagnostics(handleType, handle));
}

// A connection-string value, in braces when it holds characters the syntax gives a meaning to.
std::string AttributeValue(const std::string& value) {
    bool plain = value.find_first_of(";{}=") == std::string::npos &&
                 (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return value;
    // Inside braces only a closing brace needs escaping, by doubling it: a;b}c becomes {a;b}}c}.
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

// Whether a connection string sets the attribute (names compare without regard to case).
bool NamesAttribute(const std::string& text, const std::string& name) {
    // Takes the text one ";" piece at a time and compares the whole trimmed name before the first
    // "=". Thus "UseDeclareFetch=1" does not count as setting "Fetch", while "fetch =50" does. A
    // piece without "=" sets nothing.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && SameText(Trim(pair.substr(0, equals)), name))
            return true;
        start = end + 1;
    }
    return false;
}

// An alias without a dialect is taken as SQL Server. Both dialects must produce positional
// markers, because the statement binds its values by position. An unknown name raises before any
// ODBC handle exists, so nothing has to be released.
std::unique_ptr<TSqlDialect> MakeDialect(const TAlias& alias) {
    if (alias.Dialect.empty() || SameText(alias.Dialect, "MSSQL"))
        return std::make_unique<TMssqlDialect>();
    if (SameText(alias.Dialect, "POSTGRESQL"))
        return std::make_unique<TPostgresDialect>(TPlaceholderStyle::Positional);
    throw EDBEngineError(0, "Unknown dialect \"" + alias.Dialect + "\" for alias " + alias.Name);
}

// How a column is read from the driver and which kind of cell it becomes; chosen once per
// execution by KindOf and used for every row.
enum class TColumnKind { Integer, Float, DateTime, Boolean, Text };

TColumnKind KindOf(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIGINT:
        return TColumnKind::Integer;
    // Exact decimals are read as doubles too, so digits beyond a double's precision are lost.
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return TColumnKind::Float;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    // The older ODBC 2 date codes are accepted beside the ODBC 3 ones, since a driver may report
    // either.
    case SQL_DATE:
    case SQL_TIMESTAMP:
        return TColumnKind::DateTime;
    case SQL_BIT:
        return TColumnKind::Boolean;
    // Every type not listed, such as a time of day or a GUID, is read in the text form the driver
    // gives it.
    default:
        return TColumnKind::Text;
    }
}

SQL_TIMESTAMP_STRUCT ToTimestamp(TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    SQL_TIMESTAMP_STRUCT timestamp{};
    timestamp.year = static_cast<SQLSMALLINT>(year);
    timestamp.month = static_cast<SQLUSMALLINT>(month);
    timestamp.day = static_cast<SQLUSMALLINT>(day);
    timestamp.hour = static_cast<SQLUSMALLINT>(hour);
    timestamp.minute = static_cast<SQLUSMALLINT>(minute);
    timestamp.second = static_cast<SQLUSMALLINT>(second);
    // ODBC counts the fraction in nanoseconds: 250 ms becomes 250000000.
    timestamp.fraction = static_cast<SQLUINTEGER>(millisecond) * 1000000u;
    return timestamp;
}

// Finer fractions are cut, not rounded, to milliseconds: 123999999 ns gives 123. A date or time
// that the encoders refuse becomes null instead of an error, so one such cell does not stop the
// reading of the result.
Variant FromTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp) {
    TDateTime date;
    TDateTime time;
    int millisecond = static_cast<int>(timestamp.fraction / 1000000u);
    if (!TryEncodeDate(timestamp.year, timestamp.month, timestamp.day, date) ||
        !TryEncodeTime(timestamp.hour, timestamp.minute, timestamp.second, millisecond, time))
        return Variant::Null();
    return Variant(CombineDateTime(DatePart(date), time.Value));
}

} // namespace

// The PostgreSQL ODBC driver reads a whole result into memory unless its declare/fetch mode
// reads it through a cursor, a block of rows at a time. The cursor costs round trips of its own,
// and a statement run in that mode is no longer prepared on the server, so that a statement run
// once for every item or row would pay on every execution. The mode is a connection setting
// that the driver takes when it runs a statement; it is on for the statements without
// parameters, which are the ones run once for a whole selection (the job's main query), and off
// for the others, whose results are those of one key.
class TOdbcBlockFetch {
public:
    // The driver's own connection attribute for its declare/fetch mode.
    static constexpr SQLINTEGER kUseDeclareFetch = 65539;

    // When not enabled, Prepare does nothing and the connection keeps the mode it was opened with.
    TOdbcBlockFetch(SQLHDBC dbc, bool enabled) : dbc_(dbc), enabled_(enabled) {}

    // Before an execution: the statement's mode.
    void Prepare(bool blocks) {
        // The setting belongs to the connection and stays as the previous execution left it,
        // whichever statement that was. It is therefore compared before every execution, and the
        // driver is called only when the mode changes.
        if (!enabled_ || blocks == current_)
            return;
        // The attribute's value travels in the pointer argument itself, which SQL_IS_UINTEGER
        // tells the driver.
        Check(SQLSetConnectAttrW(dbc_, kUseDeclareFetch,
                                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(blocks)),
                                 SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, dbc_);
        // Recorded only after the driver took the setting, so after a failure the next execution
        // tries again.
        current_ = blocks;
    }

private:
    SQLHDBC dbc_;
    bool enabled_;
    bool current_ = false;
};

namespace {

// Owns one prepared statement handle together with the buffers bound to it. An empty columnNames_
// means that the last execution gave no result set, and both Execute and Fetch decide by it.
class TOdbcStatement : public TDbStatement {
public:
    TOdbcStatement(AnsiString sourceText, SQLHSTMT statement, TEngineSql engineSql,
                   TOdbcBlockFetch& blockFetch)
        : TDbStatement(std::move(sourceText)), statement_(statement),
          engineSql_(std::move(engineSql)), blockFetch_(blockFetch) {}
    ~TOdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, statement_); }

    void Execute(const TParams& params) override {
        // A cursor still open from the previous run would make the driver refuse to execute again.
        // Closing it keeps the parameter bindings.
        CloseCursor();
        blockFetch_.Prepare(engineSql_.Placeholders.empty());
        // The number of placeholders is fixed for a statement, so only the first execution
        // resizes. Later ones leave the elements in place, which matters because the driver holds
        // their addresses.
        buffers_.resize(engineSql_.Placeholders.size());
        // Placeholders[i] selects the parameter for marker i + 1, as ODBC counts markers from 1.
        for (size_t i = 0; i < buffers_.size(); ++i)
            Bind(static_cast<SQLUSMALLINT>(i + 1), *params.Items(engineSql_.Placeholders[i]),
                 buffers_[i]);
        SQLRETURN rc = SQLExecute(statement_);
        // An UPDATE or DELETE that matches no row may answer SQL_NO_DATA, which is a success here.
        if (rc != SQL_NO_DATA)
            Check(rc, SQL_HANDLE_STMT, statement_);
        DescribeResult();
        rowsAffected_ = 0;
        SQLLEN count = 0;
        // The count is asked for only when there is no result set; for a query, or when the driver
        // cannot tell, it stays 0.
        if (columnNames_.empty() && SQL_SUCCEEDED(SQLRowCount(statement_, &count)))
            rowsAffected_ = count;
    }

    const std::string& EngineText() const override { return engineSql_.Text; }
    const std::vector<AnsiString>& ColumnNames() const override { return columnNames_; }

    bool Fetch(TRowBuffer& row) override {
        if (columnNames_.empty())
            return false;
        SQLRETURN rc = SQLFetch(statement_);
        if (rc == SQL_NO_DATA)
            return false;
        Check(rc, SQL_HANDLE_STMT, statement_);
        // Cleared only once a new row has arrived, so the caller keeps the last row when the
        // result ends.
        row.Clear();
        // Columns are read in ascending order because many drivers allow SQLGetData only that way.
        for (size_t i = 0; i < columnNames_.size(); ++i)
            AddColumn(row, static_cast<SQLUSMALLINT>(i + 1), columnKinds_[i]);
        return true;
    }

    // Closing a statement without an open cursor is no error worth reporting.
    void CloseCursor() noexcept override { SQLFreeStmt(statement_, SQL_CLOSE); }
    int64_t RowsAffected() const override { return rowsAffected_; }

private:
    // None marks a placeholder that must be bound before the next run, either because it never was
    // or because its text changed length.
    enum class TBinding { None, Null, Integer, Float, DateTime, Text };

    // The values bound to one placeholder. The driver reads them when the statement runs, so a
    // placeholder stays bound to its buffer across executions, and is bound again only when the
    // binding itself changes (the kind of value, or a text's length).
    struct TBuffer {
        SQLBIGINT Integer = 0;
        double Float = 0;
        SQL_TIMESTAMP_STRUCT Timestamp{};
        WideString Text;
        // SQL_NULL_DATA for a null, the length in bytes for a text, and 0 for the fixed-size
        // kinds. The driver reads it at each execution, as it does the value.
        SQLLEN Indicator = 0;
        TBinding Bound = TBinding::None;
    };

    // Stores the value first and binds only if needed. An integer after an integer just overwrites
    // the buffer, while an integer after a null changes the kind and is bound again.
    void Bind(SQLUSMALLINT position, const TParam& param, TBuffer& buffer) {
        const TBinding binding = BindingOf(param);
        buffer.Indicator = 0;
        switch (binding) {
        case TBinding::Null:
            buffer.Indicator = SQL_NULL_DATA;
            break;
        case TBinding::Integer:
            buffer.Integer = param.Value().AsInt64();
            break;
        case TBinding::Float:
            buffer.Float = param.Value().AsDouble();
            break;
        case TBinding::DateTime:
            buffer.Timestamp = ToTimestamp(param.Value().AsDate());
            break;
        case TBinding::Text:
            if (!StoreText(param, buffer))
                buffer.Bound = TBinding::None;
            // The length is in bytes: 7 characters give 14.
            buffer.Indicator = static_cast<SQLLEN>(buffer.Text.size() * sizeof(SQLWCHAR));
            break;
        case TBinding::None:
            break;
        }
        if (buffer.Bound == binding)
            return;
        Check(BindBuffer(position, binding, buffer), SQL_HANDLE_STMT, statement_);
        buffer.Bound = binding;
    }

    static TBinding BindingOf(const TParam& param) {
        // Tested before the data type, so nulls of every type share one binding.
        if (param.IsNull())
            return TBinding::Null;
        switch (param.DataType()) {
        case ftInteger:
            return TBinding::Integer;
        case ftFloat:
            return TBinding::Float;
        case ftDateTime:
            return TBinding::DateTime;
        default:
            return TBinding::Text;
        }
    }

    // The parameter's text into the buffer; false when its length differs from the bound one,
    // which the binding states.
    static bool StoreText(const TParam& param, TBuffer& buffer) {
        WideString text = AnsiToWide(param.Value().AsString());
        // The first test covers a placeholder last bound as another kind, whose old text says
        // nothing about the current binding.
        if (buffer.Bound != TBinding::Text || text.size() != buffer.Text.size()) {
            buffer.Text = std::move(text);
            return false;
        }
        // Copying in place keeps the address that the driver was given; moving the new string in
        // could change it.
        std::copy(text.begin(), text.end(), buffer.Text.begin());
        return true;
    }

    SQLRETURN BindBuffer(SQLUSMALLINT position, TBinding binding, TBuffer& buffer) {
        switch (binding) {
        case TBinding::Integer:
            return SQLBindParameter(statement_, position, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                    SQL_BIGINT, 0, 0, &buffer.Integer, 0, &buffer.Indicator);
        case TBinding::Float:
            return SQLBindParameter(statement_, position, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE,
                                    0, 0, &buffer.Float, 0, &buffer.Indicator);
        case TBinding::DateTime:
            // 23 is the length of "yyyy-mm-dd hh:mm:ss.fff" and 3 its fractional digits, matching
            // the milliseconds that ToTimestamp supplies.
            return SQLBindParameter(statement_, position, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                    SQL_TYPE_TIMESTAMP, 23, 3, &buffer.Timestamp, 0,
                                    &buffer.Indicator);
        case TBinding::Text: {
            // Drivers may refuse a column size of 0, so an empty text is declared with size 1. Its
            // indicator of 0 still makes the value empty.
            const SQLULEN size = std::max<SQLULEN>(buffer.Text.size(), 1);
            return SQLBindParameter(statement_, position, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                    SQL_WVARCHAR, size, 0, Wide(buffer.Text), buffer.Indicator,
                                    &buffer.Indicator);
        }
        // A null needs no value buffer, since the indicator alone says it is null; the type and
        // size are only there to complete the call.
        default:
            return SQLBindParameter(statement_, position, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                    SQL_WVARCHAR, 1, 0, nullptr, 0, &buffer.Indicator);
        }
    }

    // Runs after every execution and rebuilds the names and kinds from nothing. Statements without
    // a result set report 0 columns and leave both lists empty.
    void DescribeResult() {
        columnNames_.clear();
        columnKinds_.clear();
        SQLSMALLINT count = 0;
        Check(SQLNumResultCols(statement_, &count), SQL_HANDLE_STMT, statement_);
        for (SQLUSMALLINT column = 1; column <= count; ++column) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            Check(SQLDescribeColW(statement_, column, name,
                                  static_cast<SQLSMALLINT>(std::size(name)), &nameLength, &sqlType,
                                  &size, &digits, &nullable),
                  SQL_HANDLE_STMT, statement_);
            std::string utf8 = WideToUtf8(reinterpret_cast<char16_t*>(name));
            columnNames_.push_back(engineSql_.ColumnName(utf8));
            columnKinds_.push_back(KindOf(sqlType));
        }
    }

    // Reads a value of fixed size and returns false for null. The type T must be the one that
    // cType names, because the driver writes straight into value.
    template <typename T>
    bool GetData(SQLUSMALLINT column, SQLSMALLINT cType, T& value) {
        SQLLEN indicator = 0;
        Check(SQLGetData(statement_, column, cType, &value, sizeof value, &indicator),
              SQL_HANDLE_STMT, statement_);
        return indicator != SQL_NULL_DATA;
    }

    // Adds exactly one cell whatever the kind, null included, so that cell positions stay in step
    // with ColumnNames.
    void AddColumn(TRowBuffer& row, SQLUSMALLINT column, TColumnKind kind) {
        switch (kind) {
        case TColumnKind::Integer: {
            SQLBIGINT value = 0;
            if (GetData(column, SQL_C_SBIGINT, value))
                row.AddInteger(value);
            else
                row.AddNull();
            return;
        }
        case TColumnKind::Float: {
            double value = 0;
            if (GetData(column, SQL_C_DOUBLE, value))
                row.AddFloat(value);
            else
                row.AddNull();
            return;
        }
        case TColumnKind::DateTime: {
            SQL_TIMESTAMP_STRUCT value{};
            // Null comes from two sources here: a null in the database and a timestamp that
            // FromTimestamp cannot represent.
            row.Add(GetData(column, SQL_C_TYPE_TIMESTAMP, value) ? FromTimestamp(value)
                                                                 : Variant::Null());
            return;
        }
        case TColumnKind::Boolean: {
            unsigned char value = 0;
            if (GetData(column, SQL_C_BIT, value))
                row.AddBoolean(value != 0);
            else
                row.AddNull();
            return;
        }
        case TColumnKind::Text:
            if (ReadText(column))
                row.AddAnsi(WideToAnsi(text_));
            else
                row.AddNull();
            return;
        }
    }

    // The column's text into text_; false when it is null. Long texts come in pieces: every
    // call but the last reports truncation.
    bool ReadText(SQLUSMALLINT column) {
        text_.clear();
        SQLWCHAR chunk[512];
        for (;;) {
            SQLLEN indicator = 0;
            SQLRETURN rc =
                SQLGetData(statement_, column, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            Check(rc, SQL_HANDLE_STMT, statement_);
            // Tested before the length is worked out, because the null marker is a negative number
            // and not a size.
            if (indicator == SQL_NULL_DATA)
                return false;
            // The indicator tells the bytes that were left before this call, and a full chunk
            // holds 511 units plus a terminator. For 1000 characters the first call reports 2000
            // bytes and yields 511 units; the second reports 978 bytes and yields the remaining
            // 489. SQL_NO_TOTAL means that the driver does not know the length but filled the
            // chunk.
            size_t units =
                indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk)
                    ? std::size(chunk) - 1
                    : static_cast<size_t>(indicator) / sizeof(SQLWCHAR);
            text_.append(reinterpret_cast<char16_t*>(chunk), units);
            // Plain success marks the last piece; success with info means that more is waiting.
            if (rc == SQL_SUCCESS)
                break;
        }
        return true;
    }

    SQLHSTMT statement_;
    TEngineSql engineSql_;
    std::vector<AnsiString> columnNames_;
    std::vector<TColumnKind> columnKinds_;
    std::vector<TBuffer> buffers_;
    WideString text_; // the text column being read, kept to reuse its storage
    int64_t rowsAffected_ = 0;
    TOdbcBlockFetch& blockFetch_;
};

} // namespace

// Opens the connection in the order ODBC demands: environment, its version, connection handle,
// then connect. Attributes that the layer adds go after the alias's own text, with the login last.
TOdbcConnection::TOdbcConnection(const TAlias& alias, const TLogin& login)
    : dialect_(MakeDialect(alias)) {
    const bool postgres = SameText(alias.Dialect, "POSTGRESQL");
    // Goes with the Protocol option added below: HoldsTransaction reads it to know that the driver
    // undoes a failed statement by itself.
    statementRollback_ = postgres;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EDBEngineError(0, "The ODBC driver manager could not be started");
    env_ = env;
    try {
        // The version must be declared before a connection handle can be allocated from the
        // environment.
        Check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                            0),
              SQL_HANDLE_ENV, env);
        Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env);
        dbc_ = dbc;
        std::string text = alias.ConnectionString;
        // Without the separator the first added attribute would run into the alias's last value.
        if (!text.empty() && text.back() != ';')
            text += ';';
        // PostgreSQL aborts a transaction on any failing statement; its ODBC driver's
        // statement-level rollback (level 2 of the Protocol option) sets a savepoint with each
        // statement itself and rolls back to it on failure, in fewer round trips than savepoints
        // of the layer's own.
        if (postgres)
            text += "Protocol=7.4-2;";
        // An alias that sets the declare/fetch mode itself keeps it for every statement.
        const bool blockFetch = postgres && !NamesAttribute(text, "UseDeclareFetch");
        // The block size is added only when the layer controls the mode, and an alias that names
        // its own Fetch keeps it.
        if (blockFetch && !NamesAttribute(text, "Fetch"))
            text += "Fetch=" + std::to_string(kOdbcFetchRows) + ";";
        if (!login.DatabaseName.empty())
            text += "Database=" + AttributeValue(login.DatabaseName) + ";";
        text += "UID=" + AttributeValue(login.UserName) + ";PWD=" + AttributeValue(login.Password) +
                ";";
        WideString wide = AnsiToWide(text);
        Check(SQLDriverConnectW(dbc, nullptr, Wide(wide), SQL_NTS, nullptr, 0, nullptr,
                                SQL_DRIVER_NOPROMPT),
              SQL_HANDLE_DBC, dbc);
        connected_ = true;
        blockFetch_ = std::make_unique<TOdbcBlockFetch>(dbc, blockFetch);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handles are freed here, the
        // connection before the environment it came from.
        if (dbc_ != nullptr)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        throw;
    }
}

// The order is fixed by ODBC: end the transaction, disconnect, free the connection, then free the
// environment.
TOdbcConnection::~TOdbcConnection() {
    // Disconnecting is refused while a transaction is open, so it is rolled back first; what
    // fails here can no longer be reported.
    if (inTransaction_)
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    if (connected_)
        SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

// Only prepares; parameters and result columns are dealt with in Execute. The returned object
// takes over the handle and frees it.
std::unique_ptr<TDbStatement> TOdbcConnection::Prepare(const AnsiString& sql) {
    TEngineSql engineSql = dialect_->Translate(AnsiToUtf8(sql));
    SQLHSTMT statement = SQL_NULL_HSTMT;
    // While there is no statement handle yet, the driver leaves the error on the connection
    // handle.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement), SQL_HANDLE_DBC, dbc_);
    WideString text = Utf8ToWide(engineSql.Text);
    SQLRETURN rc = SQLPrepareW(statement, Wide(text), static_cast<SQLINTEGER>(text.size()));
    if (!SQL_SUCCEEDED(rc)) {
        // Freeing the handle discards its diagnostics, so they are copied out first.
        std::vector<TDBError> errors = Diagnostics(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        throw EDBEngineError(errors);
    }
    return std::make_unique<TOdbcStatement>(sql, statement, std::move(engineSql), *blockFetch_);
}

void TOdbcConnection::SetAutoCommit(bool on) {
    SQLULEN mode = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    Check(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode),
                             SQL_IS_UINTEGER),
          SQL_HANDLE_DBC, dbc_);
}

// ODBC has no call to begin a transaction: with autocommit off, the next statement opens one that
// lasts until SQLEndTran. The flag is set only after the switch succeeded.
void TOdbcConnection::StartTransaction() {
    SetAutoCommit(false);
    inTransaction_ = true;
}

// Either way the connection returns to autocommit, so that later statements outside a transaction
// are committed one by one.
void TOdbcConnection::EndTransaction(bool commit) {
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK);
    if (!SQL_SUCCEEDED(rc)) {
        // Read before the rollback below, whose own call on the same handle would replace the
        // records of the failed commit.
        std::vector<TDBError> errors = Diagnostics(SQL_HANDLE_DBC, dbc_);
        if (commit)
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        inTransaction_ = false;
        SetAutoCommit(true);
        throw EDBEngineError(errors);
    }
    // Dropped before SetAutoCommit, which can raise: the transaction is already over, and the
    // destructor must not try to roll it back.
    inTransaction_ = false;
    SetAutoCommit(true);
}

void TOdbcConnection::Commit() {
    EndTransaction(true);
}
void TOdbcConnection::Rollback() {
    EndTransaction(false);
}

// SQLSTATE class 08 is a broken connection; class 40 (a deadlock victim, a serialization
// failure) has rolled the transaction back, except where the driver's statement-level rollback
// has undone only the statement.
bool TOdbcConnection::HoldsTransaction(const std::exception& failure) const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver that cannot answer this attribute is not taken as dead; the SQLSTATE codes then
    // decide.
    if (SQL_SUCCEEDED(SQLGetConnectAttrW(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE)
        return false;
    const auto* engineError = dynamic_cast<const EDBEngineError*>(&failure);
    // An error that did not come from the engine says nothing against the transaction, so it
    // counts as still held.
    if (engineError == nullptr)
        return true;
    for (const TDBError& error : engineError->Errors) {
        // rfind with position 0 matches only at the start: 08S01 ends the transaction, HY008 does
        // not. One such record among several is enough.
        if (error.SqlState.rfind("08", 0) == 0)
            return false;
        if (error.SqlState.rfind("40", 0) == 0 && !statementRollback_)
            return false;
    }
    return true;
}

// Uses a handle of its own for each call, so prepared statements and their bindings are not
// touched.
void TOdbcConnection::ExecuteDirect(std::string_view sql) {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement), SQL_HANDLE_DBC, dbc_);
    WideString text = AnsiToWide(sql);
    SQLRETURN rc = SQLExecDirectW(statement, Wide(text), static_cast<SQLINTEGER>(text.size()));
    std::vector<TDBError> errors;
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        errors = Diagnostics(SQL_HANDLE_STMT, statement);
    // The errors are collected before the handle is freed and raised after it, so the handle is
    // released on both paths.
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (!errors.empty())
        throw EDBEngineError(errors);
}
