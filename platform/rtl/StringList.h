// TStrings and TStringList: lists of texts with name=value access.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// The line break that Text puts after every line.
inline constexpr std::string_view kLineBreak = "\r\n";

// A list of ANSI texts. Names and values are the parts of a line before and after its first
// "="; names compare without regard to case. Descendants hear of every change through
// Changing() and Changed(), which run once per change (or once per BeginUpdate/EndUpdate pair).
class TStrings {
public:
    TStrings() = default;
    TStrings(std::initializer_list<AnsiString> lines);
    TStrings(const TStrings& other) : lines_(other.lines_) {}
    TStrings& operator=(const TStrings& other);
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    // Index errors raise EStringListError.
    const AnsiString& operator[](int index) const;
    const AnsiString& Strings(int index) const { return (*this)[index]; }
    void SetString(int index, const AnsiString& text);
    const std::vector<AnsiString>& Lines() const { return lines_; }

    int Add(const AnsiString& text);
    void Insert(int index, const AnsiString& text);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    void Assign(const TStrings& source);
    void AddStrings(const TStrings& source);

    // Position of the first line equal to text (compared as CaseSensitive says), or -1.
    virtual int IndexOf(std::string_view text) const;
    // Position of the first line whose name is name, without regard to case, or -1.
    int IndexOfName(std::string_view name) const;
    AnsiString Names(int index) const;
    AnsiString ValueFromIndex(int index) const;
    // The value of the first line named name, or "" when there is none.
    AnsiString Values(std::string_view name) const;
    // Sets the value of the first line named name, adding a line when there is none; an empty
    // value deletes the line.
    void SetValue(std::string_view name, const AnsiString& value);

    // Every line followed by a line break; assigning splits at CR, LF or CR LF.
    AnsiString Text() const;
    void SetText(std::string_view text);

    void BeginUpdate();
    void EndUpdate();

    bool CaseSensitive = false;

protected:
    virtual void Changing() {}
    virtual void Changed() {}

private:
    void Change(const std::function<void()>& edit);
    void CheckIndex(int index) const;

    std::vector<AnsiString> lines_;
    int updateCount_ = 0;
};

// A string list that reports its changes through OnChanging and OnChange.
class TStringList : public TStrings {
public:
    using TStrings::TStrings;
    TStringList(const TStringList& other) : TStrings(other) {}
    TStringList& operator=(const TStringList& other) {
        TStrings::operator=(other);
        return *this;
    }

    std::function<void(TStringList&)> OnChanging;
    std::function<void(TStringList&)> OnChange;

protected:
    void Changing() override;
    void Changed() override;
};

#pragma GCC visibility pop
