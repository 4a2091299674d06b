// TdmBatch: the run's HTML log, held in memory and written to one file when the run ends.
#include "batch/BaseBatchSD.h"

#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// The vendor link at the foot of every log page.
constexpr char kVendorWebAddress[] = "http://www.qvm.example/";
constexpr char kVendorName[] = "QVM";

bool IsMarkup(char c) {
    return c == '&' || c == '<' || c == '>';
}

// The text as it reads on the page: "&", "<" and ">" written as entities, so that values from
// the database or the host never become markup.
AnsiString HtmlText(const AnsiString& text) {
    AnsiString html;
    html.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// A log file name stays inside the log directory: no delimiter and no "..".
bool IsPlainFileName(std::string_view name) {
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Appends a line in its page form; a line without markup, as nearly every line is, is copied
// once, straight into the list.
void AddPageLine(TStringList& lines, const AnsiString& text) {
    if (std::any_of(text.begin(), text.end(), IsMarkup))
        lines.Add(HtmlText(text));
    else
        lines.Add(text);
}

} // namespace

void TdmBatch::StartLog() {
    std::unique_ptr<TStringList> held = std::move(heldLogLines_);
    if (!LogEnabled)
        return;
    LogLines = std::make_unique<TStringList>();
    LogLines->BeginUpdate();
    LogLines->Add("<HTML>");
    LogLines->Add("<BODY>");
    LogLines->Add("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#0000FF\" BACKGROUND=\"rightbg.gif\">");
    LogLines->Add("<FONT SIZE=3>");
    LogLines->Add("<PRE>");
    LogLines->Add("LogFile of " + HtmlText(BatchID) + " User :" + HtmlText(UserID) +
                  " DateTime: " + DateTimeToStr(Now()));
    LogLines->Add(AnsiString(kLogRuleWidth, '='));
    if (held)
        LogLines->AddStrings(*held);
    LogLines->EndUpdate();
}

void TdmBatch::WriteLog(const AnsiString& text) {
    // Lines written before the log starts are kept for it: the context check writes its lines
    // before StartLog, and a run that skips StartLog still saves them with its closing lines.
    if (heldLogLines_) {
        AddPageLine(*heldLogLines_, text);
        return;
    }
    if (LogEnabled && LogLines)
        AddPageLine(*LogLines, text);
}

bool TdmBatch::SaveLog() {
    if (heldLogLines_)
        StartLog();
    std::unique_ptr<TStringList> lines = std::move(LogLines);
    if (!LogEnabled || !lines)
        return true;
    lines->Add("</PRE>");
    lines->Add("<CENTER>");
    lines->Add(AnsiString("<A HREF=\"") + kVendorWebAddress + "\"><IMG SRC=\"logos64.gif\" ALT=\"" +
               kVendorName + "\" border=0></A>");
    lines->Add("</CENTER>");
    lines->Add("</BODY>");
    lines->Add("</HTML>");
    const AnsiString fileName = QueueID + LogSuffix + ".htm";
    if (!IsPlainFileName(fileName) || !ForceDirectories(LogPath))
        return false;
    try {
        // Line by line: the page is never copied whole, so a long run's log needs its own size
        // in memory and no more.
        WriteFileLines(LogPath + fileName, lines->Lines(), kLineBreak);
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}
