// ANSI-code-page byte strings, UTF-16 wide strings, code-page conversion and text helpers.
#include "platform/rtl/AnsiString.h"

#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <mutex>
#include <utility>

namespace {

// Guards the iconv descriptors and what is known of iconv's names. The caches are plain statics,
// not thread-locals: a thread-local with a destructor would keep every batch library that
// converts a text from being unloaded until its thread ends.
std::mutex& IconvMutex() {
    static std::mutex mutex;
    return mutex;
}

bool IconvKnows(const std::string& name) {
    static std::map<std::string, bool> known;
    auto it = known.find(name);
    if (it != known.end())
        return it->second;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    bool usable = cd != reinterpret_cast<iconv_t>(-1);
    if (usable)
        iconv_close(cd);
    known.emplace(name, usable);
    return usable;
}

// The iconv name of a code page. A code page that iconv does not know is taken as ASCII, so its
// non-ASCII characters become "?" rather than passing through unconverted.
constexpr int kCodePageUtf16 = 1200;

std::string IconvName(int codePage) {
    switch (codePage) {
    case kCodePageUtf8:
        return "UTF-8";
    case kCodePageUtf16:
        return "UTF-16LE";
    default: {
        std::string name = "CP" + std::to_string(codePage);
        return IconvKnows(name) ? name : "ASCII";
    }
    }
}

// One open iconv descriptor per direction, used under IconvMutex.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& [key, cd] : handles_)
            iconv_close(cd);
    }
    iconv_t Get(const std::string& from, const std::string& to) {
        auto key = std::make_pair(from, to);
        auto it = handles_.find(key);
        if (it != handles_.end()) {
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1))
            handles_.emplace(key, cd);
        return cd;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> handles_;
};

iconv_t OpenConverter(const std::string& from, const std::string& to) {
    static IconvCache cache;
    return cache.Get(from, to);
}

bool IsAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

bool IsAscii(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x80)
            return false;
    return true;
}

bool IsUtf16Unit(const char* at, char16_t low, char16_t high) {
    char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(at[0]) |
                                          static_cast<unsigned char>(at[1]) << 8);
    return unit >= low && unit <= high;
}

// Bytes to skip at an input position that cannot be converted: the whole character of the source
// code page that starts there (a UTF-16 surrogate pair, a UTF-8 sequence, a double-byte
// character), so that one character gives one replacement. A byte that starts no character of
// the code page is skipped alone, and so is a lead byte before an ASCII byte: that byte is read
// again as itself, so that a broken character never swallows a quote, a blank or a delimiter
// (in an SQL literal "\x81''" must stay a lead byte and a doubled quote).
size_t FailedCharLength(const char* in, size_t inLeft, int fromCodePage) {
    if (fromCodePage == kCodePageUtf16) {
        if (inLeft >= 4 && IsUtf16Unit(in, 0xD800, 0xDBFF) && IsUtf16Unit(in + 2, 0xDC00, 0xDFFF))
            return 4;
        return std::min<size_t>(2, inLeft);
    }
    auto lead = static_cast<unsigned char>(in[0]);
    if (fromCodePage == kCodePageUtf8) {
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        size_t n = 1;
        while (n < length && n < inLeft && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80)
            ++n;
        return n;
    }
    bool trailFollows = inLeft >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]), fromCodePage);
    return IsLeadByte(lead, fromCodePage) && trailFollows ? 2 : 1;
}

