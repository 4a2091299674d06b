// TStrings and TStringList: lists of texts with name=value access.
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"

// Keeps a list of texts in lines_, with lookup by whole line or by the name before "=". Edits pass
// through Change, which calls Changing before and Changed after, unless updateCount_ shows an open
// BeginUpdate; the matching last EndUpdate then reports once for the whole batch. TStringList
// passes both notices to its handlers. Indexes are checked before Change, so a bad one raises
// EStringListError without any notice.
TStrings::TStrings(std::initializer_list<AnsiString> lines) : lines_(lines) {}

TStrings& TStrings::operator=(const TStrings& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

void TStrings::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::Change(const std::function<void()>& edit) {
    if (updateCount_ == 0)
        Changing();
    edit();
    if (updateCount_ == 0)
        Changed();
}

const AnsiString& TStrings::operator[](int index) const {
    CheckIndex(index);
    return lines_[static_cast<size_t>(index)];
}

void TStrings::SetString(int index, const AnsiString& text) {
    CheckIndex(index);
    Change([&] { lines_[static_cast<size_t>(index)] = text; });
}

int TStrings::Add(const AnsiString& text) {
    Change([&] { lines_.push_back(text); });
    return Count() - 1;
}

// An index equal to Count() is allowed and appends.
void TStrings::Insert(int index, const AnsiString& text) {
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    Change([&] { lines_.insert(lines_.begin() + index, text); });
}

void TStrings::Delete(int index) {
    CheckIndex(index);
    Change([&] { lines_.erase(lines_.begin() + index); });
}

// An already empty list gives no notice.
void TStrings::Clear() {
    if (lines_.empty())
        return;
    Change([&] { lines_.clear(); });
}

void TStrings::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    Change([&] { std::swap(lines_[static_cast<size_t>(a)], lines_[static_cast<size_t>(b)]); });
}

void TStrings::Assign(const TStrings& source) {
    if (this == &source)
        return;
    // Copied before Changing runs, so a handler that touches source cannot alter what is assigned.
    std::vector<AnsiString> copy = source.lines_;
    Change([&] { lines_ = std::move(copy); });
}

void TStrings::AddStrings(const TStrings& source) {
    // The copy lets a list be added to itself: inserting a vector's own range into it is
    // undefined.
    std::vector<AnsiString> copy = source.lines_;
    Change([&] { lines_.insert(lines_.end(), copy.begin(), copy.end()); });
}

int TStrings::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i) {
        const AnsiString& line = lines_[static_cast<size_t>(i)];
        if (CaseSensitive ? line == text : SameText(line, text))
            return i;
    }
    return -1;
}

// CaseSensitive plays no part here: names match by SameText. Lines without "=" are skipped and the
// first match wins.
int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const AnsiString& line = lines_[static_cast<size_t>(i)];
        size_t eq = line.find('=');
        if (eq != AnsiString::npos && SameText(std::string_view(line).substr(0, eq), name))
            return i;
    }
    return -1;
}

AnsiString TStrings::Names(int index) const {
    const AnsiString& line = (*this)[index];
    size_t eq = line.find('=');
    return eq == AnsiString::npos ? AnsiString() : line.substr(0, eq);
}

// Splits at the first "=" only: "a=b=c" has the name "a" and the value "b=c".
AnsiString TStrings::ValueFromIndex(int index) const {
    const AnsiString& line = (*this)[index];
    size_t eq = line.find('=');
    return eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1);
}

// An absent name and an empty value both give an empty text; IndexOfName tells them apart.
AnsiString TStrings::Values(std::string_view name) const {
    int index = IndexOfName(name);
    return index < 0 ? AnsiString() : ValueFromIndex(index);
}

// An empty value deletes the line, or does nothing when the name is absent. Only the first line of
// that name is affected, and a replaced line takes the spelling of name passed in.
void TStrings::SetValue(std::string_view name, const AnsiString& value) {
    int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    AnsiString line = AnsiString(name) + "=" + value;
    if (index < 0)
        Add(line);
    else
        SetString(index, line);
}

AnsiString TStrings::Text() const {
    AnsiString text;
    for (const AnsiString& line : lines_) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

void TStrings::SetText(std::string_view text) {
    // The lines are copied out before lines_ is replaced, since the views from SplitLines point
    // into text.
    std::vector<AnsiString> lines;
    for (std::string_view line : SplitLines(text))
        lines.emplace_back(line);
    Change([&] { lines_ = std::move(lines); });
}

void TStrings::BeginUpdate() {
    if (updateCount_++ == 0)
        Changing();
}

void TStrings::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ == 0)
        return;
    // The count is already 0 when Changed runs, so an OnChange handler that edits the list
    // triggers a further notice.
    if (--updateCount_ == 0)
        Changed();
}

void TStringList::Changing() {
    if (OnChanging)
        OnChanging(*this);
}

void TStringList::Changed() {
    if (OnChange)
        OnChange(*this);
}
