// The suite's fixed texts under code pages 936 and 950: GB2312 bytes as they are under 936, the
// traditional Big5 form under 950 through the real language object, and the panel's own texts
// reaching a Big5 form converted.
#include "lib/FixedText.h"
#include "lib/CodeConverter.h"
#include "platform/com/OleObject.h"
#include "platform/vcl/Form.h"
#include "tests/lib/conversion/ConversionInstallation.h"
#include "ui/SelectPnl.h"

#include <gtest/gtest.h>

namespace {

struct TFixedTextPair {
    const char* Simplified;  // as the source writes it
    const char* Traditional; // as a Big5 user reads it
};

// The fixed texts that the framework and the planning job write to a result or a log.
const TFixedTextPair kFixedTexts[] = {
    {"无法启动后端柜台(Counter)", "無法啟動後端櫃檯(Counter)"},
    {"无法启动后端变量管理员(CompanyMgrS)", "無法啟動後端變量管理員(CompanyMgrS)"},
    {"无法启动后端审核员(TransManager)", "無法啟動後端審核員(TransManager)"},
    {"无法启动后端检查员(Validator)", "無法啟動後端檢查員(Validator)"},
    {"无法启动个案后端审核员(", "無法啟動個案後端審核員("},
    {"未指定SQL命令", "未指定SQL命令"},
    {"无符合的信息!!", "無符合的信息!!"},
    {"QueryA 没有符合的信息!! ", "QueryA 沒有符合的信息!! "},
    {"注意 !! Sql 参数值传不够 .....", "注意 !! Sql 參數值傳不夠 ....."},
    {"解析 Sa 时发生错误!", "解析 Sa 時發生錯誤!"},
    {"讯息信息:", "訊息信息:"},
};

TEST(FixedTextTest, StaysGB2312Under936) {
    TConversionInstallation installation;
    TScopedEnv acp("VANTREL_ACP", "936");
    for (const TFixedTextPair& pair : kFixedTexts)
        EXPECT_EQ(FixedText(pair.Simplified), GB(pair.Simplified)) << pair.Simplified;
}

TEST(FixedTextTest, ReadsAsTraditionalBig5Under950) {
    TConversionInstallation installation;
    TScopedEnv acp("VANTREL_ACP", "950");
    for (const TFixedTextPair& pair : kFixedTexts)
        EXPECT_EQ(FixedText(pair.Simplified), Big5(pair.Traditional)) << pair.Simplified;
}

// Without the conversion object the text is still given, in the code page's own conversion.
TEST(FixedTextTest, FallsBackToTheCodePageWithoutTheLanguageObject) {
    TConversionInstallation installation;
    installation.UnregisterLanguageObjects();
    TScopedEnv acp("VANTREL_ACP", "950");
    EXPECT_EQ(FixedText("无法启动后端柜台(Counter)"), Big5("无法启动后端柜台(Counter)"));
    EXPECT_EQ(FixedText("未指定SQL命令"), Big5("未指定SQL命令"));
}

// A new panel's words and hints are GB2312 whatever the system, so that a form converted to
// Big5 shows them in traditional characters instead of question marks.
TEST(FixedTextTest, NewSelectPanelTextsReachABig5Form) {
    TConversionInstallation installation("950");
    for (const char* codePage : {"936", "950"}) {
        SCOPED_TRACE(codePage);
        TScopedEnv acp("VANTREL_ACP", codePage);
        TComponentPtr<TForm> form(CreateComponent<TForm>(nullptr));
        auto* panel = CreateComponent<TSelectPanel>(form.get());
        panel->SetParent(form.get());
        EXPECT_EQ(panel->HintWord(), GB("区间选择"));
        auto* converter = CreateComponent<TCodeConverter>(form.get());
        converter->ConverterObject = CreateOleObject("LanguageC.Class1");
        ASSERT_EQ(converter->UIConvertMode, 2);
        converter->ConvertForm(form.get());
        EXPECT_EQ(panel->HintWord(), Big5("區間選擇"));
        EXPECT_EQ(panel->TypeCheckBox->Caption(), Big5("區間選擇"));
        EXPECT_EQ(panel->ChildHints()->Strings(1), Big5("區間選擇-起始信息"));
        EXPECT_EQ(panel->BeginLabel->Caption(), Big5("起"));
    }
}

} // namespace
