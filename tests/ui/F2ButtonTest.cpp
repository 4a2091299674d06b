// TF2Button: placing itself beside its control, one button per control, the lookup request on
// a click, and following the control while the form is designed.
#include "ui/F2Button.h"

#include "platform/vcl/Edit.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Panel.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/InterfaceClasses.h"
#include "ui/OpenWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Covers a button that stands beside an edit and asks the form for a lookup on its behalf. The
// cases use a running form, a form read from text and a form in design mode, where the button also
// follows the edit when it moves. Placement is the same sum throughout: the left edge is the
// control's right edge plus the gap, the top is the control's, and both sides equal its height. A
// second button bound to the same control is refused with exactly this text, which the message box
// recorder captures.
constexpr const char* kSecondButton = "不能同时有两个 F2Button 指到同一个 Edit.";

class F2ButtonTest : public testing::Test {
protected:
    F2ButtonTest() {
        Edit = Window.Add<TEdit>();
        Edit->SetBounds(10, 20, 100, 21);
        Button = Window.Add<TF2Button>();
        Button->OnClick = [this](TObject*) { ++Clicks; };
    }

    TTestForm Window;
    TMessageBoxRecorder Boxes;
    TEdit* Edit = nullptr;
    TF2Button* Button = nullptr;
    int Clicks = 0;
};

TEST_F(F2ButtonTest, NewButtonIsFlatWithTheLookupGlyph) {
    EXPECT_TRUE(Button->Flat());
    EXPECT_EQ(Button->GlyphIndex(), 8);
    EXPECT_EQ(Button->Caption(), "");
    EXPECT_TRUE(Button->AutoAlign());
    EXPECT_EQ(Button->Gap(), 2);
    EXPECT_EQ(Button->F2Control(), nullptr);
}

TEST_F(F2ButtonTest, PlacesItselfBesideItsControl) {
    Button->SetF2Control(Edit);
    // Left is 10 + 100 + 2 = 112, and the edit's height of 21 gives both sides.
    EXPECT_EQ(Button->BoundsRect(), Bounds(112, 20, 21, 21));
    Button->SetGap(5);
    EXPECT_EQ(Button->Left(), 115);
    // With alignment off, a new gap is stored without moving the button, so Left stays 0.
    Button->SetAutoAlign(false);
    Button->SetLeft(0);
    Button->SetGap(2);
    EXPECT_EQ(Button->Left(), 0);
    // At run time the button follows its control only when told.
    Button->SetAutoAlign(true);
    Edit->SetBounds(40, 50, 60, 30);
    EXPECT_EQ(Button->BoundsRect(), Bounds(112, 20, 21, 21));
    // AutoAlign is true already, but setting it again still realigns: 40 + 60 + 2 = 102 with sides
    // of 30. A setter that skipped equal values would break this.
    Button->SetAutoAlign(true);
    EXPECT_EQ(Button->BoundsRect(), Bounds(102, 50, 30, 30));
}

TEST_F(F2ButtonTest, SecondButtonForTheSameControlIsRefused) {
    Button->SetF2Control(Edit);
    auto* second = Window.Add<TF2Button>();
    second->SetF2Control(Edit);
    EXPECT_EQ(Boxes.Texts, std::vector<std::string>{kSecondButton});
    EXPECT_EQ(second->F2Control(), nullptr);
    // A button must not count itself as a rival when it is given the control it already has, so no
    // further message appears.
    Button->SetF2Control(Edit);
    EXPECT_EQ(Boxes.Texts.size(), 1u);
    EXPECT_EQ(Button->F2Control(), Edit);
}

// A panel owns no components, so buttons placed on it are not compared.
TEST_F(F2ButtonTest, ButtonsOnAPanelAreNotCompared) {
    auto* panel = Window.Add<TPanel>();
    auto* first = Window.Add<TF2Button>(panel);
    auto* second = Window.Add<TF2Button>(panel);
    first->SetF2Control(Edit);
    second->SetF2Control(Edit);
    EXPECT_TRUE(Boxes.Texts.empty());
    EXPECT_EQ(second->F2Control(), Edit);
}

