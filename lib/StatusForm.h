// TfrmStatus: the progress window of batch jobs, a label naming the job over a gauge.
#pragma once

#include "lib/QVForm.h"
#include "platform/rtl/Variant.h"

#include <memory>
#include <string>

class TBevel;
class TGauge;
class TLabel;
class TProgressLine;
class TProgressReport;

// The automation object that converts interface texts, shared by every progress window of the
// process: created by the first ShowProgress that finds conversion on, released when a progress
// window is destroyed.
extern Variant LanguageObject;

// Free it through its owner (or TComponentPtr), so that its OnDestroy handler runs. While
// standard error is a terminal, the label and the gauge are also shown there as one line; and
// when the host asks for it (lib/ProgressReport.h), the caption, label and gauge are reported
// to the host as lines.
class TfrmStatus : public TQVForm {
public:
    explicit TfrmStatus(TComponent* owner);
    ~TfrmStatus() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Kind "B" batch, "R" report, "T" approval (any case), any other text names the kind itself;
    // the gauge goes from minValue to maxValue, starting at 0.
    void ShowProgress(const AnsiString& kind, const AnsiString& title, int maxValue, int minValue);
    // Advances the gauge by one.
    void StepProgress();
    // The OnDestroy handler: releases LanguageObject.
    void FormDestroy(TObject* Sender);

    TGauge* StatusBar = nullptr;
    TLabel* Label1 = nullptr;
    TBevel* Bevel1 = nullptr;

private:
    // Chooses the configuration by kind and creates the object when the interface converts.
    void TakeLanguageObject(const AnsiString& upperKind);
    void SetKindTexts(const AnsiString& kind, const AnsiString& upperKind, const AnsiString& title);
    std::string LabelTextUtf8() const;
    std::string CaptionTextUtf8() const;

    std::unique_ptr<TProgressLine> progressLine_;
    std::unique_ptr<TProgressReport> progressReport_;
};
