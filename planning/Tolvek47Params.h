// TTolvek47Params: the batch parameters of a planning summary run by name.
#pragma once

#include "platform/rtl/Variant.h"

#include <string>
#include <vector>

// A selection of the values from one to the other (range marker first), and a selection of a
// list of values (list marker first), as the job's selection parameters take them. Texts here
// and in TTolvek47Params are UTF-8; the arrays hold them as wide texts, as `vantrel run` does.
Variant MarkedRange(const std::string& from, const std::string& to);
Variant MarkedList(const std::vector<std::string>& values);

// The batch parameter array of a run: queue, company and user, the job's ten parameters with the
// log switch and a trailing text, the company database and the log suffix. A selection left
// null selects everything. The defaults are step 1 alone (run mode 1), layout 1, over the first
// generated plan and the first quarter of 2004.
struct TTolvek47Params {
    std::string Queue = "Q0001";
    std::string Company = "COMP01";
    std::string User = "U01";
    std::string DataBase = "COMP01";
    std::string LogSuffix = "_plan";

    std::string PlanNo = "MRP0401";
    std::string CategoryKind = "0";
    Variant CategorySel = Variant::Null();
    Variant ItemSel = Variant::Null();
    Variant DateSel = MarkedRange("20040101", "20040331");
    Variant MonthSel = MarkedRange("200401", "200403");
    std::string BomQtyKind = "1";
    std::string Step1Layout = "1";
    Variant Tb025Sel = Variant::Null();
    std::string RunMode = "1";
    // "N" turns the log off.
    std::string LogSwitch = "Y";
    std::string TrailingText = "end";

    // The job's parameter array (element 0 is unused, then the ten parameters, the log switch
    // and the trailing text) and the whole batch parameter array around it.
    Variant JobParams() const;
    Variant BatchParams() const;
};
