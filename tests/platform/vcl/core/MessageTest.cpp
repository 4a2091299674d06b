// Window messages: synchronous dispatch, a replaced and restored window procedure, window
// life-cycle messages, notifications, mouse clicks and accelerators.
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Numbers from WM_USER upward are free for private messages, so this one cannot clash with a
// system message.
constexpr UINT WM_OPENWIN = WM_USER + 10;

// Keeps every message its window procedure sees.
struct TMessageLog {
    // The installed handler captures this object, so the log must stay in place while it is active
    // and the control must outlive it. Each message is copied before it is passed on, so the copy
    // does not show the result the control gives.
    explicit TMessageLog(TControl& control) : control_(control), previous_(control.WindowProc) {
        control.WindowProc = [this](TMessage& message) {
            Messages.push_back(message);
            previous_(message);
        };
    }
    // Puts back the procedure found at construction. Logs stacked on one control must therefore
    // end in reverse order.
    ~TMessageLog() { control_.WindowProc = previous_; }
    bool Saw(UINT msg) const {
        for (const TMessage& m : Messages)
            if (m.Msg == msg)
                return true;
        return false;
    }
    // Searches from the newest message back and gives null if there is none. The pointer leads
    // into the vector, so it is valid only until the next message arrives or the log is cleared.
    const TMessage* Last(UINT msg) const {
        for (auto it = Messages.rbegin(); it != Messages.rend(); ++it)
            if (it->Msg == msg)
                return &*it;
        return nullptr;
    }

    std::vector<TMessage> Messages;

private:
    TControl& control_;
    TWndMethod previous_;
};

} // namespace

TEST(MessageTest, AReplacedWindowProcedureSeesMessagesUntilItIsRestored) {
    TForm form(nullptr);
    TControl* carried = nullptr;
    LRESULT answer = 0;
    {
        TWndMethod previous = form.WindowProc;
        // Returning early keeps the private message from the form's own procedure; the rest is
        // passed on. The handler holds references to locals, so it must be replaced before this
        // block ends.
        form.WindowProc = [&](TMessage& message) {
            if (message.Msg == WM_OPENWIN) {
                carried = LParamToControl(message.LParam);
                message.Result = 7;
                return;
            }
            previous(message);
        };
        auto* edit = new TEdit(&form);
        answer = form.Perform(WM_OPENWIN, 0, ControlToLParam(edit));
        EXPECT_EQ(carried, edit);
        form.SetColor(clRed); // other messages still reach the form's own procedure
        form.WindowProc = previous;
    }
    EXPECT_EQ(answer, 7);
    // Cleared first, so that a handler still in place would be noticed when the message is sent
    // again.
    carried = nullptr;
    EXPECT_EQ(form.Perform(WM_OPENWIN, 0, 0), 0);
    EXPECT_EQ(carried, nullptr);
}

TEST(MessageTest, SizeAndMoveMessagesFollowTheWindow) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    {
        TMessageLog log(*edit);
        edit->SetBounds(10, 20, 100, 21);
        EXPECT_TRUE(log.Messages.empty()); // no window yet
        // Creating the form's window also creates those of its children, and the messages this
        // causes are cleared before the real checks.
        form.HandleNeeded();
        EXPECT_TRUE(edit->HandleAllocated());
        log.Messages.clear();
        edit->SetLeft(15);
        ASSERT_NE(log.Last(WM_MOVE), nullptr);
        // WM_MOVE carries the left position in its low word; WM_SIZE below carries width in the
        // low word and height in the high word.
        EXPECT_EQ(LoWordSigned(log.Last(WM_MOVE)->LParam), 15);
        EXPECT_FALSE(log.Saw(WM_SIZE));
        edit->SetWidth(120);
        ASSERT_NE(log.Last(WM_SIZE), nullptr);
        EXPECT_EQ(LoWordSigned(log.Last(WM_SIZE)->LParam), 120);
        EXPECT_EQ(HiWordSigned(log.Last(WM_SIZE)->LParam), 21);
        log.Messages.clear();
        edit->SetParent(nullptr); // leaving the parent's window destroys the edit's
        EXPECT_TRUE(log.Saw(WM_DESTROY));
        EXPECT_FALSE(edit->HandleAllocated());
        // The form already has a window, so the edit gets a new one as soon as it is attached.
        edit->SetParent(&form);
        EXPECT_TRUE(edit->HandleAllocated());
    }
    bool destroyed = false;
    // The log has ended by now, so this is the edit's own procedure again.
    TWndMethod previous = edit->WindowProc;
    edit->WindowProc = [&](TMessage& message) {
        // Once true it stays true, whatever messages follow during destruction.
        destroyed = destroyed || message.Msg == WM_DESTROY;
        previous(message);
    };
    TComponentDeleter()(edit);
    EXPECT_TRUE(destroyed);
}

