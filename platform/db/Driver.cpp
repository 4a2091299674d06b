// TDbConnection: what the drivers share (the statement savepoint made of three statements).
#include "platform/db/Driver.h"

#include <string>

void TDbConnection::RunUnderStatementSavepoint(const std::function<void()>& body) {
    const std::string savepoint(kStatementSavepoint);
    ExecuteDirect("SAVEPOINT " + savepoint);
    try {
        body();
    } catch (...) {
        ExecuteDirect("ROLLBACK TO SAVEPOINT " + savepoint);
        ExecuteDirect("RELEASE SAVEPOINT " + savepoint);
        throw;
    }
    ExecuteDirect("RELEASE SAVEPOINT " + savepoint);
}
