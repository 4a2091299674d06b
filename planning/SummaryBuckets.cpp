// TSummaryBuckets: the day and month buckets of one item's MRPXB row.
#include "planning/SummaryBuckets.h"

#include "lib/LibSys.h"

namespace {

// Sorts one item's quantities into day and month buckets and lays them out as columns of its MRPXB
// row. TBucketKeys::For works out the keys beforehand; a key and its bucket share an index, so a
// match at key k selects bucket k. Zero must run before each item, since AddDetail adds to what is
// there. StoreInto comes last, once the detail and month rows are in.
constexpr int kFirstDayColumn = 6;         // XB006
constexpr int kFirstMonthColumn = 139;     // XB139
constexpr int kFirstDateMonthColumn = 149; // XB149

void Add(Variant& bucket, double quantity) {
    bucket = Variant(bucket.AsDouble() + quantity);
}

} // namespace

TBucketKeys TBucketKeys::For(const AnsiString& dateFrom, const AnsiString& dateTo,
                             const AnsiString& monthFrom) {
    TBucketKeys keys;
    keys.DateFrom = dateFrom;
    keys.DateTo = dateTo;
    for (int k = 0; k < kDayBuckets; ++k)
        keys.Days[k] = ShiftYmdDate(Variant(dateFrom), "D", k);
    for (int k = 0; k < kDateMonthBuckets; ++k)
        keys.DateMonths[k] = ShiftYmdDate(Variant(dateFrom), "M", k).substr(0, 6);
    for (int k = 0; k < kMonthBuckets; ++k)
        keys.Months[k] = ShiftYmdDate(Variant(monthFrom + "01"), "M", k);
    return keys;
}

void TSummaryBuckets::Zero() {
    days_.fill(Variant(0));
    months_.fill(Variant(0));
    dateMonths_.fill(Variant(0));
}

// DateTo limits the month buckets alone: with DateFrom 20040101 and DateTo 20040131, a row of
// 20040215 still goes to day bucket 45 but to no month bucket. Comparing texts orders the dates
// because yyyymmdd has a fixed width.
void TSummaryBuckets::AddDetail(const TBucketKeys& keys, const AnsiString& tb005, double quantity) {
    for (int k = 0; k < kDayBuckets; ++k) {
        if (keys.Days[k] == tb005) {
            Add(days_[k], quantity);
            break;
        }
    }
    if (!(keys.DateFrom <= tb005 && tb005 <= keys.DateTo))
        return;
    for (int k = 0; k < kDateMonthBuckets; ++k) {
        if (keys.DateMonths[k] == tb005.substr(0, 6)) {
            Add(dateMonths_[k], quantity);
            return;
        }
    }
}

// Assigns where AddDetail adds, so a second row for the same month replaces the first. A month
// that matches no key is ignored.
void TSummaryBuckets::SetMonth(const TBucketKeys& keys, const AnsiString& yearMonth,
                               const Variant& quantity) {
    for (int k = 0; k < kMonthBuckets; ++k) {
        if (keys.Months[k] == yearMonth + "01") {
            months_[k] = Variant(quantity.AsDouble());
            return;
        }
    }
}

void TSummaryBuckets::StoreInto(Variant& mrpxbValues) const {
    // Columns count from 1 and elements from 0, so XB006 is element 5.
    for (int k = 0; k < kDayBuckets; ++k)
        mrpxbValues[kFirstDayColumn - 1 + k] = days_[k];
    for (int k = 0; k < kMonthBuckets; ++k)
        mrpxbValues[kFirstMonthColumn - 1 + k] = months_[k];
    for (int k = 0; k < kDateMonthBuckets; ++k)
        mrpxbValues[kFirstDateMonthColumn - 1 + k] = dateMonths_[k];
}
