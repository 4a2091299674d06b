// TStatementCache: prepared statements that queries released, kept for the next query of the text.
#pragma once

#include "platform/db/Driver.h"

#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

// Holds at most `capacity` idle statements; the one released longest ago goes first.
class TStatementCache {
public:
    explicit TStatementCache(size_t capacity = 256) : capacity_(capacity) {}

    // An idle statement prepared from exactly this text, or nullptr.
    std::unique_ptr<TDbStatement> Take(std::string_view sql);
    void Put(std::unique_ptr<TDbStatement> statement);
    void Clear();
    size_t Size() const { return idle_.size(); }

private:
    using TIdleList = std::list<std::unique_ptr<TDbStatement>>;
    void Forget(TIdleList::iterator position);

    size_t capacity_;
    TIdleList idle_; // most recently released first
    // Keyed by the statements' own source texts, which live as long as their entries.
    std::unordered_multimap<std::string_view, TIdleList::iterator> index_;
};
