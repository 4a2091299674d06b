// TGroupReadAhead: the sums and opening values of a group's items, read with one statement each.
#include "planning/GroupReadAhead.h"

void TGroupReadAhead::ClearGroup() {
    dateSumsRead_ = monthSumsRead_ = openingsRead_ = false;
    dateSums_.clear();
    monthRows_.clear();
    openings_.clear();
}

void TGroupReadAhead::ClearStep() {
    ClearGroup();
    bommfRead_ = false;
    bommf_.clear();
}

// The key fields joined by a byte that no code text holds.
AnsiString TGroupReadAhead::Key(const AnsiString& first, const AnsiString& second) {
    AnsiString key;
    key.reserve(first.size() + second.size() + 1);
    key += first;
    key += '\x01';
    key += second;
    return key;
}

void TGroupReadAhead::AddDateSums(const AnsiString& item, const AnsiString& date,
                                  const TSums& sums) {
    dateSums_.emplace(Key(item, date), sums);
}

const TGroupReadAhead::TSums* TGroupReadAhead::DateSums(const AnsiString& item,
                                                        const AnsiString& date) const {
    if (!dateSumsRead_)
        return nullptr;
    auto found = dateSums_.find(Key(item, date));
    return found != dateSums_.end() ? &found->second : nullptr;
}

void TGroupReadAhead::AddMonthRow(const AnsiString& item, TMonthRow row) {
    monthRows_[item].push_back(std::move(row));
}

const std::vector<TGroupReadAhead::TMonthRow>&
TGroupReadAhead::MonthRows(const AnsiString& item) const {
    static const std::vector<TMonthRow> kNone;
    auto found = monthRows_.find(item);
    return found != monthRows_.end() ? found->second : kNone;
}

void TGroupReadAhead::AddOpeningValue(const AnsiString& item, const AnsiString& month,
                                      const Variant& value) {
    openings_.emplace(Key(item, month), value);
}

const Variant* TGroupReadAhead::OpeningValue(const AnsiString& item,
                                             const AnsiString& month) const {
    if (!openingsRead_)
        return nullptr;
    auto found = openings_.find(Key(item, month));
    return found != openings_.end() ? &found->second : nullptr;
}

void TGroupReadAhead::AddBommf(const AnsiString& mf001, const AnsiString& mf002,
                               const TBommf& sums) {
    bommf_.emplace(Key(mf001, mf002), sums);
}

const TGroupReadAhead::TBommf* TGroupReadAhead::Bommf(const AnsiString& mf001,
                                                      const AnsiString& mf002) const {
    auto found = bommf_.find(Key(mf001, mf002));
    return found != bommf_.end() ? &found->second : nullptr;
}
