// Stored forms: writing and reading back, stored defaults, the reading state, references,
// events bound to published methods, the string format and read errors.
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StatusBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

enum TProbeLevel { plLow, plMiddle, plHigh };

// The unnamed argument only selects the overload for this enum. The names must stay in the order
// of the enumerators, since stored text uses the name and the setter gets the value.
const TEnumInfo& EnumTypeInfo(TProbeLevel) {
    static const TEnumInfo info("TProbeLevel", {"plLow", "plMiddle", "plHigh"});
    return info;
}

// A non-visual component that notes the state it sees while it is read.
class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    // Built once, on the first call. Level goes through its getter and setter, so reading a form
    // runs SetLevel, while Ratio and Note are bound straight to their fields. The declared default
    // must match the initial value of level_: a default is left out of the text, so a mismatch
    // would change the probe on reading back.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info = TPublished<TProbe, TComponent>("TProbe")
                                           .Property("Level", &TProbe::Level, &TProbe::SetLevel)
                                           .Default(plLow)
                                           .Property("Ratio", &TProbe::Ratio)
                                           .Property("Note", &TProbe::Note);
        return info;
    }
    // Gives code that holds only a TComponent pointer the description of the real class, with the
    // properties added here.
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TProbeLevel Level() const { return level_; }
    // The state is noted on each call, not just during reading, so a call made after loading
    // overwrites what the reader left behind.
    void SetLevel(TProbeLevel level) {
        level_ = level;
        StateInSetter = ComponentState();
    }
    void Loaded() override {
        // Must come before the base call, which ends the loading state; sampled later, csLoading
        // would no longer be seen.
        StateBeforeLoaded = ComponentState();
        TComponent::Loaded();
    }

    double Ratio = 0;
    AnsiString Note;
    TComponentState StateInSetter = 0;
    TComponentState StateBeforeLoaded = 0;

private:
    TProbeLevel level_ = plLow;
};

// The root of the stored forms below, with a published method for events.
class TStreamForm : public TForm {
public:
    explicit TStreamForm(TComponent* owner) : TForm(owner) {}
    static const TClassInfo& StaticClassInfo() {
        // Publishing the method under a name is what lets a stored line such as OnClick =
        // LabelClick find it on the root form.
        static const TClassInfo info = TPublished<TStreamForm, TForm>("TStreamForm")
                                           .Method("LabelClick", &TStreamForm::LabelClick);
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    void LabelClick(TObject* sender) { Clicked.push_back(sender); }
    // Senders in the order of their clicks, so a test can tell which object raised the event and
    // not only that one did.
    std::vector<TObject*> Clicked;
};

class FormStreamTest : public ::testing::Test {
protected:
    // Reading creates components from class names in the text, so both test classes have to be
    // registered first. This runs before each test, so registering a class again must be harmless.
    void SetUp() override {
        RegisterClass<TProbe>();
        RegisterClass<TStreamForm>();
    }

