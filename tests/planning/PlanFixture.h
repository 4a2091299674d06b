// TPlanRow: a plan row of a test fixture, and the INSERT statements that put rows and their
// items' master rows into the company database.
#pragma once

#include <array>
#include <string>
#include <vector>

// One plan row (MRPTB). Its plan item (MRPTA) and the item's master rows are made from the item
// code X, so that every column the summary copies shows where it came from:
//   MRPTA  TA003 = Kind, TA004 = "T" + X
//   INVMB  MB004 = "U" + X, MB010 = X, MB011 = "01", MB017 = "W" + X, MB068 = "P" + X
//   KBMMA  MA005 = "J" + X, MA029 = "L" + X      KBMMJ  MJ001 = "J" + X, MJ003 = "M" + X
//   BOMMC  MC005 = "C" + X
//   MRPTB  TB021 = "R" + X, TB026 = "N" + TB025 (empty when TB025 is)
// TB003 numbers the rows in the order given ("0001", ...); the first row of a plan item gives
// its Kind.
struct TPlanRow {
    std::string Item = "A100";
    std::string Date{};                 // TB005
    double Quantity = 0;                // TB022
    std::string Group = "G1";           // TB025
    std::string Kind = "M";             // TA003
    double Opening = 0;                 // TB006
    std::array<double, 13> Movements{}; // TB007 to TB019
    std::string Tb029{};                // "Y" leaves the row out of details and month sums
    std::string Plan = "MRP0401";
};

// The statements (one per line, each ending with ";") for the rows, their plan items and the
// master rows of their items.
std::string PlanScript(const std::vector<TPlanRow>& rows);
