// TPostgresDialect: the suite's SQL for PostgreSQL, through libpq or through ODBC.
#include "platform/db/PostgresDialect.h"

#include "platform/db/SqlRewrite.h"

// Rewrites one token list step by step into PostgreSQL's SQL, with qualifiers kept as schema
// names, and lets FinishTranslation build the text.
TEngineSql TPostgresDialect::Translate(std::string_view sql) {
    std::vector<TSqlToken> tokens = TokenizeSql(sql);
    RewriteDatabaseQualifiers(tokens, [](const std::string& qualifier) { return qualifier; });
    RewriteTop(tokens);
    RewriteVersion(tokens, "version()");
    RewriteConvert(tokens);
    // Gathered before the tokens are moved away; emplace keeps the first spelling, so Name
    // followed by NAME gives name -> Name.
    std::map<std::string, std::string> spellings;
    for (const TSqlToken& token : tokens)
        if (token.Kind == TSqlTokenKind::Word)
            spellings.emplace(LowerCase(token.Text, kCodePageUtf8), token.Text);
    TEngineSql result = FinishTranslation(std::move(tokens), placeholders_);
    result.FoldsNames = true;
    result.ColumnSpellings = std::move(spellings);
    return result;
}
