// TRowBuffer: one result row as its engine gave it, turned into variants only when read.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells are packed into one byte string, so that a row is copied, stored and read back
// without an allocation per value; a text keeps the engine's encoding until it is read.
class TRowBuffer {
public:
    void Clear();
    void AddNull();
    void AddInteger(int64_t value);
    void AddFloat(double value);
    void AddBoolean(bool value);
    void AddDateTime(TDateTime value);
    void AddUtf8(std::string_view text);
    void AddAnsi(std::string_view text);
    // A value that is already a variant (null, a number, a date, a boolean or a text).
    void Add(const Variant& value);

    int Count() const { return static_cast<int>(offsets_.size()); }
    // The value of the cell at column: texts of the engine's encoding come as ANSI strings of
    // the process's code page, whole numbers as the narrowest integer variant that holds them.
    Variant Value(int column) const;
    // The cell's value as a double when it holds an integer or a float, as Value(column)
    // would convert it; false (number untouched) for any other kind of cell.
    bool Number(int column, double& number) const;
    // The same for a text cell, as an ANSI string of the process's code page.
    bool Text(int column, AnsiString& text) const;

    // The packed cells, which Assign takes back.
    std::string_view Bytes() const { return bytes_; }
    void Assign(std::string_view bytes);

private:
    enum class TCellKind : char { Null, Integer, Float, Boolean, DateTime, Utf8, Ansi };

    void Begin(TCellKind kind);
    void AddText(TCellKind kind, std::string_view text);
    template <typename T>
    void AddScalar(TCellKind kind, T value);
    template <typename T>
    T ReadScalar(size_t offset) const;
    size_t CellSize(size_t offset) const;
    size_t CellOffset(int column) const;
    std::string_view CellText(size_t offset) const;

    std::string bytes_;
    std::vector<uint32_t> offsets_; // where each cell's kind byte is
};
