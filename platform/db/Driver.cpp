// TDbConnection: what the drivers share (the statement savepoint made of three statements).
#include "platform/db/Driver.h"

#include <exception>
#include <string>

void TDbConnection::RunUnderStatementSavepoint(const std::function<void()>& body) {
    const std::string savepoint(kStatementSavepoint);
    ExecuteDirect("SAVEPOINT " + savepoint);
    try {
        body();
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        try {
            ExecuteDirect("ROLLBACK TO SAVEPOINT " + savepoint);
            ExecuteDirect("RELEASE SAVEPOINT " + savepoint);
        } catch (const std::exception&) {
            // The statement's own error is the one to report; a transaction whose savepoint
            // cannot be rolled back is found lost by the caller.
        }
        std::rethrow_exception(failure);
    }
    ExecuteDirect("RELEASE SAVEPOINT " + savepoint);
}
