// TField: one column of a query's result, read in the query's current record.
#include "platform/db/Field.h"

#include "platform/db/Query.h"

const Variant& TField::Value() const {
    return query_.CurrentValue(index_);
}

// Keys, sums and quantities are read in every row: a text or a number as the engine gave it
// needs no variant.
AnsiString TField::AsString() const {
    AnsiString text;
    if (query_.CurrentText(index_, text))
        return text;
    return IsNull() ? AnsiString() : Value().AsString();
}
int32_t TField::AsInteger() const {
    return IsNull() ? 0 : Value().AsInteger();
}
double TField::AsFloat() const {
    double number = 0;
    if (query_.CurrentNumber(index_, number))
        return number;
    return IsNull() ? 0.0 : Value().AsDouble();
}
TDateTime TField::AsDateTime() const {
    return IsNull() ? TDateTime() : Value().AsDate();
}
