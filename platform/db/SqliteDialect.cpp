// TSqliteDialect: the suite's SQL for SQLite.
#include "platform/db/SqliteDialect.h"

#include "platform/db/SqlRewrite.h"

// Passes one token list through the rewrites in turn, each working on what the previous one left;
// resolving a database qualifier can attach that database on the way.
TEngineSql TSqliteDialect::Translate(std::string_view sql) {
    std::vector<TSqlToken> tokens = TokenizeSql(sql);
    RewriteDatabaseQualifiers(tokens, schema_.SchemaFor);
    RewriteTop(tokens);
    RewriteVersion(tokens, "'SQLite ' || sqlite_version()");
    RewriteConvert(tokens);
    QualifyJoinColumns(tokens, schema_.HasColumn);
    return FinishTranslation(std::move(tokens), TPlaceholderStyle::Numbered);
}
