// TMssqlDialect: the suite's SQL as SQL Server takes it, through ODBC.
#pragma once

#include "platform/db/Dialect.h"

// The text goes to the engine unchanged but for the parameter markers.
class TMssqlDialect : public TSqlDialect {
public:
    TEngineSql Translate(std::string_view sql) override {
        return FinishTranslation(TokenizeSql(sql), TPlaceholderStyle::Positional);
    }
};
