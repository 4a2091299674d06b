// TSqlDialect: turns a statement of the suite's SQL into the text an engine runs.
#pragma once

#include "platform/db/SqlParameters.h"
#include "platform/rtl/AnsiString.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One statement as an engine runs it.
struct TEngineSql {
    std::string Text; // UTF-8, with the engine's placeholders
    int ParamCount = 0;
    // For every placeholder in text order, the index of its parameter.
    std::vector<int> Placeholders;
    // True when the engine reports unquoted names in lower case; ColumnSpellings then maps the
    // lower-case form of every name in the statement back to its spelling there.
    bool FoldsNames = false;
    std::map<std::string, std::string> ColumnSpellings;

    // The field name for a result column as the engine names it (UTF-8): a folded name gets the
    // spelling of the statement, or upper case when the statement does not spell it (the
    // columns of `T.*`), as the suite's tables name their columns.
    AnsiString ColumnName(std::string_view engineName) const;
};

class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;
    // Translates a UTF-8 statement.
    virtual TEngineSql Translate(std::string_view sql) = 0;
};

// Fills Text, ParamCount and Placeholders from the rewritten tokens.
TEngineSql FinishTranslation(std::vector<TSqlToken> tokens, TPlaceholderStyle style);
