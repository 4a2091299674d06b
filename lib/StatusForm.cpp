// TfrmStatus: the progress window of batch jobs, a label naming the job over a gauge.
#include "lib/StatusForm.h"

#include "lib/ProgressLine.h"
#include "lib/ProgressReport.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/com/OleObject.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"

#include <unistd.h>

Variant LanguageObject;

namespace {

constexpr std::string_view kDescription = R"(inherited frmStatus: TfrmStatus
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = '批处理进度显示'
  ClientHeight = 65
  ClientWidth = 501
  Font.Height = -11
  Font.Name = '宋体'
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  object Bevel1: TBevel
    Left = 12
    Top = 12
    Width = 478
    Height = 43
  end
  object Label1: TLabel
    Left = 20
    Top = 4
    Width = 128
    Height = 16
    Caption = '批处理处理进度'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = '宋体'
    ParentFont = False
  end
  object StatusBar: TGauge
    Left = 20
    Top = 26
    Width = 460
    Height = 21
    BackColor = clWindow
    ForeColor = clBlue
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = '宋体'
    ParentFont = False
    Progress = 0
  end
end
)";

// The window caption and the start of the label for the kinds of job the suite names.
struct TKindTexts {
    const char* Kind;
    const char* Caption;
    const char* LabelStart;
};
const TKindTexts kKindTexts[] = {
    {"B", "批处理进度显示", "批处理处理进度-["},
    {"R", "报表作业进度显示", "报表作业处理进度-["},
    {"T", "审核作业进度显示", "审核作业处理进度-["},
};

const TKindTexts* FindKindTexts(const AnsiString& upperKind) {
    for (const TKindTexts& texts : kKindTexts)
        if (upperKind == texts.Kind)
            return &texts;
    return nullptr;
}

} // namespace

const TClassInfo& TfrmStatus::StaticClassInfo() {
    static const TClassInfo info = TPublished<TfrmStatus, TQVForm>("TfrmStatus")
                                       .Method("FormDestroy", &TfrmStatus::FormDestroy);
    return info;
}

TfrmStatus::TfrmStatus(TComponent* owner)
    : TQVForm(owner), progressLine_(std::make_unique<TProgressLine>(STDERR_FILENO)),
      progressReport_(std::make_unique<TProgressReport>()) {
    ReadGBFormText(kDescription, this);
    StatusBar = DescribedComponent<TGauge>("StatusBar");
    Label1 = DescribedComponent<TLabel>("Label1");
    Bevel1 = DescribedComponent<TBevel>("Bevel1");
}

TfrmStatus::~TfrmStatus() = default;

void TfrmStatus::ShowProgress(const AnsiString& kind, const AnsiString& title, int maxValue,
                              int minValue) {
    const AnsiString upperKind = UpperCase(kind);
    if (LanguageObject.IsEmpty())
        TakeLanguageObject(upperKind);
    SetKindTexts(kind, upperKind, title);
    StatusBar->SetMinValue(minValue);
    StatusBar->SetMaxValue(maxValue);
    StatusBar->SetProgress(0);
    // The texts above are GB2312; a window converted before needs them converted again.
    if (!LanguageObject.IsEmpty() && Converted) {
        QvConverter->ConvertFormCaption(this);
        Label1->SetCaption(QvConverter->ConvertByUIMode(Variant(Label1->Caption())).AsString());
    }
    if (!LanguageObject.IsEmpty())
        ConvertOnce();
    Show();
    Repaint();
    progressLine_->Start(LabelTextUtf8(), StatusBar->MinValue(), StatusBar->MaxValue(),
                         StatusBar->Progress());
    progressReport_->Start(CaptionTextUtf8(), LabelTextUtf8(), StatusBar->MinValue(),
                           StatusBar->MaxValue(), StatusBar->Progress());
}

void TfrmStatus::StepProgress() {
    StatusBar->AddProgress(1);
    progressLine_->SetProgress(StatusBar->Progress());
    progressReport_->SetProgress(StatusBar->Progress());
}

void TfrmStatus::FormDestroy(TObject*) {
    if (!LanguageObject.IsEmpty())
        LanguageObject = Variant();
}

// Batch, report and approval jobs run on the server and read its configuration; any other
// kind reads the client's. The choice holds for as long as the object lives.
void TfrmStatus::TakeLanguageObject(const AnsiString& upperKind) {
    const bool serverJob = FindKindTexts(upperKind) != nullptr;
    QvConverter->SetDesignType(serverJob ? dtServer : dtClient);
    if (GetUIConvertMode() != 0)
        LanguageObject = CreateOleObject(serverJob ? "LanguageS.Class1" : "LanguageC.Class1");
    SetConverterObject(LanguageObject);
}

void TfrmStatus::SetKindTexts(const AnsiString& kind, const AnsiString& upperKind,
                              const AnsiString& title) {
    if (const TKindTexts* texts = FindKindTexts(upperKind)) {
        SetCaption(GBText(texts->Caption));
        Label1->SetCaption(GBText(texts->LabelStart) + title + "]");
        return;
    }
    SetCaption(kind + GBText("作业进度显示"));
    Label1->SetCaption(kind + GBText("作业处理进度-[") + title + "]");
}

// The label's text is in the code page of its font's character set: GB2312, or Big5 once the
// window has been converted to Big5.
std::string TfrmStatus::LabelTextUtf8() const {
    return AnsiToUtf8(Label1->Caption(), CharsetCodePage(Label1->Font()->Charset()));
}

std::string TfrmStatus::CaptionTextUtf8() const {
    return AnsiToUtf8(Caption(), CharsetCodePage(Font()->Charset()));
}
