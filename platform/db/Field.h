// TField: one column of a query's result, read in the query's current record.
#pragma once

#include "platform/rtl/Variant.h"

#include <cstdint>

class TQuery;

// Values come as variants: NULL as null, integers as integers, other numbers as doubles, texts
// as ANSI strings of the process's code page. A query without a current record reads as null.
class TField {
public:
    TField(const TQuery& query, int index, AnsiString fieldName)
        : query_(query), index_(index), fieldName_(std::move(fieldName)) {}
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const AnsiString& FieldName() const { return fieldName_; }
    int Index() const { return index_; }

    const Variant& Value() const;
    bool IsNull() const { return Value().IsEmptyOrNull(); }
    // A null value gives "", 0 or day 0; other values convert with the variant's rules.
    AnsiString AsString() const;
    int32_t AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;

private:
    const TQuery& query_;
    int index_;
    AnsiString fieldName_;
};