// Converts bytes between two code pages. An input character that cannot be converted is
// replaced by `replacement` (already in the target encoding) and skipped.
std::string Recode(std::string_view input, int fromCodePage, int toCodePage,
                   std::string_view replacement) {
    std::lock_guard<std::mutex> lock(IconvMutex());
    const std::string from = IconvName(fromCodePage);
    const std::string to = IconvName(toCodePage);
    iconv_t cd = OpenConverter(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EConvertError("Cannot convert text from " + from + " to " + to);
    std::string out;
    out.reserve(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (incomplete sequence at the end): replace one character and go on.
        out.append(replacement);
        size_t skip = FailedCharLength(in, inLeft, fromCodePage);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    return out;
}

std::string_view AsBytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

WideString FromBytes(const std::string& bytes) {
    WideString result(bytes.size() / 2, u'\0');
    std::copy(bytes.data(), bytes.data() + result.size() * 2,
              reinterpret_cast<char*>(result.data()));
    return result;
}

const std::string kQuestionMarkUtf16("?\0", 2);

} // namespace

int GetACP() {
    const char* value = EnvironmentValue("VANTREL_ACP");
    int codePage = 0;
    if (value != nullptr && TryStrToInt(value, codePage) && codePage > 0)
        return codePage;
    return kCodePageGBK;
}

bool IsKnownCodePage(int codePage) {
    std::lock_guard<std::mutex> lock(IconvMutex());
    return IconvName(codePage) != "ASCII";
}

WideString AnsiToWide(std::string_view text, int codePage) {
    if (IsAscii(text))
        return WideString(text.begin(), text.end());
    return FromBytes(Recode(text, codePage, kCodePageUtf16, kQuestionMarkUtf16));
}

AnsiString WideToAnsi(std::u16string_view text, int codePage) {
    if (IsAscii(text))
        return AnsiString(text.begin(), text.end());
    return Recode(AsBytes(text), kCodePageUtf16, codePage, "?");
}

// As for UTF-8 below: an ASCII text converts without a look-up of the process's code page.
WideString AnsiToWide(std::string_view text) {
    if (IsAscii(text))
        return WideString(text.begin(), text.end());
    return AnsiToWide(text, GetACP());
}
AnsiString WideToAnsi(std::u16string_view text) {
    if (IsAscii(text))
        return AnsiString(text.begin(), text.end());
    return WideToAnsi(text, GetACP());
}

std::string ConvertCodePage(std::string_view text, int fromCodePage, int toCodePage) {
    if (fromCodePage == toCodePage || IsAscii(text))
        return std::string(text);
    return Recode(text, fromCodePage, toCodePage, "?");
}

std::string AnsiToUtf8(std::string_view text, int codePage) {
    return ConvertCodePage(text, codePage, kCodePageUtf8);
}
AnsiString Utf8ToAnsi(std::string_view utf8, int codePage) {
    return ConvertCodePage(utf8, kCodePageUtf8, codePage);
}
// ASCII reads the same in every code page, so an ASCII text needs no look-up of the process's
// code page (the database layer converts every text value it passes).
std::string AnsiToUtf8(std::string_view text) {
    if (IsAscii(text))
        return std::string(text);
    return AnsiToUtf8(text, GetACP());
}
AnsiString Utf8ToAnsi(std::string_view utf8) {
    if (IsAscii(utf8))
        return AnsiString(utf8);
    return Utf8ToAnsi(utf8, GetACP());
}
WideString Utf8ToWide(std::string_view utf8) {
    return AnsiToWide(utf8, kCodePageUtf8);
}
std::string WideToUtf8(std::u16string_view text) {
    return WideToAnsi(text, kCodePageUtf8);
}

bool IsLeadByte(unsigned char b, int codePage) {
    switch (codePage) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

bool IsTrailByte(unsigned char b, int codePage) {
    switch (codePage) {
    case 932:
        return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936:
        return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
    case 949:
        return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    case 950:
        return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    default:
        return false;
    }
}

size_t CharLengthAt(std::string_view text, size_t i, int codePage) {
    if (i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i]), codePage) &&
        IsTrailByte(static_cast<unsigned char>(text[i + 1]), codePage))
        return 2;
    return 1;
}

size_t CharLengthAt(std::string_view text, size_t i) {
    return CharLengthAt(text, i, GetACP());
}

