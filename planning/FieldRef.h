// TFieldRef: a field that a job reads in every row, looked up by name only when it may have moved.
#pragma once

#include "platform/db/Query.h"

// Holds the field of the query it was last asked for while the query keeps its field objects,
// so that a statement run per row costs no name look-up per row. A closed query is asked by name
// every time, which raises as FieldByName does.
class TFieldRef {
public:
    explicit TFieldRef(const char* name) : name_(name) {}

    TField* In(TQuery* query) {
        if (query != query_ || !query->Active() || query->FieldsSerial() != serial_) {
            field_ = query->FieldByName(name_);
            query_ = query;
            serial_ = query->FieldsSerial();
        }
        return field_;
    }
    AnsiString Text(TQuery* query) { return In(query)->AsString(); }
    double Number(TQuery* query) { return In(query)->AsFloat(); }

private:
    const char* name_;
    TQuery* query_ = nullptr;
    uint64_t serial_ = 0;
    TField* field_ = nullptr;
};
