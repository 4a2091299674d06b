// Message boxes: one replaceable sink that every box goes through.
#include "platform/os/MessageBox.h"

#include <cstdio>

namespace {

int WriteToStandardError(const AnsiString& text, const AnsiString& caption, unsigned) {
    std::string line = AnsiToUtf8(caption.empty() ? text : caption + ": " + text);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Standard error is the last place to report to.
    (void)std::fprintf(stderr, "%s\n", line.c_str());
    return IDOK;
}

TMessageBoxSink& CurrentSink() {
    static TMessageBoxSink sink = WriteToStandardError;
    return sink;
}

} // namespace

int ShowMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return CurrentSink()(text, caption, flags);
}

TMessageBoxSink SetMessageBoxSink(TMessageBoxSink sink) {
    TMessageBoxSink previous = CurrentSink();
    // An empty sink brings back the default, so ShowMessageBox has something to call.
    CurrentSink() = sink ? std::move(sink) : TMessageBoxSink(WriteToStandardError);
    return previous;
}