    // A form with one component of most kinds, nested controls, a reference and an event.
    static TComponentPtr<TStreamForm> SampleForm() {
        // The smart pointer owns the form and the form owns the components below, which is why
        // they are plain pointers. Owner and parent are separate: the label belongs to the form
        // but sits in the panel.
        TComponentPtr<TStreamForm> form(new TStreamForm(nullptr));
        form->SetName("frmSample");
        // The caption and the font name lie outside ASCII, so the round trip also covers strings
        // stored as character codes.
        form->SetCaption(Ansi("批处理进度显示"));
        form->SetBorderStyle(bsSingle);
        form->SetClientWidth(501);
        form->SetClientHeight(65);
        form->Font()->SetName(Ansi("宋体"));
        // Controls that set no font height of their own follow this one; the label below departs
        // from it and the edit does not.
        form->Font()->SetHeight(-13);
        form->KeyPreview = true;
        form->SetPosition(poScreenCenter);

        auto* probe = new TProbe(form.get());
        probe->SetName("Probe1");
        probe->SetLevel(plHigh);
        probe->Ratio = 0.25;
        // The apostrophe has to be doubled inside a stored string, and undone on reading.
        probe->Note = "it's";

        auto* panel = new TPanel(form.get());
        panel->SetName("Panel1");
        panel->SetParent(form.get());
        panel->SetBounds(8, 8, 200, 40);
        panel->SetBevelOuter(bvLowered);
        auto* label = new TLabel(form.get());
        label->SetName("Label1");
        label->SetParent(panel);
        label->SetCaption("&Name");
        label->SetLeft(4);
        label->Font()->SetHeight(-16);
        // The handler is bound together with its published name, because a lambda alone has
        // nothing that could be written as text. It holds a plain pointer to the form, which owns
        // the label and so outlives it.
        label->OnClick.Bind([f = form.get()](TObject* s) { f->LabelClick(s); }, "LabelClick");
        auto* edit = new TEdit(form.get());
        edit->SetName("Edit1");
        edit->SetParent(panel);
        edit->SetBounds(60, 4, 100, 21);
        // The label was created before the edit, so the reference points forward to a later
        // component.
        label->SetFocusControl(edit);

        auto* combo = new TComboBox(form.get());
        combo->SetName("Combo1");
        combo->SetParent(form.get());
        combo->SetStyle(csDropDownList);
        combo->Items()->SetText("one\r\ntwo\r\n");
        auto* gauge = new TGauge(form.get());
        gauge->SetName("Gauge1");
        gauge->SetParent(form.get());
        gauge->SetForeColor(clBlue);
        gauge->SetProgress(40);
        auto* bar = new TStatusBar(form.get());
        bar->SetName("Status1");
        bar->SetParent(form.get());
        bar->Panels()->Add()->SetText("left");
        bar->Panels()->Add()->SetWidth(80);
        auto* menu = new TMainMenu(form.get());
        menu->SetName("Menu1");
        menu->SetOwnerDraw(true);
        auto* file = new TMenuItem(form.get());
        file->SetName("mnuFile");
        file->SetCaption("&File");
        // The form owns both menu items, but their place in the menu comes from Add: mnuExit ends
        // up inside mnuFile, not beside it.
        menu->Items()->Add(file);
        auto* exit = new TMenuItem(form.get());
        exit->SetName("mnuExit");
        exit->SetCaption("E&xit");
        file->Add(exit);
        return form;
    }
};

} // namespace

TEST_F(FormStreamTest, AWrittenFormReadsBackEqual) {
    TComponentPtr<TStreamForm> original = SampleForm();
    AnsiString text = WriteComponentText(original.get());
    // No owner is passed, so the smart pointer is the only one responsible for the copy.
    TComponentPtr<TComponent> copy(CreateComponentFromText(text, nullptr));
    auto* form = dynamic_cast<TStreamForm*>(copy.get());
    ASSERT_NE(form, nullptr);
    // Equal texts cover whatever the writer stores in one comparison. A property that is never
    // written would slip through, so the checks below look at values in the copy itself.
    EXPECT_EQ(WriteComponentText(form), text);

    EXPECT_EQ(form->Caption(), Ansi("批处理进度显示"));
    EXPECT_EQ(form->ClientWidth(), 501);
    EXPECT_EQ(form->Font()->Name(), Ansi("宋体"));
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(label, nullptr);
    // Both are found through the form, their owner, although the label's parent is the panel.
    EXPECT_EQ(label->Parent(), form->FindComponent("Panel1"));
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_EQ(label->Font()->Height(), -16);
    EXPECT_EQ(edit->Font()->Height(), -13); // follows its parent's font
    label->Click();
    // The event must be bound to the copy's own method: the click is recorded in the copy, with
    // the copy's label as sender.
    EXPECT_EQ(form->Clicked, std::vector<TObject*>{label});
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("Combo1"));
    EXPECT_EQ(combo->Items()->Count(), 2);
    EXPECT_EQ(combo->Style(), csDropDownList);
    auto* bar = dynamic_cast<TStatusBar*>(form->FindComponent("Status1"));
    ASSERT_EQ(bar->Panels()->Count(), 2);
    EXPECT_EQ(bar->Panels()->Items(1)->Width(), 80);
    auto* menu = dynamic_cast<TMainMenu*>(form->FindComponent("Menu1"));
    ASSERT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(menu->Items()->Items(0)->Items(0)->Caption(), "E&xit");
    auto* probe = dynamic_cast<TProbe*>(form->FindComponent("Probe1"));
    EXPECT_EQ(probe->Note, "it's");
    EXPECT_DOUBLE_EQ(probe->Ratio, 0.25);
}

