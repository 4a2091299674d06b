// The multi-row form of a single-row INSERT statement, for writing many rows in one statement.
#pragma once

#include "platform/rtl/AnsiString.h"

// " INSERT INTO T(A,B) values(:A,:B,'x')" for 3 rows gives
// " INSERT INTO T(A,B) values(:A_1,:B_1,'x'),(:A_2,:B_2,'x'),(:A_3,:B_3,'x')": the value list
// once per row, each row's parameters named apart, so that in order of first appearance they are
// the parameters of row 1, then of row 2, and so on. Raises EDatabaseError when the text has no
// "values (...)" list.
AnsiString MultiRowInsertText(const AnsiString& rowInsert, int rows);
