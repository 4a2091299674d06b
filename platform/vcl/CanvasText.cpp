// TCanvas: text output, text measurement and formatted text.
#include "platform/vcl/Graphics.h"

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    (void)text;
    penPos_ = {x, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text) {
    (void)rect;
    TextOut(x, y, text);
}

int TCanvas::TextWidth(const AnsiString& text) {
    return TextExtent(text).cx;
}
int TCanvas::TextHeight(const AnsiString& text) {
    return TextExtent(text).cy;
}
TSize TCanvas::TextExtent(const AnsiString& text) {
    (void)text;
    return {};
}
TTextMetric TCanvas::TextMetrics() {
    return {};
}

int TCanvas::DrawText(const AnsiString& text, TRect& rect, unsigned format) {
    (void)text;
    (void)rect;
    (void)format;
    return 0;
}
