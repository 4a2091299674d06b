// TCounterS: the counter service "CounterS.Class1", which answers named requests.
#pragma once

#include "appserver/services/ServiceDatabase.h"
#include "platform/com/AutomationObject.h"

#include <map>
#include <utility>

// GetCounter(requestName byref, requestValue byref, context) answers the request "SimpleSQL":
// requestValue is the array (statement, " TB006 ", "", "N"), of which the statement is run; its
// "$$" table prefix becomes the database name of the context array (CompanyID, DataBaseName).
// The reply is an array of rows, each an array of column values; a statement without rows, an
// unknown request name and a database name that is not a plain identifier reply empty.
class TCounterS : public TAutomationObject {
public:
    TCounterS();

private:
    Variant GetCounter(const Variant& requestName, const Variant& requestValue,
                       const Variant& context);
    Variant SimpleSQL(const Variant& requestValue, const Variant& context);
    // The text the engine runs for a statement shape on the company database databaseName: its
    // "$$" outside literals replaced by the database's table prefix.
    const AnsiString& EngineText(AnsiString shapeText, const AnsiString& databaseName);

    TServiceDatabase database_;
    // The engine texts by shape and database name, made once each; a caller that sends ever new
    // shapes empties it now and then instead of growing it.
    std::map<std::pair<AnsiString, AnsiString>, AnsiString> engineTexts_;
};
