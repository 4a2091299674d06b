// TCodeConverter on forms built in code, converting through the real language objects.
#include "lib/CodeConverter.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/com/OleObject.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StatusBar.h"
#include "tests/lib/conversion/ConversionInstallation.h"
#include "ui/SelectPnl.h"

#include <gtest/gtest.h>

namespace {

// A form with a converter whose object is the client's language object.
class CodeConverterTest : public ::testing::Test {
protected:
    // The installation is prepared during construction, so its configuration exists before SetUp
    // creates the converter. With "950" the converter starts in mode 2, from GB2312 to Big5.
    explicit CodeConverterTest(const std::string& uiCodePage = "950") : installation_(uiCodePage) {}

    // The converter belongs to the form it will convert, and converter_ is only a plain pointer to
    // it. Without the object assigned last, ConvertForm would leave the form untouched.
    void SetUp() override {
        form_.reset(CreateComponent<TForm>(nullptr));
        form_->SetCaption(GB("批处理进度显示"));
        converter_ = CreateComponent<TCodeConverter>(form_.get());
        converter_->ConverterObject = CreateOleObject("LanguageC.Class1");
    }

    template <class T>
    T* Add(const char* name) {
        T* component = CreateComponent<T>(form_.get());
        component->SetName(name);
        // Menus and other components that are not controls have no parent, so they are reached
        // only through the form as their owner.
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetParent(form_.get());
        return component;
    }

