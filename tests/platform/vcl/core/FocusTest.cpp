// Focus: enter and exit notifications, who can take the focus, tab order, key preview.
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form with a group box holding edits A and B, and edit C outside it; every enter and exit
// goes into Log.
struct TFocusForm {
    // Creation order matters: the tab test expects A, B, C, which comes from adding the group
    // before C and A before B.
    TFocusForm() {
        Group = Add<TGroupBox>("Group", &Form);
        A = Add<TEdit>("A", Group);
        B = Add<TEdit>("B", Group);
        C = Add<TEdit>("C", &Form);
        // The element type is spelled out because the list mixes group box and edit pointers,
        // which share TWinControl as a base.
        for (TWinControl* control : std::vector<TWinControl*>{Group, A, B, C}) {
            control->OnEnter = [this](TObject* s) { Log.push_back("enter " + Name(s)); };
            control->OnExit = [this](TObject* s) { Log.push_back("exit " + Name(s)); };
        }
    }

    // The form owns each control made here, whatever its parent, so a control taken out of its
    // parent still belongs to the form.
    template <class T>
    T* Add(const char* name, TWinControl* parent) {
        T* control = new T(&Form);
        control->SetName(name);
        control->SetParent(parent);
        return control;
    }
    static std::string Name(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }

    TForm Form{nullptr};
    TGroupBox* Group = nullptr;
    TEdit* A = nullptr;
    TEdit* B = nullptr;
    TEdit* C = nullptr;
    std::vector<std::string> Log;
};

// The form is a base of its own so that a test without this fixture can build a new one for each
// of its cases.
class FocusTest : public ::testing::Test, public TFocusForm {};

} // namespace

TEST_F(FocusTest, EnterGoesOutsideInAndExitInsideOut) {
    A->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"enter Group", "enter A"}));
    Log.clear();
    // A and B share the group, so the group is neither left nor entered again and only the edits
    // report.
    B->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"exit A", "enter B"}));
    Log.clear();
    C->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"exit B", "exit Group", "enter C"}));
    EXPECT_TRUE(C->Focused());
    EXPECT_FALSE(B->Focused());
    EXPECT_EQ(Form.ActiveControl(), C);
    EXPECT_EQ(Screen->ActiveControl(), C);
    Log.clear();
    // Focusing the control that already has the focus must stay silent.
    C->SetFocus();
    EXPECT_TRUE(Log.empty());
}

TEST(FocusFormTest, HiddenDisabledOrParentlessControlsCannotTakeTheFocus) {
    struct Case {
        const char* What;
        std::function<void(TFocusForm&)> Apply;
    };
    // A's own state, its parent's state and the link up to the form are each enough to refuse the
    // focus.
    const Case cases[] = {
        {"hidden", [](TFocusForm& f) { f.A->Hide(); }},
        {"disabled", [](TFocusForm& f) { f.A->SetEnabled(false); }},
        {"parent hidden", [](TFocusForm& f) { f.Group->Hide(); }},
        {"parent disabled", [](TFocusForm& f) { f.Group->SetEnabled(false); }},
        {"no form", [](TFocusForm& f) { f.Group->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        TFocusForm f;
        // Checked before the change, so that a refusal afterwards can only come from the case
        // applied.
        EXPECT_TRUE(f.A->CanFocus());
        c.Apply(f);
        EXPECT_FALSE(f.A->CanFocus()) << c.What;
        EXPECT_THROW(f.A->SetFocus(), EInvalidOperation) << c.What;
    }
}

TEST_F(FocusTest, LosingTheFocusedControlMovesTheFocusAway) {
    A->SetFocus();
    Log.clear();
    A->Hide();
    // The focus does not pass on to B, so the group loses it as well.
    EXPECT_EQ(Log, (std::vector<std::string>{"exit A", "exit Group"}));
    EXPECT_EQ(Form.ActiveControl(), nullptr);
    B->SetFocus();
    Log.clear();
    // Destroying B has to clear the form's pointer to it, or ActiveControl would dangle.
    TComponentDeleter()(B);
    EXPECT_TRUE(Log.empty()); // a control being destroyed hears no exit
    EXPECT_EQ(Form.ActiveControl(), nullptr);
}

TEST_F(FocusTest, TabMovesThroughTheTabOrder) {
    A->SetFocus();
    A->Perform(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(B->Focused());
    B->Perform(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(C->Focused());
    // C is the last stop, so Tab wraps around to the first edit inside the group.
    C->Perform(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(A->Focused());
    C->SetTabOrder(0); // C now comes before the group
    EXPECT_EQ(Group->TabOrder(), 1);
    A->Perform(WM_KEYDOWN, VK_TAB);
    B->Perform(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(C->Focused());
    // With B skipped, two tabs from C go to A and back to C.
    B->SetTabStop(false);
    C->Perform(WM_KEYDOWN, VK_TAB);
    A->Perform(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(C->Focused());
}

TEST_F(FocusTest, KeyPreviewLetsTheFormTakeKeysFirst) {
    std::vector<std::string> keys;
    Form.OnKeyPress = [&](TObject*, char& key) {
        keys.push_back(std::string("form ") + key);
        // A handler swallows a key by setting it to zero; with preview on, x then reaches neither
        // the edit's handler nor its text.
        if (key == 'x')
            key = '\0';
    };
    A->OnKeyPress = [&](TObject*, char& key) { keys.push_back(std::string("edit ") + key); };
    A->SetFocus();
    A->Perform(WM_CHAR, 'x');
    A->Perform(WM_CHAR, 'y');
    EXPECT_EQ(keys, (std::vector<std::string>{"edit x", "edit y"}));
    keys.clear();
    Form.KeyPreview = true;
    A->Perform(WM_CHAR, 'x');
    A->Perform(WM_CHAR, 'y');
    EXPECT_EQ(keys, (std::vector<std::string>{"form x", "form y", "edit y"}));
    // The first round, without preview, typed xy; the second added only y.
    EXPECT_EQ(A->Text(), "xyy");
}

TEST_F(FocusTest, ShowingAFormFocusesItsFirstControl) {
    Form.Show();
    EXPECT_TRUE(Form.Active());
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"enter Group", "enter A"}));
}
