// TRowBuffer: one result row as its engine gave it, turned into variants only when read.
#include "platform/db/RowBuffer.h"

#include "platform/db/ValueText.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

// Packs a result row into one byte string: each cell is a kind byte, then nothing for a null, one
// byte for a boolean, eight for a number or a date, or a 32-bit length and the characters for a
// text. The Add methods append cells in column order and note where each one starts, so a column
// is found without walking the row. Reading looks at the kind byte first and decodes just the cell
// asked for. The offsets are not part of the packed bytes, so Assign works them out again.
void TRowBuffer::Clear() {
    bytes_.clear();
    offsets_.clear();
}

// Must run before the payload is appended, since the cell's offset is the size of the bytes so
// far.
void TRowBuffer::Begin(TCellKind kind) {
    offsets_.push_back(static_cast<uint32_t>(bytes_.size()));
    bytes_ += static_cast<char>(kind);
}

template <typename T>
void TRowBuffer::AddScalar(TCellKind kind, T value) {
    Begin(kind);
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

// The offset is that of the payload, one past the kind byte, and T must be the type written there.
// memcpy is needed because a payload can start at an address that is not aligned for T.
template <typename T>
T TRowBuffer::ReadScalar(size_t offset) const {
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
}

void TRowBuffer::AddText(TCellKind kind, std::string_view text) {
    AddScalar(kind, static_cast<uint32_t>(text.size()));
    bytes_.append(text);
}

void TRowBuffer::AddNull() {
    Begin(TCellKind::Null);
}
void TRowBuffer::AddInteger(int64_t value) {
    AddScalar(TCellKind::Integer, value);
}
void TRowBuffer::AddFloat(double value) {
    AddScalar(TCellKind::Float, value);
}
void TRowBuffer::AddBoolean(bool value) {
    AddScalar(TCellKind::Boolean, static_cast<char>(value));
}
void TRowBuffer::AddDateTime(TDateTime value) {
    AddScalar(TCellKind::DateTime, value.Value);
}
void TRowBuffer::AddUtf8(std::string_view text) {
    AddText(TCellKind::Utf8, text);
}
void TRowBuffer::AddAnsi(std::string_view text) {
    AddText(TCellKind::Ansi, text);
}

// The variant's exact type is not kept: whole numbers are widened to 64 bits and floats to double,
// an empty variant becomes null, and a type not listed goes in as its text.
void TRowBuffer::Add(const Variant& value) {
    switch (value.Type()) {
    case varEmpty:
    case varNull:
        AddNull();
        return;
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        AddInteger(value.AsInt64());
        return;
    case varSingle:
    case varDouble:
        AddFloat(value.AsDouble());
        return;
    case varDate:
        AddDateTime(value.AsDate());
        return;
    case varBoolean:
        AddBoolean(value.AsBoolean());
        return;
    default:
        AddAnsi(value.AsString());
        return;
    }
}

size_t TRowBuffer::CellSize(size_t offset) const {
    switch (static_cast<TCellKind>(bytes_[offset])) {
    case TCellKind::Null:
        return 1;
    case TCellKind::Boolean:
        return 2;
    case TCellKind::Integer:
    case TCellKind::Float:
    case TCellKind::DateTime:
        return 1 + sizeof(double);
    case TCellKind::Utf8:
    case TCellKind::Ansi:
        break;
    }
    return 1 + sizeof(uint32_t) + ReadScalar<uint32_t>(offset + 1);
}

// The bytes must come from Bytes(), as the walk relies on each kind byte and text length to find
// the next cell. A null, an integer and the ANSI text "abc" take 1, 9 and 8 bytes, which gives the
// offsets 0, 1 and 10.
void TRowBuffer::Assign(std::string_view bytes) {
    bytes_.assign(bytes);
    offsets_.clear();
    for (size_t offset = 0; offset < bytes_.size(); offset += CellSize(offset))
        offsets_.push_back(static_cast<uint32_t>(offset));
}

size_t TRowBuffer::CellOffset(int column) const {
    if (column < 0 || column >= Count())
        throw EDatabaseError("The row has no column " + std::to_string(column));
    return offsets_[static_cast<size_t>(column)];
}

// A date or a boolean is refused although it is stored as a number. Integers beyond 2^53 may be
// rounded by the conversion to double.
bool TRowBuffer::Number(int column, double& number) const {
    size_t offset = CellOffset(column);
    switch (static_cast<TCellKind>(bytes_[offset])) {
    case TCellKind::Integer:
        number = static_cast<double>(ReadScalar<int64_t>(offset + 1));
        return true;
    case TCellKind::Float:
        number = ReadScalar<double>(offset + 1);
        return true;
    default:
        return false;
    }
}

std::string_view TRowBuffer::CellText(size_t offset) const {
    return std::string_view(bytes_.data() + offset + 1 + sizeof(uint32_t),
                            ReadScalar<uint32_t>(offset + 1));
}

bool TRowBuffer::Text(int column, AnsiString& text) const {
    size_t offset = CellOffset(column);
    switch (static_cast<TCellKind>(bytes_[offset])) {
    case TCellKind::Utf8:
        text = Utf8ToAnsi(CellText(offset));
        return true;
    case TCellKind::Ansi:
        text = CellText(offset);
        return true;
    default:
        return false;
    }
}

Variant TRowBuffer::Value(int column) const {
    size_t offset = CellOffset(column);
    size_t payload = offset + 1;
    switch (static_cast<TCellKind>(bytes_[offset])) {
    case TCellKind::Null:
        return Variant::Null();
    case TCellKind::Integer:
        return IntegerVariant(ReadScalar<int64_t>(payload));
    case TCellKind::Float:
        return Variant(ReadScalar<double>(payload));
    case TCellKind::Boolean:
        return Variant(bytes_[payload] != 0);
    case TCellKind::DateTime:
        return Variant(TDateTime(ReadScalar<double>(payload)));
    case TCellKind::Utf8:
    case TCellKind::Ansi:
        break;
    }
    std::string_view text = CellText(offset);
    if (static_cast<TCellKind>(bytes_[offset]) == TCellKind::Utf8)
        return Variant(Utf8ToAnsi(text));
    return Variant(text);
}