    // Members are destroyed in reverse order, so the form and its converter go before the
    // installation they were set up from.
    TConversionInstallation installation_;
    TComponentPtr<TForm> form_;
    TCodeConverter* converter_ = nullptr;
};

// Both conversion directions choose SimSun, so the character set is what tells a Big5 font from a
// GB2312 one. The text in where identifies the control when a check fails.
void ExpectFont(const TFont* font, TFontCharset charset, const std::string& where) {
    EXPECT_EQ(font->Name(), "SimSun") << where;
    EXPECT_EQ(font->Charset(), charset) << where;
}

// One form carries captions, hints, item lists and status panels, so a single ConvertForm call is
// checked on several kinds of text holder, and on fonts and styles as well.
TEST_F(CodeConverterTest, ConvertsAFormToBig5) {
    auto* label = Add<TLabel>("Label1");
    label->SetCaption(GB("批处理处理进度"));
    label->SetHint(GB("进度显示"));
    auto* comboBox = Add<TComboBox>("ComboBox1");
    comboBox->SetStyle(csDropDown);
    comboBox->Items()->SetText(GB("报表\r\n审核\r\n批处理\r\n"));
    auto* memo = Add<TMemo>("Memo1");
    memo->Lines()->SetText(GB("第一行处理\r\n第二行显示\r\n"));
    auto* statusBar = Add<TStatusBar>("StatusBar1");
    statusBar->Panels()->Add()->SetText(GB("状态"));
    statusBar->Panels()->Add()->SetText(GB("进度"));
    form_->SetHint(GB("显示"));
    // The expected texts hold only for mode 2, so the test stops here if the configuration gave
    // another one.
    ASSERT_EQ(converter_->UIConvertMode, 2);

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(label->Caption(), Big5("批處理處理進度"));
    EXPECT_EQ(label->Hint(), Big5("進度顯示"));
    EXPECT_EQ(comboBox->Items()->Text(), Big5("報表\r\n審核\r\n批處理\r\n"));
    EXPECT_EQ(comboBox->Style(), csOwnerDrawFixed);
    // No item was selected before the call; afterwards the first one is.
    EXPECT_EQ(comboBox->ItemIndex(), 0);
    EXPECT_EQ(memo->Lines()->Text(), Big5("第一行處理\r\n第二行顯示\r\n"));
    EXPECT_EQ(statusBar->Panels()->Items(0)->Text(), Big5("狀態"));
    EXPECT_EQ(statusBar->Panels()->Items(1)->Text(), Big5("進度"));
    EXPECT_EQ(form_->Hint(), Big5("顯示"));
    // A Big5 interface on a GB2312 system keeps the window caption in the system's code page.
    EXPECT_EQ(form_->Caption(), GB("批处理进度显示"));
    // The casts give the list a single element type, which the range loop needs to deduce it.
    for (TControl* control : {static_cast<TControl*>(label), static_cast<TControl*>(comboBox),
                              static_cast<TControl*>(memo), static_cast<TControl*>(statusBar)})
        ExpectFont(control->Font(), CHINESEBIG5_CHARSET, control->Name());
    // The screen's fonts do not belong to the form, yet converting a form changes them too.
    for (TFont* font : {Screen->IconFont(), Screen->HintFont(), Screen->MenuFont()})
        ExpectFont(font, CHINESEBIG5_CHARSET, "screen font");
    EXPECT_TRUE(Application->ShowHint());
}

// Replacing the items of a combo box can lose its selection, so the converter has to bring the
// index back. Text() must then show the converted item and not the old one.
TEST_F(CodeConverterTest, KeepsTheSelectedItemOfAComboBox) {
    auto* comboBox = Add<TComboBox>("ComboBox1");
    comboBox->SetStyle(csDropDownList);
    comboBox->Items()->SetText(GB("报表\r\n审核\r\n"));
    comboBox->SetItemIndex(1);

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(comboBox->ItemIndex(), 1);
    EXPECT_EQ(comboBox->Text(), Big5("審核"));
    EXPECT_EQ(comboBox->Style(), csOwnerDrawFixed);
}

// A text converted twice would be damaged, because the second pass would read Big5 bytes as
// GB2312. The list with two columns and one item checks that headers and items are handled once,
// and that no sub-items appear for the second column. The other list has headers but no items.
TEST_F(CodeConverterTest, ConvertsListViewColumnsAndItemsOnce) {
    auto* listView = Add<TListView>("ListView1");
    listView->SetViewStyle(vsReport);
    listView->Columns()->Add()->SetCaption(GB("品号"));
    listView->Columns()->Add()->SetCaption(GB("数量"));
    listView->Items()->Add()->SetCaption(GB("进货单"));
    auto* emptyList = Add<TListView>("ListView2");
    emptyList->Columns()->Add()->SetCaption(GB("单据"));
    emptyList->Columns()->Add()->SetCaption(GB("说明"));

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(listView->Column(0)->Caption(), Big5("品號"));
    EXPECT_EQ(listView->Column(1)->Caption(), Big5("數量"));
    EXPECT_EQ(listView->Items()->Item(0)->Caption(), Big5("進貨單"));
    EXPECT_EQ(listView->Items()->Item(0)->SubItems()->Count(), 0);
    EXPECT_EQ(emptyList->Column(0)->Caption(), Big5("單據"));
    EXPECT_EQ(emptyList->Column(1)->Caption(), Big5("說明"));
}

TEST_F(CodeConverterTest, ConvertsASelectionPanel) {
    auto* panel = Add<TSelectPanel>("SelectPanel1");
    panel->SetCaption(GB("品号"));
    panel->SetHintWord(GB("区间选择"));
    TStringList beginWords{GB("起始"), GB("开始")};
    panel->SetBeginWords(&beginWords);
    TStringList finalWords{GB("截止")};
    panel->SetFinalWords(&finalWords);
    // The panel's present hints are cleared first so that the expected text consists of the two
    // lines added here. The second is empty and must survive as a line of its own.
    panel->ChildHints()->Clear();
    panel->ChildHints()->Add(GB("输入方式"));
    panel->ChildHints()->Add("");
    panel->Columns()->Add()->SetCaption(GB("单据"));
    panel->Items()->Add()->SetCaption(GB("进货单"));

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(panel->Caption(), Big5("品號"));
    EXPECT_EQ(panel->HintWord(), Big5("區間選擇"));
    // The check box shows the panel's hint word as its caption and the first child hint as its
    // hint. Both have to follow when the panel's texts are converted.
    EXPECT_EQ(panel->TypeCheckBox->Caption(), Big5("區間選擇"));
    EXPECT_EQ(panel->BeginWords()->Text(), Big5("起始\r\n開始\r\n"));
    EXPECT_EQ(panel->FinalWords()->Text(), Big5("截止\r\n"));
    EXPECT_EQ(panel->ChildHints()->Text(), Big5("輸入方式\r\n\r\n"));
    EXPECT_EQ(panel->TypeCheckBox->Hint(), Big5("輸入方式"));
    EXPECT_EQ(panel->Columns()->Items(0)->Caption(), Big5("單據"));
    EXPECT_EQ(panel->Items()->Item(0)->Caption(), Big5("進貨單"));
    ExpectFont(panel->Font(), CHINESEBIG5_CHARSET, "panel");
}

// The reverse direction, from Big5 to GB2312. The item has one sub-item under three columns, so
// the converter must go by the texts present and not by the number of columns. The empty line
// among the navigator hints has to keep its place, because hints are matched by position.
TEST_F(CodeConverterTest, ConvertsListViewsAndNavigatorsFromBig5) {
    auto* listView = Add<TListView>("ListView1");
    listView->Columns()->Add()->SetCaption(Big5("品號"));
    listView->Columns()->Add()->SetCaption(Big5("數量"));
    listView->Columns()->Add()->SetCaption(Big5("單位"));
    TListItem* item = listView->Items()->Add();
    item->SetCaption(Big5("進貨單"));
    item->SubItems()->Add(Big5("數量"));
    auto* navigator = Add<TDBNavigator>("Navigator1");
    navigator->Hints()->SetText(Big5("第一筆\r\n\r\n上一筆\r\n"));
    // The installation selects mode 2, so the opposite direction has to be set by hand before
    // converting.
    converter_->UIConvertMode = 1;

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(listView->Column(0)->Caption(), GB("品号"));
    EXPECT_EQ(listView->Column(2)->Caption(), GB("单位"));
    EXPECT_EQ(item->Caption(), GB("进货单"));
    EXPECT_EQ(item->SubItems()->Text(), GB("数量\r\n"));
    EXPECT_EQ(navigator->Hints()->Text(), GB("第一笔\r\n\r\n上一笔\r\n"));
}

// An empty ConverterObject switches off the whole conversion, fonts included. Arial serves as the
// marker: SimSun in its place would show that the fonts had been touched. Convert then hands back
// its input.
TEST_F(CodeConverterTest, LeavesEverythingAloneWithoutAnObject) {
    auto* label = Add<TLabel>("Label1");
    label->SetCaption(GB("批处理"));
    label->Font()->SetName("Arial");
    converter_->ConverterObject = Variant();

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(label->Caption(), GB("批处理"));
    EXPECT_EQ(label->Font()->Name(), "Arial");
    EXPECT_EQ(converter_->Convert(2, Variant(GB("批处理"))).AsString(), GB("批处理"));
}

// Convert walks one- and two-dimensional arrays and goes down into arrays held in their elements.
// Texts are converted, while other values such as the number 7 pass through.
TEST_F(CodeConverterTest, ConvertsValuesAndArrays) {
    Variant twoTexts = Variant::ArrayOf({Variant(GB("报表")), Variant(GB("审核"))});
    Variant converted = converter_->Convert(2, twoTexts);
    ASSERT_EQ(converted.DimCount(), 1);
    EXPECT_EQ(converted[0].AsString(), Big5("報表"));
    EXPECT_EQ(converted[1].AsString(), Big5("審核"));
    // The result is a separate array, so the caller's own values keep their text.
    EXPECT_EQ(twoTexts[0].AsString(), GB("报表"));

    Variant nested = Variant::ArrayOf({Variant::ArrayOf({Variant(Big5("報表"))}), Variant(7)});
    converted = converter_->Convert(1, nested);
    EXPECT_EQ(converted[0][0].AsString(), GB("报表"));
    EXPECT_EQ(converted[1], Variant(7));

    // The second dimension runs from 1 to 1, so the converter must use the array's real bounds.
    // Counting from 0 would miss the column.
    Variant matrix = Variant::CreateArray({{0, 1}, {1, 1}});
    matrix.At({0, 1}) = Variant(GB("进度"));
    matrix.At({1, 1}) = Variant::ArrayOf({Variant(GB("显示"))});
    converted = converter_->Convert(2, matrix);
    EXPECT_EQ(converted.At({0, 1}).AsString(), Big5("進度"));
    EXPECT_EQ(converted.At({1, 1})[0].AsString(), Big5("顯示"));

    // Three dimensions are beyond what is converted, so the cube comes back unchanged although it
    // holds a text. Empty and null values are returned as they are too.
    Variant cube = Variant::CreateArray({{0, 0}, {0, 0}, {0, 0}});
    cube.At({0, 0, 0}) = Variant(GB("进度"));
    const Variant unchanged[] = {Variant(), Variant::Null(), cube};
    for (const Variant& value : unchanged)
        EXPECT_EQ(converter_->Convert(2, value), value) << VarTypeName(value.Type());
    // Only modes 1 and 2 change text. The mode is printed as int because a uint8_t would appear as
    // a character.
    for (uint8_t mode : {0, 3, 4})
        EXPECT_EQ(converter_->Convert(mode, twoTexts), twoTexts) << int(mode);
    EXPECT_EQ(converter_->ConvertByUIMode(Variant(GB("进度"))).AsString(), Big5("進度"));
}

TEST_F(CodeConverterTest, SetsFontsByMode) {
    struct Case {
        uint8_t Mode;
        const char* Name;
        TFontCharset Charset;
    };
    // Modes 2 and 3 select the Big5 character set; 0, 1 and 4 select GB2312. Mode 5 is outside the
    // range and leaves the font alone, which the Arial and ANSI starting values make visible.
    const Case cases[] = {{0, "SimSun", GB2312_CHARSET},      {1, "SimSun", GB2312_CHARSET},
                          {2, "SimSun", CHINESEBIG5_CHARSET}, {3, "SimSun", CHINESEBIG5_CHARSET},
                          {4, "SimSun", GB2312_CHARSET},      {5, "Arial", ANSI_CHARSET}};
    for (const Case& c : cases) {
        TFont font;
        font.SetName("Arial");
        font.SetCharset(ANSI_CHARSET);
        converter_->SetFontCharset(c.Mode, &font);
        EXPECT_EQ(font.Name(), c.Name) << int(c.Mode);
        EXPECT_EQ(font.Charset(), c.Charset) << int(c.Mode);
    }
}

// A GB2312 interface on a Big5 system: fonts and styles change, texts stay, but the caption
// is converted for the system.
class CodeConverterBig5SystemTest : public CodeConverterTest {
protected:
    // The interface page 936 together with the system page 950 set in SetUp gives mode 4.
    CodeConverterBig5SystemTest() : CodeConverterTest("936") {}
    void SetUp() override {
        // The system code page has to be in place before the base SetUp creates the converter,
        // which takes it over at that point.
        acp_ = std::make_unique<TScopedEnv>("VANTREL_ACP", "950");
        CodeConverterTest::SetUp();
    }
    std::unique_ptr<TScopedEnv> acp_;
};

// Mode 4 leaves the texts in GB2312, a character set the system does not use by itself. List
// controls and menus therefore switch to owner drawing, and the fonts receive the GB2312 character
// set. The window caption is the one text converted.
TEST_F(CodeConverterBig5SystemTest, ChangesFontsAndStylesButNoText) {
    auto* label = Add<TLabel>("Label1");
    label->SetCaption(GB("批处理"));
    auto* comboBox = Add<TComboBox>("ComboBox1");
    comboBox->SetStyle(csDropDownList);
    comboBox->Items()->SetText(GB("报表\r\n"));
    auto* listBox = Add<TListBox>("ListBox1");
    listBox->Items()->SetText(GB("审核\r\n"));
    auto* mainMenu = Add<TMainMenu>("MainMenu1");
    auto* popupMenu = Add<TPopupMenu>("PopupMenu1");
    ASSERT_EQ(converter_->SystemCodePage, "950");
    ASSERT_EQ(converter_->UIConvertMode, 4);

    converter_->ConvertForm(form_.get());

    EXPECT_EQ(form_->Caption(), Big5("批處理進度顯示"));
    EXPECT_EQ(label->Caption(), GB("批处理"));
    EXPECT_EQ(comboBox->Items()->Text(), GB("报表\r\n"));
    EXPECT_EQ(listBox->Items()->Text(), GB("审核\r\n"));
    EXPECT_EQ(comboBox->Style(), csOwnerDrawFixed);
    EXPECT_EQ(listBox->Style(), lbOwnerDrawFixed);
    EXPECT_TRUE(mainMenu->OwnerDraw());
    EXPECT_TRUE(popupMenu->OwnerDraw());
    ExpectFont(label->Font(), GB2312_CHARSET, "label");
    ExpectFont(comboBox->Font(), GB2312_CHARSET, "combo box");
}

// Client and server configuration differ, so that the converter shows which one it read.
class CodeConverterDesignTypeTest : public CodeConverterTest {
protected:
    // The client file says 936 and the server file 950. On a 936 system these give modes 0 and 2,
    // so either field shows which file was read.
    CodeConverterDesignTypeTest() : CodeConverterTest("936") {
        installation_.WriteConfig("VantrelS.ini", "950");
    }
};

TEST_F(CodeConverterDesignTypeTest, StartsWithTheClientConfigurationWhateverTheDescription) {
    // The reader looks up TCodeConverter by its name in the description, so the class must be
    // registered first.
    RegisterClass<TCodeConverter>();
    // The description is read into the existing form, which already owns the converter from SetUp.
    // The new one is therefore fetched by its name and not through converter_.
    ReadComponentText("object Form1: TForm\n"
                      "  object Converter1: TCodeConverter\n"
                      "    DesignType = dtServer\n"
                      "  end\n"
                      "end\n",
                      form_.get());
    auto* converter = dynamic_cast<TCodeConverter*>(form_->FindComponent("Converter1"));
    ASSERT_NE(converter, nullptr);
    // Reading the description sets DesignType but does not load the server's configuration: the
    // code page and mode below are still the client's.
    EXPECT_EQ(converter->DesignType, dtServer);
    EXPECT_EQ(converter->UICodePage, "936");
    EXPECT_EQ(converter->UIConvertMode, 0);

    // The value is already dtServer, and the call must still reload the configuration. A setter
    // that returned early for an equal value would leave 936 and mode 0 in place.
    converter->SetDesignType(dtServer);
    EXPECT_EQ(converter->UICodePage, "950");
    EXPECT_EQ(converter->UIConvertMode, 2);
}

} // namespace
