// ParsePostgresConnInfo: the keywords and values of a PostgreSQL connection string.
#include "platform/db/PostgresConnInfo.h"

#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

// Has libpq parse the string, then copies each option that has a value, so the result does not
// depend on libpq's array, which the unique_ptr frees.
std::vector<TConnInfoOption> ParsePostgresConnInfo(const std::string& connInfo) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> parsed(
        PQconninfoParse(connInfo.c_str(), &error), PQconninfoFree);
    if (!parsed) {
        // The text is copied before PQfreemem releases it; error can still be null if memory ran
        // out.
        std::string message = error != nullptr ? error : "out of memory";
        PQfreemem(error);
        throw std::invalid_argument(message);
    }
    std::vector<TConnInfoOption> options;
    for (const PQconninfoOption* option = parsed.get(); option->keyword != nullptr; ++option)
        if (option->val != nullptr)
            options.emplace_back(option->keyword, option->val);
    return options;
}
