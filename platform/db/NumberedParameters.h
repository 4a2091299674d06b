// The numbered placeholders $1, $2, ... of a statement, found by the SQL tokenizer.
#pragma once

#include <string>
#include <string_view>

// The statement with every numbered placeholder $N written prefix + N ("?" gives SQLite's ?N).
// A placeholder is a "$" followed at once by digits, outside string literals, quoted names and
// comments; a "$" inside a name (a$1) is part of the name. The rest of the text is unchanged.
std::string RenumberedParameters(std::string_view sql, std::string_view prefix);

// True when the text holds nothing but blanks and comments: what an engine leaves of a text
// after its one statement.
bool HoldsNoStatement(std::string_view sql);
