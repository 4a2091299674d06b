// TSession: the databases of one library, found by the name that queries refer to.
#include "platform/db/Session.h"

#include "platform/db/Database.h"

#include <algorithm>

TDatabase* TSession::FindDatabase(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TDatabase* database : databases_)
        if (SameText(database->DatabaseName(), name))
            return database;
    return nullptr;
}

void TSession::Remove(TDatabase* database) {
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

TSession& Session() {
    static TSession session;
    return session;
}
