// TdmBatch: the run's HTML log, written as the run goes and put in place whole when it ends.
#include "batch/BaseBatchSD.h"

#include "lib/AlertLog.h"
#include "lib/ProgressReport.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The vendor link at the foot of every log page.
constexpr char kVendorWebAddress[] = "http://www.qvm.example/";
constexpr char kVendorName[] = "QVM";

// The entity that stands for a markup character on the page, or null for any other character.
const char* MarkupEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// The first place of c in text at or after from, or text.size().
size_t FindByte(std::string_view text, char c, size_t from) {
    if (from >= text.size())
        return text.size();
    const void* found = std::memchr(text.data() + from, c, text.size() - from);
    return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - text.data())
                            : text.size();
}

// Hands the text to write in the form it reads on the page: "&", "<" and ">" as entities, so
// that values from the database or the host never become markup. A line without markup, as
// nearly every line is, goes out in one piece. Each markup character is looked for with memchr,
// and only past the place it was last found, so that the text is read at memory speed and
// never more than once for each of the three.
template <class Write>
void ForEachPagePiece(std::string_view text, Write&& write) {
    constexpr char kMarkup[] = {'&', '<', '>'};
    size_t next[std::size(kMarkup)];
    for (size_t k = 0; k < std::size(kMarkup); ++k)
        next[k] = FindByte(text, kMarkup[k], 0);
    size_t start = 0;
    for (;;) {
        const size_t k = static_cast<size_t>(std::min_element(std::begin(next), std::end(next)) -
                                             std::begin(next));
        if (next[k] == text.size())
            break;
        write(text.substr(start, next[k] - start));
        write(std::string_view(MarkupEntity(kMarkup[k])));
        start = next[k] + 1;
        next[k] = FindByte(text, kMarkup[k], start);
    }
    write(text.substr(start));
}

// Hands each line of the text to write, ended by the page's own line break: a text that holds
// line breaks of its own (an engine's error with its detail lines) keeps its lines, each ended as
// every other line of the page is, whether it came with CR LF, a bare LF or a bare CR.
// Like ForEachPagePiece, each of the two characters is looked for only past where it was found.
template <class Write>
void ForEachPageLine(std::string_view text, Write&& write) {
    size_t nextLf = FindByte(text, '\n', 0);
    size_t nextCr = FindByte(text, '\r', 0);
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(nextLf, nextCr);
        write(text.substr(start, end - start));
        if (end == text.size())
            return;
        // A CR at the very end has no LF after it: nextLf is then text.size(), not a position.
        const bool crLf = end == nextCr && nextLf == end + 1 && nextLf < text.size();
        start = end + (crLf ? 2 : 1);
        if (nextLf < start)
            nextLf = FindByte(text, '\n', start);
        if (nextCr < start)
            nextCr = FindByte(text, '\r', start);
    }
}

// The text as it reads on the page.
AnsiString HtmlText(std::string_view text) {
    AnsiString html;
    html.reserve(text.size() + 16);
    ForEachPagePiece(text, [&html](std::string_view piece) { html.append(piece); });
    return html;
}

