// The rewrite of compared string literals into parameters, case by case.
#include "platform/db/SqlToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs ParameterizeComparedLiterals over a table of SQL texts and checks both the text and the
// values it gives back. Each row holds a statement, the text expected once the literals are
// replaced by ":V" and a number counted from 1, and the literals taken out, in the order of those
// numbers. A row whose Text equals its Sql and whose Values are empty says that the statement must
// come back unchanged.
struct TComparedLiteralsCase {
    const char* Name;
    const char* Sql;
    const char* Text;
    std::vector<std::string> Values;
};

// Only a literal right after a comparison operator is taken, blanks and comments aside: of z='e'
// 'f' only e becomes :V1. Doubled quotes are undone in the value, so '''' gives one quote. A
// statement with a parameter of its own, before or after the literal, keeps all its literals,
// while a colon inside a literal or a comment, or the :: of a cast, does not count as a parameter.
const TComparedLiteralsCase kComparedLiterals[] = {
    {"opening value statement",
     " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='ITEM1' AND "
     "SubString(TB005,1,6)='200402' ORDER BY TB005 ",
     " Select TOP 1 TB006 From $$MRPTB Where TB001=:V1 AND TB002=:V2 AND "
     "SubString(TB005,1,6)=:V3 ORDER BY TB005 ",
     {"P1", "ITEM1", "200402"}},
    {"every comparison operator",
     "a='1' or b<>'2' or c!='3' or d<'4' or e>'5' or f<='6' or g>='7'",
     "a=:V1 or b<>:V2 or c!=:V3 or d<:V4 or e>:V5 or f<=:V6 or g>=:V7",
     {"1", "2", "3", "4", "5", "6", "7"}},
    {"blanks and comments between",
     "a = /* x */ 'v' and b=-- y\n\t'w'",
     "a = /* x */ :V1 and b=-- y\n\t:V2",
     {"v", "w"}},
    {"doubled quotes",
     "a='A''B' and b='' and c=''''",
     "a=:V1 and b=:V2 and c=:V3",
     {"A'B", "", "'"}},
    {"unterminated literal", "a='P1' and b='ITEM", "a=:V1 and b='ITEM", {"P1"}},
    {"unterminated after a doubled quote", "a='P1' and b='A''", "a=:V1 and b='A''", {"P1"}},
    {"literals not after a comparison",
     "select 'a', '$$' from T where x in ('b','c') and y like 'd%' and z='e' 'f' group by 'g'",
     "select 'a', '$$' from T where x in ('b','c') and y like 'd%' and z=:V1 'f' group by 'g'",
     {"e"}},
    {"quoted names and comments keep their quotes",
     "select \"a='b'\", [c='d'] from T where e='f' -- g='h'\n/* i='j' */",
     "select \"a='b'\", [c='d'] from T where e=:V1 -- g='h'\n/* i='j' */",
     {"f"}},
    {"parameter markers in literals and comments",
     "a=':P' -- :Q\n and b='x'::text",
     "a=:V1 -- :Q\n and b=:V2::text",
     {":P", "x"}},
    {"own parameter first", "a=:P and b='x'", "a=:P and b='x'", {}},
    {"own parameter last", "a='x' and b=:P", "a='x' and b=:P", {}},
    {"no literals", "select 1 from T where a=1", "select 1 from T where a=1", {}},
    {"empty", "", "", {}},
};

TEST(ComparedLiterals, BecomeParametersInTheirOrder) {
    for (const TComparedLiteralsCase& c : kComparedLiterals) {
        SCOPED_TRACE(c.Name);
        TComparedLiterals shape = ParameterizeComparedLiterals(c.Sql, ":V");
        EXPECT_EQ(shape.Text, c.Text);
        EXPECT_EQ(shape.Values, c.Values);
    }
}

} // namespace
