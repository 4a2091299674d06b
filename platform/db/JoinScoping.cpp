// Qualifies the columns of ON clauses that an engine would resolve against too many tables.
#include "platform/db/JoinScoping.h"

#include <initializer_list>
#include <string_view>

namespace {

constexpr size_t npos = std::string_view::npos;

using TokenList = std::vector<TSqlToken>;

struct TTableSource {
    std::string Schema;
    std::string Table; // empty for a derived table
    // What a column is prefixed with: the alias when there is one, else the table name without its
    // schema.
    std::string Qualifier;
};

// The half-open token range of one ON condition. VisibleSources counts the leading sources parsed
// by then: in "A JOIN B ON .. JOIN C ON .." it is 2 for the first condition and 3 for the second.
struct TOnClause {
    size_t From;
    size_t To;
    size_t VisibleSources;
};

bool IsAnyWord(const TSqlToken& token, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (IsWord(token, word))
            return true;
    return false;
}

bool IsJoinWord(const TSqlToken& token) {
    return IsAnyWord(token, {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER"});
}

// Words that end a table source or an ON condition.
bool IsClauseWord(const TSqlToken& token) {
    // Join words are included so that in "A LEFT JOIN B" the word LEFT is not taken for an alias
    // of A.
    return IsJoinWord(token) ||
           IsAnyWord(token, {"ON", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT",
                             "INTERSECT", "LIMIT", "USING", "NATURAL"});
}

bool IsName(const TSqlToken& token) {
    return token.Kind == TSqlTokenKind::Word || token.Kind == TSqlTokenKind::QuotedName;
}

class TFromClauseParser {
public:
    // The index from is that of the word FROM itself; parsing starts at the next significant
    // token.
    TFromClauseParser(const TokenList& tokens, size_t from) : tokens_(tokens), at_(Next(from)) {}

    void Parse() {
        while (ParseSource()) {
            if (At(",")) {
                at_ = Next(at_);
                continue;
            }
            if (at_ != npos && IsWord(tokens_[at_], "ON"))
                ParseOnCondition();
            if (!SkipJoinWords())
                return;
        }
    }

    std::vector<TTableSource> Sources;
    std::vector<TOnClause> OnClauses;

private:
    size_t Next(size_t index) const {
        return index == npos ? npos : NextSignificant(tokens_, index);
    }
    bool At(std::string_view symbol) const { return at_ != npos && IsSymbol(tokens_[at_], symbol); }

    bool ParseSource() {
        if (at_ == npos)
            return false;
        TTableSource source;
        if (At("(")) {
            // The derived table is stepped over whole and keeps an empty Table. Its own FROM gets
            // a separate parser from QualifyJoinColumns. Without a matching parenthesis npos
            // passes through Next and ends the parse.
            at_ = Next(MatchingParen(tokens_, at_));
        } else if (IsName(tokens_[at_]) && !IsClauseWord(tokens_[at_])) {
            source.Table = tokens_[at_].Text;
            at_ = Next(at_);
            if (At(".")) {
                source.Schema = source.Table;
                at_ = Next(at_);
                if (at_ == npos || !IsName(tokens_[at_]))
                    return false;
                source.Table = tokens_[at_].Text;
                at_ = Next(at_);
            }
            source.Qualifier = source.Table;
        } else {
            return false;
        }
        ParseAlias(source);
        Sources.push_back(source);
        return true;
    }

    void ParseAlias(TTableSource& source) {
        if (at_ != npos && IsWord(tokens_[at_], "AS"))
            at_ = Next(at_);
        if (at_ == npos || !IsName(tokens_[at_]) || IsClauseWord(tokens_[at_]))
            return;
        source.Qualifier = tokens_[at_].Text;
        at_ = Next(at_);
    }

    void ParseOnCondition() {
        size_t start = at_ + 1;
        at_ = Next(at_);
        // Nested parentheses are jumped over, so a comma or clause word inside them does not end
        // the condition. A closing parenthesis met at this level belongs to an enclosing subquery.
        while (at_ != npos && !At(")") && !At(";") && !At(",") && !IsClauseWord(tokens_[at_]))
            at_ = At("(") ? Next(MatchingParen(tokens_, at_)) : Next(at_);
        size_t end = at_ == npos ? tokens_.size() : at_;
        OnClauses.push_back({start, end, Sources.size()});
    }

    // Steps over "LEFT OUTER JOIN" and the like; false when no join follows.
    bool SkipJoinWords() {
        bool joined = false;
        while (at_ != npos && IsJoinWord(tokens_[at_])) {
            joined = joined || IsWord(tokens_[at_], "JOIN");
            at_ = Next(at_);
        }
        return joined;
    }

    const TokenList& tokens_;
    size_t at_;
};

bool IsColumnReference(const TokenList& tokens, size_t index) {
    // Only a bare word qualifies: in T.ID the dot rules out both parts, and in COUNT(X) the
    // parenthesis rules out COUNT. Words such as AND still pass and are left for the column lookup
    // to reject.
    if (tokens[index].Kind != TSqlTokenKind::Word)
        return false;
    size_t before = PreviousSignificant(tokens, index);
    size_t after = NextSignificant(tokens, index);
    if (before != npos && IsSymbol(tokens[before], "."))
        return false;
    return after == npos || (!IsSymbol(tokens[after], ".") && !IsSymbol(tokens[after], "("));
}

// The only source among the first `visible` that has the column, when a later one has it too.
const TTableSource* OwnerInScope(const std::vector<TTableSource>& sources, size_t visible,
                                 const std::string& column, const THasColumn& hasColumn) {
    const TTableSource* owner = nullptr;
    size_t total = 0;
    size_t inScope = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        // A derived table has no table name to look columns up by, so it counts neither in total
        // nor in scope.
        if (sources[i].Table.empty() || !hasColumn(sources[i].Schema, sources[i].Table, column))
            continue;
        ++total;
        if (i < visible) {
            ++inScope;
            owner = &sources[i];
        }
    }
    // With sources A, B and C and two visible, an ID held by A and C gives total 2 and inScope 1,
    // so A owns it. Held by A and B, it is ambiguous within the clause itself and stays as
    // written; held by A alone, it needs no qualifier.
    return total > 1 && inScope == 1 ? owner : nullptr;
}

void QualifyOnClause(TokenList& tokens, const TOnClause& clause,
                     const std::vector<TTableSource>& sources, const THasColumn& hasColumn) {
    for (size_t i = clause.From; i < clause.To; ++i) {
        // Names inside a subquery resolve against its own FROM first, so this clause's sources
        // must not qualify them. Other parentheses are entered normally.
        bool subquery = IsSymbol(tokens[i], "(") && NextSignificant(tokens, i) != npos &&
                        IsWord(tokens[NextSignificant(tokens, i)], "SELECT");
        if (subquery) {
            i = MatchingParen(tokens, i);
            if (i == npos)
                return;
            continue;
        }
        if (!IsColumnReference(tokens, i))
            continue;
        const TTableSource* owner =
            OwnerInScope(sources, clause.VisibleSources, tokens[i].Text, hasColumn);
        // The qualifier goes into the same token, as in "A.ID", rather than into new ones:
        // inserting tokens would shift the ranges of the remaining clauses and the caller's index.
        if (owner != nullptr)
            tokens[i].Text = owner->Qualifier + "." + tokens[i].Text;
    }
}

} // namespace

void QualifyJoinColumns(TokenList& tokens, const THasColumn& hasColumn) {
    // Every FROM is visited, including those within subqueries, each with its own list of sources.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "FROM"))
            continue;
        TFromClauseParser parser(tokens, i);
        parser.Parse();
        // Rewriting starts only after the whole FROM clause is parsed, because OwnerInScope must
        // also see the tables joined after a condition to find the names they make ambiguous.
        for (const TOnClause& clause : parser.OnClauses)
            QualifyOnClause(tokens, clause, parser.Sources, hasColumn);
    }
}