// A log file name stays inside the log directory and is written as given: no control character
// (a NUL would cut the name short on disk) and no delimiter, looked for by characters of the
// ANSI code page, so that the trail byte of a double-byte character is never taken for "\".
bool IsPlainFileName(std::string_view name) {
    for (size_t i = 0; i < name.size(); i += CharLengthAt(name, i)) {
        if (CharLengthAt(name, i) > 1)
            continue;
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// "D:\ERP\BatchLog" and the like name a directory on another system; created here it would land
// below the current directory.
bool IsDrivePath(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

AnsiString LogPageName(const AnsiString& queueId, const AnsiString& logSuffix) {
    return queueId + logSuffix + ".htm";
}

} // namespace

// The page's temporary file in the log directory (the directory made when missing); null, with
// an alert-log line saying why, when it cannot be made.
std::unique_ptr<TReplacingFile> TdmBatch::OpenLogPage() const {
    const AnsiString fileName = LogPageName(QueueID, LogSuffix);
    std::string reason;
    if (!IsPlainFileName(fileName))
        reason = "the file name is not a plain file name";
    else if (IsDrivePath(LogPath))
        reason = "the directory is a drive path of another system";
    else if (!ForceDirectories(AnsiToUtf8(LogPath)))
        reason = std::string("the directory cannot be made: ") + SysErrorMessage(errno);
    else {
        try {
            return std::make_unique<TReplacingFile>(AnsiToUtf8(LogPath + fileName));
        } catch (const EInOutError& error) {
            reason = error.Message;
        }
    }
    // The result says "Write To LogFile Error!! "; the alert log keeps the path and the cause.
    WriteAlertLog("Cannot write the log page \"" + LogPath + fileName + "\": " + reason);
    return nullptr;
}

void TdmBatch::WritePageLine(std::string_view line) {
    if (!LogPage)
        return;
    ForEachPageLine(line, [this](std::string_view piece) {
        LogPage->Write(piece);
        LogPage->Write(kLineBreak);
    });
}

void TdmBatch::WritePageText(std::string_view text) {
    if (!LogPage)
        return;
    ForEachPageLine(text, [this](std::string_view line) {
        ForEachPagePiece(line, [this](std::string_view piece) { LogPage->Write(piece); });
        LogPage->Write(kLineBreak);
    });
}

void TdmBatch::StartLog() {
    std::unique_ptr<TStringList> held = std::move(heldLogLines_);
    if (!LogEnabled)
        return;
    logStarted_ = true;
    LogPage = OpenLogPage();
    WritePageLine("<HTML>");
    WritePageLine("<BODY>");
    WritePageLine("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#0000FF\" BACKGROUND=\"rightbg.gif\">");
    WritePageLine("<FONT SIZE=3>");
    WritePageLine("<PRE>");
    WritePageLine("LogFile of " + HtmlText(BatchID) + " User :" + HtmlText(UserID) +
                  " DateTime: " + DateTimeToStr(Now()));
    WritePageLine(AnsiString(kLogRuleWidth, '='));
    if (held)
        for (const AnsiString& line : held->Lines())
            WritePageLine(line);
}

void TdmBatch::WriteLog(const AnsiString& text) {
    // A queued statement's outcome may write a line of its own, which comes first.
    if (dbBatch != nullptr)
        dbBatch->ReadQueuedResults();
    // Lines written before the log starts are kept for it: the context check writes its lines
    // before StartLog, and a run that skips StartLog still saves them with its closing lines.
    if (heldLogLines_) {
        heldLogLines_->Add(HtmlText(text));
        return;
    }
    if (LogEnabled && logStarted_)
        WritePageText(text);
}

bool TdmBatch::LogWanted() const {
    return heldLogLines_ || (LogEnabled && logStarted_);
}

bool TdmBatch::SaveLog() {
    if (heldLogLines_)
        StartLog();
    if (!LogEnabled || !logStarted_)
        return true;
    logStarted_ = false;
    if (!LogPage)
        return false;
    WritePageLine("</PRE>");
    WritePageLine("<CENTER>");
    WritePageLine(AnsiString("<A HREF=\"") + kVendorWebAddress +
                  "\"><IMG SRC=\"logos64.gif\" ALT=\"" + kVendorName + "\" border=0></A>");
    WritePageLine("</CENTER>");
    WritePageLine("</BODY>");
    WritePageLine("</HTML>");
    std::unique_ptr<TReplacingFile> page = std::move(LogPage);
    try {
        page->Commit();
    } catch (const EInOutError& error) {
        WriteAlertLog("Cannot write the log page: " + error.Message);
        return false;
    }
    // A host that runs the job in a child process keeps a copy of the page it names here.
    ReportLogPage(AnsiToUtf8(LogPath + LogPageName(QueueID, LogSuffix)));
    return true;
}