TEST_F(FormStreamTest, StoredDefaultsAndNeverStoredPropertiesAreLeftOut) {
    struct Case {
        const char* Change;
        std::function<void(TLabel&)> Apply;
        const char* Line; // expected in the text, or nullptr
        const char* Absent;
    };
    // The first three rows expect silence: a new label keeps its defaults, follows its parent's
    // font, and has its name in the object line, not as a property. Each later row changes one
    // property and expects exactly that line.
    const Case cases[] = {
        {"new label", [](TLabel&) {}, nullptr, "AutoSize"},
        {"new label", [](TLabel&) {}, nullptr, "Font."},
        {"new label", [](TLabel&) {}, nullptr, "Name ="},
        {"AutoSize off", [](TLabel& l) { l.SetAutoSize(false); }, "AutoSize = False", nullptr},
        {"right aligned", [](TLabel& l) { l.SetAlignment(taRightJustify); },
         "Alignment = taRightJustify", nullptr},
        {"own font", [](TLabel& l) { l.Font()->SetCharset(GB2312_CHARSET); },
         "Font.Charset = GB2312_CHARSET", nullptr},
        {"own colour", [](TLabel& l) { l.SetColor(clBtnFace); }, "Color = clBtnFace", nullptr},
        {"hand cursor", [](TLabel& l) { l.SetCursor(crHandPoint); }, "Cursor = crHandPoint",
         nullptr},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetName("Form1");
        auto* label = new TLabel(&form);
        label->SetName("Label1");
        label->SetParent(&form);
        c.Apply(*label);
        AnsiString text = WriteComponentText(&form);
        if (c.Line != nullptr) {
            EXPECT_NE(text.find(c.Line), AnsiString::npos) << c.Change << "\n" << text;
        }
        if (c.Absent != nullptr) {
            // The search starts at the label's object, since the form's own properties come
            // earlier in the text and could contain the same words.
            size_t object = text.find("object Label1");
            EXPECT_EQ(text.find(c.Absent, object), AnsiString::npos) << c.Change << "\n" << text;
        }
    }
}

TEST_F(FormStreamTest, SettersSeeTheReadingStateAndLoadedRunsAtTheEnd) {
    const char* text = "object Form1: TStreamForm\n"
                       "  object Probe1: TProbe\n"
                       "    Level = plMiddle\n"
                       "  end\n"
                       "end\n";
    // The root already exists and is filled in place; reading also gives it the name from the
    // text.
    TStreamForm form(nullptr);
    ReadComponentText(text, &form);
    auto* probe = dynamic_cast<TProbe*>(form.FindComponent("Probe1"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Level(), plMiddle);
    EXPECT_TRUE(probe->StateInSetter & csReading);
    EXPECT_TRUE(probe->StateInSetter & csLoading);
    // By the time Loaded runs, reading is over but loading is not: csReading is clear while
    // csLoading is still set.
    EXPECT_FALSE(probe->StateBeforeLoaded & csReading);
    EXPECT_TRUE(probe->StateBeforeLoaded & csLoading);
    EXPECT_EQ(probe->ComponentState() & (csReading | csLoading), 0u);
    EXPECT_EQ(form.Name(), "Form1");
    // Calling the setter again refreshes the noted state, which would otherwise still be the one
    // from reading.
    probe->SetLevel(plLow);
    EXPECT_EQ(probe->StateInSetter & csReading, 0u);
}

TEST_F(FormStreamTest, ReferencesResolveOnceEveryComponentExists) {
    // Edit1 is named twice before its object appears, so the reader has to keep such references
    // and resolve them at the end. The text value joins two quoted parts across lines, and #33 is
    // the character code of the exclamation mark, giving abcdef!.
    const char* text = "object Form1: TStreamForm\n"
                       "  ActiveControl = Edit1\n"
                       "  object Label1: TLabel\n"
                       "    FocusControl = Edit1\n"
                       "    OnClick = LabelClick\n"
                       "  end\n"
                       "  object Edit1: TEdit\n"
                       "    Text = 'abc' +\n"
                       "      'def'#33\n"
                       "  end\n"
                       "end\n";
    TStreamForm form(nullptr);
    ReadComponentText(text, &form);
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("Label1"));
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("Edit1"));
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_EQ(form.ActiveControl(), edit);
    EXPECT_EQ(edit->Text(), "abcdef!");
    label->Click();
    EXPECT_EQ(form.Clicked.size(), 1u);
}

