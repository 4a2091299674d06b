// TSession: the databases of one library, found by the name that queries refer to.
#pragma once

#include <string_view>
#include <vector>

class TDatabase;

// Every TDatabase joins the session of the library it lives in when it is created and leaves it
// when it is destroyed; each batch library carries its own session.
class TSession {
public:
    int DatabaseCount() const { return static_cast<int>(databases_.size()); }
    TDatabase* Databases(int index) const { return databases_.at(static_cast<size_t>(index)); }
    // The first database, in order of creation, whose DatabaseName is name (without regard to
    // case); nullptr when there is none.
    TDatabase* FindDatabase(std::string_view name) const;

private:
    friend class TDatabase;
    void Add(TDatabase* database) { databases_.push_back(database); }
    void Remove(TDatabase* database);

    std::vector<TDatabase*> databases_;
};

TSession& Session();
