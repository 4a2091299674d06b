// TVarManagerS: the variable manager "VarManagerS.Class1", the system information per company.
#pragma once

#include "appserver/services/ServiceDatabase.h"
#include "platform/com/AutomationObject.h"

// GetSysInfo(companyId) replies with a two-dimensional array: row 0 the names, row 1 the
// values, one column per entry, in the order of the names. The entries are the rows of the
// table SYSINFO (COMPANY_ID, INFO_NAME, INFO_VALUE) of the login's default database; a company
// without entries replies empty.
class TVarManagerS : public TAutomationObject {
public:
    TVarManagerS();

private:
    Variant GetSysInfo(const Variant& companyId);

    TServiceDatabase database_;
};
