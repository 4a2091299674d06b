// TServiceDatabase: the own database connection of a service object.
#include "appserver/services/ServiceDatabase.h"

#include "lib/VantrelINI.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Runs a service object's SQL over one connection that is opened by the first call needing it.
// Rows takes its query from PreparedQuery, which takes the connection from Connected; both are
// kept, so a repeated text is only bound, opened and read again.
constexpr size_t kMaxPreparedQueries = 64;

} // namespace

TServiceDatabase::TServiceDatabase() = default;

TServiceDatabase::~TServiceDatabase() = default;

TDatabase& TServiceDatabase::Connected() {
    if (database_)
        return *database_;
    TVantrelIniS config;
    if (!config.ErrorCode.empty() || !config.DBSettings.IsArray())
        throw EOleError("The server configuration names no database (" + config.ErrorCode + ")");
    // Held in a local until Open has succeeded: if anything here raises, database_ stays null and
    // the next call starts over.
    auto database = std::make_unique<TDatabase>(nullptr);
    database->SetAliasName(config.DBSettings.At({0, 0}).AsString());
    database->SetLoginPrompt(false);
    TStringList& login = database->Params();
    login.Add("USER NAME=" + config.DBSettings.At({0, 1}).AsString());
    login.Add("PASSWORD=" + config.DBSettings.At({0, 2}).AsString());
    login.Add("DATABASE NAME=" + config.DBSettings.At({0, 4}).AsString());
    database->Open();
    mainDBKind_ = config.MainDBKind;
    database_ = std::move(database);
    return *database_;
}

TQuery& TServiceDatabase::PreparedQuery(const AnsiString& sql) {
    auto found = queries_.find(sql);
    if (found != queries_.end())
        return *found->second;
    TDatabase& database = Connected();
    // With 64 texts held, the next new one destroys every kept query, so a reference from an
    // earlier call must not be used after this one.
    if (queries_.size() >= kMaxPreparedQueries)
        queries_.clear();
    auto query = std::make_unique<TQuery>(nullptr);
    query->SetDatabase(&database);
    query->SQL().SetText(sql);
    // Prepared before it enters the map, so a text whose Prepare raises is not kept.
    query->Prepare();
    return *queries_.emplace(sql, std::move(query)).first->second;
}

std::vector<std::vector<Variant>> TServiceDatabase::Rows(const AnsiString& sql,
                                                         const std::vector<Variant>& paramValues) {
    TQuery& query = PreparedQuery(sql);
    for (size_t i = 0; i < paramValues.size(); ++i)
        query.Params()[static_cast<int>(i)].SetValue(paramValues[i]);
    std::vector<std::vector<Variant>> rows;
    query.Open();
    try {
        for (; !query.Eof(); query.Next()) {
            std::vector<Variant>& row = rows.emplace_back();
            for (int i = 0; i < query.FieldCount(); ++i)
                row.push_back(query.Fields(i)->Value());
        }
    } catch (...) {
        // The query stays in queries_ after an error, so it is closed here for the next call to
        // bind and open it afresh.
        query.Close();
        throw;
    }
    query.Close();
    return rows;
}

AnsiString TServiceDatabase::TablePrefix(const AnsiString& databaseName) {
    // Connecting sets mainDBKind_; before that it is 0, which would pick ".." on Oracle too.
    Connected();
    return databaseName + (mainDBKind_ == 1 ? "." : "..");
}
