// TVarManagerS: the variable manager "VarManagerS.Class1", the system information per company.
#include "appserver/services/VarManagerS.h"

// Answers GetSysInfo, registered here with one argument, by reading the company's entries through
// database_ and turning the fetched rows into the columns of the reply.
TVarManagerS::TVarManagerS() {
    AddMethod("GetSysInfo", 1, [this](std::span<Variant> args) { return GetSysInfo(args[0]); });
}

Variant TVarManagerS::GetSysInfo(const Variant& companyId) {
    std::vector<std::vector<Variant>> rows =
        database_.Rows("SELECT INFO_NAME, INFO_VALUE FROM SYSINFO WHERE COMPANY_ID = :COMPANY_ID "
                       "ORDER BY INFO_NAME",
                       {Variant(VarToStr(companyId))});
    if (rows.empty())
        return Variant();
    // Array bounds are inclusive: three entries give lastColumn 2 and a 2 by 3 array. No entries
    // would give -1, hence the return above.
    int lastColumn = static_cast<int>(rows.size()) - 1;
    Variant reply = Variant::CreateArray({VarArrayBound{0, 1}, VarArrayBound{0, lastColumn}});
    for (int column = 0; column <= lastColumn; ++column) {
        reply.At({0, column}) = rows[column][0];
        reply.At({1, column}) = rows[column][1];
    }
    return reply;
}