size_t AnsiPos(std::string_view pattern, std::string_view text, size_t from, int codePage) {
    if (pattern.empty())
        return std::string_view::npos;
    for (size_t i = from; i + pattern.size() <= text.size(); i += CharLengthAt(text, i, codePage)) {
        if (text.compare(i, pattern.size(), pattern) == 0)
            return i;
    }
    return std::string_view::npos;
}

size_t AnsiPos(std::string_view pattern, std::string_view text, size_t from) {
    return AnsiPos(pattern, text, from, GetACP());
}

namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimLeftView(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRightView(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// Numbers may stand between blanks.
std::string_view StripSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

AnsiString TrimLeft(std::string_view text) {
    return AnsiString(TrimLeftView(text));
}
AnsiString TrimRight(std::string_view text) {
    return AnsiString(TrimRightView(text));
}
std::string_view TrimView(std::string_view text) {
    return TrimLeftView(TrimRightView(text));
}
AnsiString Trim(std::string_view text) {
    return AnsiString(TrimView(text));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Applies fold to every single-byte character of text, stepping over double-byte characters.
template <typename Fold>
AnsiString FoldSingleBytes(std::string_view text, int codePage, Fold fold) {
    AnsiString result(text);
    if (IsAscii(text)) {
        for (char& c : result)
            c = fold(c);
        return result;
    }
    for (size_t i = 0; i < result.size();) {
        size_t length = CharLengthAt(text, i, codePage);
        if (length == 1)
            result[i] = fold(result[i]);
        i += length;
    }
    return result;
}

int CompareBytes(std::string_view a, std::string_view b) {
    int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

AnsiString UpperCase(std::string_view text, int codePage) {
    return FoldSingleBytes(text, codePage, AsciiUpper);
}

AnsiString LowerCase(std::string_view text, int codePage) {
    return FoldSingleBytes(text, codePage, AsciiLower);
}

// Bytes compare as unsigned codes (std::string_view compares through char_traits<char>, which
// compares as unsigned char).
int CompareText(std::string_view a, std::string_view b, int codePage) {
    if (IsAscii(a) && IsAscii(b)) {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            char ca = AsciiUpper(a[i]);
            char cb = AsciiUpper(b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return CompareBytes(a.substr(n), b.substr(n));
    }
    return CompareBytes(UpperCase(a, codePage), UpperCase(b, codePage));
}

bool SameText(std::string_view a, std::string_view b, int codePage) {
    return a.size() == b.size() && CompareText(a, b, codePage) == 0;
}

// ASCII texts need no look-up of the code page: names nearly always are.
AnsiString UpperCase(std::string_view text) {
    return IsAscii(text) ? UpperCase(text, kCodePageUtf8) : UpperCase(text, GetACP());
}

AnsiString LowerCase(std::string_view text) {
    return IsAscii(text) ? LowerCase(text, kCodePageUtf8) : LowerCase(text, GetACP());
}

int CompareText(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b))
        return CompareText(a, b, kCodePageUtf8);
    return CompareText(a, b, GetACP());
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

AnsiString QuotedStr(std::string_view text) {
    AnsiString result;
    result.reserve(text.size() + 2);
    result += '\'';
    for (char c : text) {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    result += '\'';
    return result;
}

AnsiString IntToStr(int64_t value) {
    return std::to_string(value);
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
    std::string_view t = StripSpaces(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (t.size() > 1 && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty())
        return false;
    uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return false;
    if (magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0))
        return false;
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool TryStrToInt(std::string_view text, int& value) {
    int64_t wide = 0;
    if (!TryStrToInt64(text, wide) || wide < INT32_MIN || wide > INT32_MAX)
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
    std::string_view t = StripSpaces(text);
    bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+'))
        t.remove_prefix(1);
    // Only digits may start the number: from_chars would also read "inf" and "nan".
    if (t.empty() || !((t.front() >= '0' && t.front() <= '9') || t.front() == '.'))
        return false;
    double magnitude = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
    if (ec != std::errc() || ptr != t.data() + t.size())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}
