// Fuzz target: the SQL tokenizer and the SQLite and PostgreSQL translations.
//
// Joining the tokens gives the text back. A translation keeps every string literal of the
// statement as it stands (it may only add the literal of its version expression) and never
// writes into a comment; a literal left open at the end of the text is the engine's to refuse.
#include "platform/db/PostgresDialect.h"
#include "platform/db/SqlToken.h"
#include "platform/db/SqliteDialect.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kSqliteVersionLiteral[] = "'SQLite '";

using TTexts = std::vector<std::string>;

bool IsClosedLiteral(const std::string& literal) {
    return TokenizeSql(literal + " ").size() == 2;
}

// The sorted texts of the statement's closed string literals and of its comments.
void LiteralsAndComments(std::string_view sql, TTexts& literals, TTexts& comments) {
    for (const TSqlToken& token : TokenizeSql(sql)) {
        if (token.Kind == TSqlTokenKind::String && IsClosedLiteral(token.Text))
            literals.push_back(token.Text);
        else if (token.Kind == TSqlTokenKind::Comment)
            comments.push_back(token.Text);
    }
    std::sort(literals.begin(), literals.end());
    std::sort(comments.begin(), comments.end());
}

[[noreturn]] void Fail(const char* what, std::string_view sql, const std::string& translated) {
    // Standard error is the last place to report to.
    (void)std::fprintf(stderr, "%s\nstatement: [%.*s]\ntranslated: [%s]\n", what,
                       static_cast<int>(sql.size()), sql.data(), translated.c_str());
    std::abort();
}

void CheckTranslation(std::string_view sql, const TEngineSql& engineSql) {
    TTexts literalsBefore, commentsBefore, literalsAfter, commentsAfter;
    LiteralsAndComments(sql, literalsBefore, commentsBefore);
    LiteralsAndComments(engineSql.Text, literalsAfter, commentsAfter);
    if (!std::includes(literalsAfter.begin(), literalsAfter.end(), literalsBefore.begin(),
                       literalsBefore.end()))
        Fail("a string literal was changed or lost", sql, engineSql.Text);
    TTexts added;
    std::set_difference(literalsAfter.begin(), literalsAfter.end(), literalsBefore.begin(),
                        literalsBefore.end(), std::back_inserter(added));
    for (const std::string& literal : added)
        if (literal != kSqliteVersionLiteral)
            Fail("a string literal was made up", sql, engineSql.Text);
    if (!std::includes(commentsBefore.begin(), commentsBefore.end(), commentsAfter.begin(),
                       commentsAfter.end()))
        Fail("a comment was written into", sql, engineSql.Text);
    for (int index : engineSql.Placeholders)
        if (index < 0 || index >= engineSql.ParamCount)
            Fail("a placeholder names no parameter", sql, engineSql.Text);
}

// A schema in which every table has the columns the planning joins name.
bool HasColumn(const std::string&, const std::string&, const std::string& column) {
    return column.size() == 5 &&
           (column.compare(0, 2, "MA") == 0 || column.compare(0, 2, "TA") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view sql(reinterpret_cast<const char*>(data), size);
    if (JoinSqlTokens(TokenizeSql(sql)) != sql)
        Fail("the tokens do not give the text back", sql, "");
    try {
        TSqliteDialect sqlite({[](const std::string& qualifier) { return qualifier; }, HasColumn});
        CheckTranslation(sql, sqlite.Translate(sql));
        for (TPlaceholderStyle style : {TPlaceholderStyle::Dollar, TPlaceholderStyle::Positional}) {
            TPostgresDialect postgres(style);
            CheckTranslation(sql, postgres.Translate(sql));
        }
    } catch (const Exception&) {
        // A statement the translation cannot take is refused with the platform's error.
    }
    return 0;
}
