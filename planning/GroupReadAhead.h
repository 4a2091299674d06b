// TGroupReadAhead: the sums and opening values of a group's items, read with one statement each.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

#include <array>
#include <unordered_map>
#include <vector>

// What the per-row statements of a step would read for one item, date or month, read for all
// items of a group (the BOMMF sums for all items of a step) at once. A part that could not be
// read is absent, and its rows are read one statement at a time.
class TGroupReadAhead {
public:
    using TSums = std::array<double, 13>;
    struct TMonthRow {
        AnsiString Month;
        Variant Quantity;
        TSums Sums;
    };
    using TBommf = std::array<double, 5>; // SUM1 to SUM5

    // Forgets the group's parts (the BOMMF sums stay for the step).
    void ClearGroup();
    void ClearStep();

    void SetDateSumsRead() { dateSumsRead_ = true; }
    void AddDateSums(const AnsiString& item, const AnsiString& date, const TSums& sums);
    // The item's sums on the date; nullptr when they are to be read on their own.
    const TSums* DateSums(const AnsiString& item, const AnsiString& date) const;

    void SetMonthSumsRead() { monthSumsRead_ = true; }
    void AddMonthRow(const AnsiString& item, TMonthRow row);
    bool MonthSumsRead() const { return monthSumsRead_; }
    // The item's month rows in the order read; empty when it has none.
    const std::vector<TMonthRow>& MonthRows(const AnsiString& item) const;

    void SetOpeningValuesRead() { openingsRead_ = true; }
    void AddOpeningValue(const AnsiString& item, const AnsiString& month, const Variant& value);
    // The item's first TB006 in the month; nullptr when it is to be asked for on its own.
    const Variant* OpeningValue(const AnsiString& item, const AnsiString& month) const;

    void SetBommfRead() { bommfRead_ = true; }
    bool BommfRead() const { return bommfRead_; }
    void AddBommf(const AnsiString& mf001, const AnsiString& mf002, const TBommf& sums);
    // The sums of MF001 and MF002; nullptr when there are none.
    const TBommf* Bommf(const AnsiString& mf001, const AnsiString& mf002) const;

private:
    static AnsiString Key(const AnsiString& first, const AnsiString& second);

    bool dateSumsRead_ = false;
    bool monthSumsRead_ = false;
    bool openingsRead_ = false;
    bool bommfRead_ = false;
    std::unordered_map<AnsiString, TSums> dateSums_;
    std::unordered_map<AnsiString, std::vector<TMonthRow>> monthRows_;
    std::unordered_map<AnsiString, Variant> openings_;
    std::unordered_map<AnsiString, TBommf> bommf_;
};
