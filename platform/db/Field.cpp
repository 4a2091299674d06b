// TField: one column of a query's result, read in the query's current record.
#include "platform/db/Field.h"

#include "platform/db/Query.h"

const Variant& TField::Value() const {
    return query_.CurrentValue(index_);
}

AnsiString TField::AsString() const {
    return IsNull() ? AnsiString() : Value().AsString();
}
int32_t TField::AsInteger() const {
    return IsNull() ? 0 : Value().AsInteger();
}
double TField::AsFloat() const {
    return IsNull() ? 0.0 : Value().AsDouble();
}
TDateTime TField::AsDateTime() const {
    return IsNull() ? TDateTime() : Value().AsDate();
}