TEST_F(F2ButtonTest, ClickFocusesTheControlAndAsksItsFormForALookup) {
    Button->SetF2Control(Edit);
    MouseClick(Button, 3, 3);
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Edit->Focused());
    // Asserted, because the lines below index the first message.
    ASSERT_EQ(Window.UserMessages.size(), 1u);
    EXPECT_EQ(Window.UserMessages[0].Msg, WM_OPENWIN);
    // Pins the number too, so a changed definition of the constant is noticed.
    EXPECT_EQ(Window.UserMessages[0].Msg, 1034u);
    EXPECT_EQ(Window.UserMessages[0].WParam, 0u);
    // LParam carries the control, which tells the form where the lookup was asked for.
    EXPECT_EQ(LParamToControl(Window.UserMessages[0].LParam), Edit);
}

TEST_F(F2ButtonTest, DisabledControlOnlyClicks) {
    Button->SetF2Control(Edit);
    Edit->SetEnabled(false);
    // OnClick runs even so, but neither the focus change nor the message to the form follows.
    Button->Click();
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Edit->Focused());
    EXPECT_TRUE(Window.UserMessages.empty());
}

TEST_F(F2ButtonTest, FreedControlIsForgotten) {
    Button->SetF2Control(Edit);
    TComponentDeleter()(Edit);
    EXPECT_EQ(Button->F2Control(), nullptr);
    // Clicking after the edit is gone shows that the button no longer uses the old pointer.
    Button->Click();
    EXPECT_EQ(Clicks, 1);
}

// The references are resolved once every component of the form exists.
TEST(StoredF2ButtonTest, ReadingBindsAlignsAndRefusesTheSecondButton) {
    RegisterInterfaceClasses();
    TMessageBoxRecorder boxes;
    TComponentPtr<TForm> form(CreateComponent<TForm>(nullptr));
    // Both buttons stand before Edit1 in the text, so their references name a component that has
    // not been read yet.
    ReadComponentText(R"(object StoredForm: TForm
  object Button1: TF2Button
    F2Control = Edit1
  end
  object Button2: TF2Button
    F2Control = Edit1
  end
  object Edit1: TEdit
    Left = 10
    Top = 20
    Width = 100
    Height = 21
  end
end
)",
                      form.get());
    auto* first = dynamic_cast<TF2Button*>(form->FindComponent("Button1"));
    auto* second = dynamic_cast<TF2Button*>(form->FindComponent("Button2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The button that comes first in the text keeps the control; the later one ends up with none.
    EXPECT_EQ(first->F2Control(), form->FindComponent("Edit1"));
    EXPECT_EQ(first->BoundsRect(), Bounds(112, 20, 21, 21));
    EXPECT_EQ(second->F2Control(), nullptr);
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{kSecondButton});
}

// Design mode is switched on and the form's window created before the button is bound to the edit.
// The form owns both controls, so the fixture frees neither pointer itself.
class DesignedF2ButtonTest : public testing::Test {
protected:
    DesignedF2ButtonTest() {
        Form->SetDesigning(true);
        Form->HandleNeeded();
        Edit = CreateComponent<TEdit>(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 20, 100, 21);
        Button = CreateComponent<TF2Button>(Form.get());
        Button->SetParent(Form.get());
        Button->SetF2Control(Edit);
    }

    TComponentPtr<TForm> Form{CreateComponent<TForm>(nullptr)};
    TEdit* Edit = nullptr;
    TF2Button* Button = nullptr;
};

TEST_F(DesignedF2ButtonTest, ButtonFollowsItsControl) {
    Edit->SetBounds(40, 50, 60, 30);
    EXPECT_EQ(Button->BoundsRect(), Bounds(102, 50, 30, 30));
    // While the button follows the edit, the edit's other messages must still get through to it.
    Edit->SetText("still reaches the edit");
    EXPECT_EQ(Edit->Text(), "still reaches the edit");
}

TEST_F(DesignedF2ButtonTest, FreedButtonGivesTheControlItsProcedureBack) {
    TComponentDeleter()(Button);
    // These calls would reach into the freed button if the edit were still tied to it.
    Edit->SetBounds(40, 50, 60, 30);
    Edit->Perform(WM_SIZE);
    EXPECT_EQ(Edit->Left(), 40);
}

TEST_F(DesignedF2ButtonTest, ControlWindowGoingAwayTakesTheHookOut) {
    Edit->SetParent(nullptr);
    Edit->SetParent(Form.get());
    Edit->HandleNeeded();
    Edit->SetBounds(40, 50, 60, 30);
    // Losing its parent cost the edit its window, and the new window is not followed: the button
    // stays at 112 instead of moving to 102.
    EXPECT_EQ(Button->BoundsRect(), Bounds(112, 20, 21, 21));
}

} // namespace