TEST(MessageTest, ChangesArriveAsNotifications) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    // The logs are declared after the form and so end first, restoring both procedures before the
    // form deletes the controls.
    TMessageLog panelLog(*panel);
    TMessageLog labelLog(*label);
    panel->SetEnabled(false);
    EXPECT_TRUE(panelLog.Saw(CM_ENABLEDCHANGED));
    panel->Font()->SetHeight(-20);
    EXPECT_TRUE(panelLog.Saw(CM_FONTCHANGED));
    EXPECT_TRUE(labelLog.Saw(CM_PARENTFONTCHANGED));
    // The label has no font of its own, so the panel's change reaches it through the parent
    // notification; the colour below works the same way.
    EXPECT_EQ(label->Font()->Height(), -20);
    label->SetCaption("x");
    EXPECT_TRUE(labelLog.Saw(CM_TEXTCHANGED));
    panel->SetColor(clYellow);
    EXPECT_TRUE(labelLog.Saw(CM_PARENTCOLORCHANGED));
    EXPECT_EQ(label->Color(), clYellow);
}

TEST(MessageTest, APressAndReleaseInsideIsAClick) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    // Automatic sizing would replace the 50 by 20 area that the inside and outside points rely on.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 50, 20);
    int clicks = 0;
    std::vector<TMouseButton> downs;
    label->OnClick = [&](TObject*) { ++clicks; };
    label->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int, int) {
        downs.push_back(button);
    };
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    label->Perform(WM_LBUTTONUP, 0, MakeLParam(6, 6));
    EXPECT_EQ(clicks, 1);
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    // At x 80 the release lies beyond the width of 50, so the press alone must not count as a
    // click.
    label->Perform(WM_LBUTTONUP, 0, MakeLParam(80, 6)); // released outside
    EXPECT_EQ(clicks, 1);
    label->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(5, 5));
    // The press released outside is still reported as a button press, and so is the right button,
    // though neither adds a click.
    EXPECT_EQ(downs, (std::vector<TMouseButton>{mbLeft, mbLeft, mbRight}));
    label->SetEnabled(false);
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    label->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST(MessageTest, AnAcceleratorFocusesTheLabelsControl) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("&Name");
    auto* first = new TEdit(&form);
    first->SetParent(&form);
    auto* target = new TEdit(&form);
    target->SetParent(&form);
    label->SetFocusControl(target);
    first->SetFocus();
    // The key goes to an edit, not to the label, so it must be offered to the other controls of
    // the form. A result of 1 means one of them took it, and case does not matter.
    EXPECT_EQ(first->Perform(WM_SYSCHAR, 'n'), 1);
    EXPECT_TRUE(target->Focused());
    EXPECT_EQ(target->Perform(WM_SYSCHAR, 'q'), 0); // nobody's accelerator
    EXPECT_TRUE(IsAccel('N', "&Name"));
    // A doubled ampersand stands for the character itself, and one at the end has no letter after
    // it, so neither marks an accelerator.
    EXPECT_FALSE(IsAccel('N', "&&Name"));
    EXPECT_FALSE(IsAccel('e', "Name&"));
    EXPECT_TRUE(IsAccel('a', "N&ame"));
}
