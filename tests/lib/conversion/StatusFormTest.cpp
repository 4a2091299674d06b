// TfrmStatus: captions, labels and gauge of the progress window, and the shared language object.
#include "lib/StatusForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "tests/lib/conversion/ConversionInstallation.h"

#include <gtest/gtest.h>

namespace {

// Drives the progress window through ShowProgress and StepProgress and checks what it shows under
// different configurations. The first ShowProgress that needs conversion creates the global
// LanguageObject, which windows share, so its state would carry over between tests unless it were
// cleared. The derived fixtures change one setting each: the server's interface code page, or the
// system's code page.
class StatusFormTest : public ::testing::Test {
protected:
    explicit StatusFormTest(const std::string& uiCodePage = "936") : installation_(uiCodePage) {}
    // Runs before installation_ is destroyed, so the object is released while its hive is still in
    // place.
    ~StatusFormTest() override { LanguageObject = Variant(); }

    static TComponentPtr<TfrmStatus> NewWindow() {
        return TComponentPtr<TfrmStatus>(CreateComponent<TfrmStatus>(nullptr));
    }

    TConversionInstallation installation_;
};

TEST_F(StatusFormTest, StartsWithItsDescribedSettings) {
    auto window = NewWindow();
    EXPECT_EQ(window->Caption(), GB("批处理进度显示"));
    EXPECT_EQ(window->ClientWidth(), 501);
    EXPECT_EQ(window->ClientHeight(), 65);
    EXPECT_EQ(window->BorderStyle(), bsSingle);
    EXPECT_EQ(window->Position(), poScreenCenter);
    EXPECT_TRUE(window->KeyPreview);
    EXPECT_FALSE(window->Scaled);
    EXPECT_EQ(window->Font()->Height(), -11);
    EXPECT_EQ(window->Label1->Caption(), GB("批处理处理进度"));
    EXPECT_EQ(window->Label1->Font()->Height(), -16);
    EXPECT_EQ(window->StatusBar->BoundsRect(), Bounds(20, 26, 460, 21));
    EXPECT_EQ(window->StatusBar->ForeColor(), clBlue);
    EXPECT_EQ(window->StatusBar->Font()->Color(), clBlue);
    EXPECT_EQ(window->Bevel1->BoundsRect(), Bounds(12, 12, 478, 43));
    EXPECT_EQ(window->QvConverter->DesignType, dtClient);
    EXPECT_FALSE(window->Converted);
}

TEST_F(StatusFormTest, NamesTheKindOfJob) {
    struct Case {
        const char* Kind;
        std::string Caption;
        std::string Label;
    };
    // The kind ignores case, as "B" and "b" show. An unknown kind such as "x" is put into the
    // texts itself.
    const Case cases[] = {
        {"B", GB("批处理进度显示"), GB("批处理处理进度-[Tolvek47]")},
        {"b", GB("批处理进度显示"), GB("批处理处理进度-[Tolvek47]")},
        {"R", GB("报表作业进度显示"), GB("报表作业处理进度-[Tolvek47]")},
        {"T", GB("审核作业进度显示"), GB("审核作业处理进度-[Tolvek47]")},
        {"x", GB("x作业进度显示"), GB("x作业处理进度-[Tolvek47]")},
    };
    // One window serves all the cases, so each call must replace the previous texts and not add to
    // them.
    auto window = NewWindow();
    for (const Case& c : cases) {
        window->ShowProgress(c.Kind, "Tolvek47", 5, 0);
        EXPECT_EQ(window->Caption(), c.Caption) << c.Kind;
        EXPECT_EQ(window->Label1->Caption(), c.Label) << c.Kind;
        EXPECT_TRUE(window->Visible());
    }
    // Conversion is off: no object, nothing converted.
    EXPECT_TRUE(LanguageObject.IsEmpty());
    EXPECT_FALSE(window->Converted);
}

TEST_F(StatusFormTest, CountsStepsOnTheGauge) {
    auto window = NewWindow();
    window->ShowProgress("B", "Tolvek47", 10, 0);
    for (int i = 0; i < 10; ++i)
        window->StepProgress();
    EXPECT_EQ(window->StatusBar->Progress(), 10);
    EXPECT_EQ(window->StatusBar->PercentDone(), 100);

    // A second job on the same window starts the gauge afresh, with progress 0 and the new
    // maximum.
    window->ShowProgress("B", "Tolvek47", 3, 0);
    EXPECT_EQ(window->StatusBar->Progress(), 0);
    EXPECT_EQ(window->StatusBar->MaxValue(), 3);
    window->StepProgress();
    EXPECT_EQ(window->StatusBar->Progress(), 1);
}

TEST_F(StatusFormTest, RaisesWhenTheObjectCannotBeCreated) {
    // Kind "B" reads the server's configuration, so changing that file alone is enough to call for
    // conversion.
    installation_.WriteConfig("VantrelS.ini", "950");
    installation_.UnregisterLanguageObjects();
    auto window = NewWindow();
    // The object is created here and not with the window, which could still be made without the
    // registrations. The failure must leave the shared variable empty.
    EXPECT_THROW(window->ShowProgress("B", "Tolvek47", 1, 0), EOleError);
    EXPECT_TRUE(LanguageObject.IsEmpty());
}

// The server configuration asks for a Big5 interface; the client's does not.
class StatusFormBig5Test : public StatusFormTest {
protected:
    // The base fixture has already written 936 to both files; only the server's is replaced.
    StatusFormBig5Test() { installation_.WriteConfig("VantrelS.ini", "950"); }
};

TEST_F(StatusFormBig5Test, ConvertsTheWindowOnce) {
    auto window = NewWindow();
    // Added before the first ShowProgress, so that the conversion of the whole window meets it.
    auto* extra = CreateComponent<TLabel>(window.get());
    extra->SetParent(window.get());
    extra->SetCaption(GB("进度"));

    window->ShowProgress("B", "Tolvek47", 10, 0);
    EXPECT_FALSE(LanguageObject.IsEmpty());
    EXPECT_TRUE(window->Converted);
    EXPECT_EQ(window->QvConverter->DesignType, dtServer);
    EXPECT_EQ(window->Label1->Caption(), Big5("批處理處理進度-[Tolvek47]"));
    EXPECT_EQ(window->Label1->Font()->Charset(), CHINESEBIG5_CHARSET);
    // The caption stays GB2312 while the labels become Big5: it does not follow the interface code
    // page.
    EXPECT_EQ(window->Caption(), GB("批处理进度显示"));
    EXPECT_EQ(extra->Caption(), Big5("進度"));

    // The new label is converted; the rest of the window is not converted a second time.
    window->ShowProgress("R", "Tolvek47", 10, 0);
    EXPECT_EQ(window->Label1->Caption(), Big5("報表作業處理進度-[Tolvek47]"));
    EXPECT_EQ(window->Caption(), GB("报表作业进度显示"));
    // Reading these Big5 bytes as GB2312 again would garble them.
    EXPECT_EQ(extra->Caption(), Big5("進度"));
}

TEST_F(StatusFormBig5Test, ChoosesTheConfigurationOnlyUntilTheObjectExists) {
    auto window = NewWindow();
    // Kind "X" selects the client's configuration, which still says 936, so no object is created.
    window->ShowProgress("X", "Tolvek47", 1, 0);
    EXPECT_EQ(window->QvConverter->DesignType, dtClient);
    EXPECT_TRUE(LanguageObject.IsEmpty());
    EXPECT_EQ(window->Label1->Caption(), GB("X作业处理进度-[Tolvek47]"));

    window->ShowProgress("B", "Tolvek47", 1, 0);
    EXPECT_EQ(window->QvConverter->DesignType, dtServer);
    EXPECT_FALSE(LanguageObject.IsEmpty());

    // Now that the object exists, "X" no longer switches back to the client's configuration, and
    // its label is converted.
    window->ShowProgress("X", "Tolvek47", 1, 0);
    EXPECT_EQ(window->QvConverter->DesignType, dtServer);
    EXPECT_EQ(window->Label1->Caption(), Big5("X作業處理進度-[Tolvek47]"));
}

TEST_F(StatusFormBig5Test, ReleasesTheSharedObjectWithAWindow) {
    auto first = NewWindow();
    first->ShowProgress("B", "Tolvek47", 1, 0);
    // A weak reference watches the object without keeping it alive, which would defeat the check
    // below.
    std::weak_ptr<IDispatch> object = LanguageObject.AsDispatch();
    ASSERT_FALSE(object.expired());

    first.reset();
    EXPECT_TRUE(LanguageObject.IsEmpty());
    EXPECT_TRUE(object.expired());

    // The next window has to create an object of its own.
    auto second = NewWindow();
    second->ShowProgress("B", "Tolvek47", 1, 0);
    EXPECT_FALSE(LanguageObject.IsEmpty());
    EXPECT_EQ(second->Label1->Caption(), Big5("批處理處理進度-[Tolvek47]"));
}

// A GB2312 interface on a Big5 system.
class StatusFormBig5SystemTest : public StatusFormTest {
protected:
    TScopedEnv acp_{"VANTREL_ACP", "950"};
};

TEST_F(StatusFormBig5SystemTest, ConvertsTheCaptionForTheSystem) {
    auto window = NewWindow();
    window->ShowProgress("B", "Tolvek47", 1, 0);
    EXPECT_EQ(window->GetUIConvertMode(), 4);
    // Here the two parts swap roles: the caption becomes Big5 for the system, while the label
    // keeps GB2312 bytes and a font with the matching character set.
    EXPECT_EQ(window->Caption(), Big5("批處理進度顯示"));
    EXPECT_EQ(window->Label1->Caption(), GB("批处理处理进度-[Tolvek47]"));
    EXPECT_EQ(window->Label1->Font()->Charset(), GB2312_CHARSET);

    // Each call sets a new GB2312 caption, so it has to be converted every time.
    window->ShowProgress("T", "Tolvek47", 1, 0);
    EXPECT_EQ(window->Caption(), Big5("審核作業進度顯示"));
    EXPECT_EQ(window->Label1->Caption(), GB("审核作业处理进度-[Tolvek47]"));
}

} // namespace
