// TStatementCache: prepared statements that queries released, kept for the next query of the text.
#include "platform/db/StatementCache.h"

// Keeps released statements in a list, newest first, and finds them by source text through a
// multimap of list iterators. Put adds at the front and drops the last one when over capacity;
// Take moves a match out to the caller, which then owns it. The index keys are views into the
// statements' own texts, so an entry must leave the index before its statement is destroyed.
std::unique_ptr<TDbStatement> TStatementCache::Take(std::string_view sql) {
    auto found = index_.find(sql);
    if (found == index_.end())
        return nullptr;
    TIdleList::iterator position = found->second;
    std::unique_ptr<TDbStatement> statement = std::move(*position);
    index_.erase(found);
    idle_.erase(position);
    return statement;
}

void TStatementCache::Put(std::unique_ptr<TDbStatement> statement) {
    idle_.push_front(std::move(statement));
    index_.emplace(std::string_view(idle_.front()->SourceText()), idle_.begin());
    if (idle_.size() > capacity_)
        Forget(std::prev(idle_.end()));
}

void TStatementCache::Forget(TIdleList::iterator position) {
    auto [first, last] = index_.equal_range(std::string_view((*position)->SourceText()));
    for (auto entry = first; entry != last; ++entry) {
        // Several idle statements may share one text, so only the entry pointing at this very
        // position goes.
        if (entry->second == position) {
            index_.erase(entry);
            break;
        }
    }
    idle_.erase(position);
}

void TStatementCache::Clear() {
    index_.clear();
    idle_.clear();
}
