// TSummaryBuckets: the day and month buckets of one item's MRPXB row.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

#include <array>

inline constexpr int kDayBuckets = 62;      // XB006 to XB067
inline constexpr int kMonthBuckets = 10;    // XB139 to XB148, from MonthFrom
inline constexpr int kDateMonthBuckets = 3; // XB149 to XB151, from DateFrom

// The dates and months the buckets stand for, worked out once per run from DateFrom, DateTo and
// MonthFrom.
struct TBucketKeys {
    std::array<AnsiString, kDayBuckets> Days;             // DateFrom + k days, yyyymmdd
    std::array<AnsiString, kDateMonthBuckets> DateMonths; // DateFrom + k months, yyyymm
    std::array<AnsiString, kMonthBuckets> Months;         // MonthFrom + k months, yyyymm01
    AnsiString DateFrom;
    AnsiString DateTo;

    static TBucketKeys For(const AnsiString& dateFrom, const AnsiString& dateTo,
                           const AnsiString& monthFrom);
};

// A bucket holds the integer 0 until a quantity is added, then a floating-point sum.
class TSummaryBuckets {
public:
    void Zero();
    // Adds a detail row's TB022 to its day bucket and, inside the DateFrom window, to its
    // DateFrom month bucket: each the first bucket whose key matches.
    void AddDetail(const TBucketKeys& keys, const AnsiString& tb005, double quantity);
    // Sets the MonthFrom bucket of a month row ("yyyymm") to its quantity.
    void SetMonth(const TBucketKeys& keys, const AnsiString& yearMonth, const Variant& quantity);
    // Writes the buckets into an MRPXB value array.
    void StoreInto(Variant& mrpxbValues) const;

private:
    std::array<Variant, kDayBuckets> days_;
    std::array<Variant, kMonthBuckets> months_;
    std::array<Variant, kDateMonthBuckets> dateMonths_;
};
