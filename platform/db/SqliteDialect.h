// TSqliteDialect: the suite's SQL for SQLite.
#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/JoinScoping.h"

#include <functional>
#include <string>

// What the translation needs to know of the connection's databases.
struct TSqliteSchemaAccess {
    // The schema name under which a database qualifier is reachable (attaching it when needed).
    std::function<std::string(const std::string& qualifier)> SchemaFor;
    THasColumn HasColumn;
};

class TSqliteDialect : public TSqlDialect {
public:
    explicit TSqliteDialect(TSqliteSchemaAccess schema) : schema_(std::move(schema)) {}
    TEngineSql Translate(std::string_view sql) override;

private:
    TSqliteSchemaAccess schema_;
};
