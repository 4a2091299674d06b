// TPostgresDialect: the suite's SQL for PostgreSQL, through libpq or through ODBC.
#pragma once

#include "platform/db/Dialect.h"

// Database qualifiers name schemas; unquoted names fold to lower case.
class TPostgresDialect : public TSqlDialect {
public:
    explicit TPostgresDialect(TPlaceholderStyle placeholders) : placeholders_(placeholders) {}
    TEngineSql Translate(std::string_view sql) override;

private:
    TPlaceholderStyle placeholders_;
};
