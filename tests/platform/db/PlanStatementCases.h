// The statements the framework and the planning job run, with the rows the fixture gives back.
#pragma once

#include "platform/rtl/Variant.h"

#include <string>
#include <vector>

struct TStatementCase {
    std::string Name;
    std::string Sql; // as the framework holds it before the "$$" prefix is resolved
    std::vector<Variant> Params;
    std::vector<std::string> Columns; // read by name in every row
    // The expected values as texts (ANSI); "*" stands for any text that is not empty. For a
    // statement that is executed, the single value is the number of rows it changed.
    std::vector<std::vector<std::string>> Rows;
    bool Execute = false;
    // The message query: its "$$" always resolves to nothing.
    bool SystemPrefix = false;
};

// In order: the cases that write rows come before the ones that read them back.
std::vector<TStatementCase> PlanStatementCases();
