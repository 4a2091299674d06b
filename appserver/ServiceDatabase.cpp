// TServiceDatabase: the own database connection of a service object.
#include "appserver/ServiceDatabase.h"

#include "lib/VantrelINI.h"
#include "platform/db/Query.h"
#include "platform/rtl/Exceptions.h"

// Runs queries for a service object over one connection that is opened lazily. Rows and
// TablePrefix both go through Connected, which reads the configuration and logs in on the first
// call, then hands back the same TDatabase.
TServiceDatabase::TServiceDatabase() = default;
TServiceDatabase::~TServiceDatabase() = default;

TDatabase& TServiceDatabase::Connected() {
    if (database_)
        return *database_;
    TVantrelIniS config;
    if (!config.ErrorCode.empty() || !config.DBSettings.IsArray())
        throw EOleError("The server configuration names no database (" + config.ErrorCode + ")");
    auto database = std::make_unique<TDatabase>(nullptr);
    database->SetAliasName(config.DBSettings.At({0, 0}).AsString());
    database->SetLoginPrompt(false);
    TStringList& login = database->Params();
    login.Add("USER NAME=" + config.DBSettings.At({0, 1}).AsString());
    login.Add("PASSWORD=" + config.DBSettings.At({0, 2}).AsString());
    login.Add("DATABASE NAME=" + config.DBSettings.At({0, 4}).AsString());
    database->Open();
    mainDBKind_ = config.MainDBKind;
    // Stored only once Open has succeeded: if it throws, database_ stays null and the next call
    // reads the configuration and tries again.
    database_ = std::move(database);
    return *database_;
}

std::vector<std::vector<Variant>>
TServiceDatabase::Rows(const AnsiString& sql, std::initializer_list<Variant> paramValues) {
    TQuery query(nullptr);
    query.SetDatabase(&Connected());
    query.SQL().SetText(sql);
    int index = 0;
    for (const Variant& value : paramValues)
        query.Params()[index++].SetValue(value);
    query.Open();
    std::vector<std::vector<Variant>> rows;
    for (; !query.Eof(); query.Next()) {
        std::vector<Variant>& row = rows.emplace_back();
        for (int i = 0; i < query.FieldCount(); ++i)
            row.push_back(query.Fields(i)->Value());
    }
    return rows;
}

AnsiString TServiceDatabase::TablePrefix(const AnsiString& databaseName) {
    // mainDBKind_ is 0 until a connection is made, so without this call a first use would give
    // ".." even where the configured kind is 1.
    Connected();
    return databaseName + (mainDBKind_ == 1 ? "." : "..");
}