TEST_F(FormStreamTest, AFormsClientSizeHoldsWhateverTheOrderOfItsSettings) {
    // The client size comes before the border style, so changing the border must adjust the outer
    // size and leave the client area as set.
    const char* text = "object Form1: TStreamForm\n"
                       "  ClientHeight = 65\n"
                       "  ClientWidth = 501\n"
                       "  BorderStyle = bsSingle\n"
                       "end\n";
    TStreamForm form(nullptr);
    ReadComponentText(text, &form);
    EXPECT_EQ(form.ClientWidth(), 501);
    EXPECT_EQ(form.ClientHeight(), 65);
    // The outer width is the client width of 501 plus 6 for the single border.
    EXPECT_EQ(form.Width(), 507);
}

TEST_F(FormStreamTest, BadDescriptionsRaise) {
    struct Case {
        const char* Text;
        // Tells the two error types apart: only an unknown class raises EClassNotFound, the other
        // cases raise EReadError.
        bool ClassNotFound;
    };
    // Each text breaks one rule: an unknown class, property, enum name, reference or method, a
    // string left open, a missing end, a root of the wrong class, and an unknown subproperty.
    const Case cases[] = {
        {"object Form1: TStreamForm\n object X: TNoSuchClass\n end\nend\n", true},
        {"object Form1: TStreamForm\n NoSuchProperty = 1\nend\n", false},
        {"object Form1: TStreamForm\n object P: TProbe\n Level = plNowhere\n end\nend\n", false},
        {"object Form1: TStreamForm\n object L: TLabel\n FocusControl = Missing\n end\nend\n",
         false},
        {"object Form1: TStreamForm\n OnClick = NoSuchMethod\nend\n", false},
        {"object Form1: TStreamForm\n Caption = 'open\nend\n", false},
        {"object Form1: TStreamForm\n Caption = 'x'\n", false},
        {"object Form1: TLabel\nend\n", false},
        {"object Form1: TStreamForm\n Font.Nothing = 1\nend\n", false},
    };
    for (const Case& c : cases) {
        // A new form for each case, because a read that fails midway can leave its form partly
        // filled.
        TStreamForm form(nullptr);
        if (c.ClassNotFound)
            EXPECT_THROW(ReadComponentText(c.Text, &form), EClassNotFound) << c.Text;
        else
            EXPECT_THROW(ReadComponentText(c.Text, &form), EReadError) << c.Text;
    }
}

TEST_F(FormStreamTest, StringsArePrintableTextWithCharacterCodes) {
    struct Case {
        const char* Text;
        const char* Stored;
    };
    // Quotes enclose only printable runs; other bytes become decimal codes outside them. So a, CR,
    // LF, b turns into 'a'#13#10'b', and the byte C5 into #197.
    const Case cases[] = {
        {"", "''"},
        {"plain", "'plain'"},
        {"it's", "'it''s'"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\xC5\xFA", "#197#250"},
        {"x\xC5\xFAy", "'x'#197#250'y'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormQuotedString(c.Text), c.Stored) << c.Text;
        // Any component can be the root of a description, so the string is read back without a
        // form around it.
        TProbe probe(nullptr);
        // The first piece is made an AnsiString because two plain character pointers cannot be
        // added.
        ReadComponentText(AnsiString("object P: TProbe\n Note = ") + c.Stored + "\nend\n", &probe);
        EXPECT_EQ(probe.Note, c.Text);
    }
}
