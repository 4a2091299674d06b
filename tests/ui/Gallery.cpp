// The gallery: pictures of the bitmap check box and of the selection panel in each style, enabled
// and disabled, written as PNG files into pictures/ of the build directory for a person to look at.
#include "platform/os/Files.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Png.h"
#include "ui/SelectPnl.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace {

// Builds controls on one shown form, brings each into the state to be pictured, paints it into a
// bitmap with this margin on every side and saves the bitmap as a PNG file. main creates the
// output directory first, then has TGallery produce the check boxes and the selection panels, both
// of which end in WritePicture. Nothing is compared with an expected image; the run fails, with
// exit status 1, when an exception reaches main.
constexpr int kMargin = 8;

// Draws the control on a picture with a margin of the form's colour around it.
void WritePicture(TControl* control, const std::string& path) {
    TBitmap picture;
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    // The margin counts on both sides, so a box 120 wide gives a picture 136 wide.
    picture.SetSize(control->Width() + 2 * kMargin, control->Height() + 2 * kMargin);
    picture.Canvas()->Brush()->SetColor(clBtnFace);
    picture.Canvas()->FillRect(Rect(0, 0, picture.Width(), picture.Height()));
    control->PaintTo(picture, kMargin, kMargin);
    WritePng(picture, path);
    std::printf("%s\n", path.c_str());
}

class TGallery {
public:
    // The directory must end with a slash, because Write appends the file name directly to it.
    explicit TGallery(std::string directory) : directory_(std::move(directory)) {
        form_->SetBounds(0, 0, 640, 480);
        form_->Font()->SetName(Ansi("宋体"));
        // A negative height sets the character height without internal leading, here 12 pixels.
        form_->Font()->SetHeight(-12);
        form_->Show();
    }

    void CheckBoxes() {
        struct TState {
            TCheckBoxState State;
            const char* Name;
            const char* Caption;
        };
        const TState states[] = {{cbChecked, "Checked", "&Checked 已选"},
                                 {cbGrayed, "Grayed", "&Grayed 未定"},
                                 {cbUnchecked, "Unchecked", "&Unchecked 未选"}};
        // Three states, each enabled and disabled, give six files with names such as
        // BitCheckBox-Grayed-Disabled.png.
        for (const TState& state : states)
            for (bool enabled : {true, false}) {
                auto* box = CreateComponent<TBitCheckBox>(form_.get());
                box->SetParent(form_.get());
                box->SetWidth(120);
                box->SetCaption(Ansi(state.Caption));
                box->SetState(state.State);
                box->SetEnabled(enabled);
                Write(box, std::string("BitCheckBox-") + state.Name + (enabled ? "" : "-Disabled") +
                               ".png");
            }
    }

    // Every call of Panel works on a new panel, so a setup names only what differs from the
    // defaults and nothing carries over from the picture before. The setups that choose no style
    // show the default one.
    void SelectPanels() {
        Panel("SelectPanel-Range.png", [](TSelectPanel* panel) {
            panel->StartEdit->SetText("A100");
            panel->EndEdit->SetText("A199");
        });
        Panel("SelectPanel-Range-TwoRows.png", [](TSelectPanel* panel) {
            panel->SetUseVertical(true);
            panel->StartEdit->SetText("2004/01/01");
            panel->EndEdit->SetText("2004/12/31");
        });
        Panel("SelectPanel-Discrete.png", [](TSelectPanel* panel) {
            panel->SetStyle(sp_Discrete);
            FillList(panel);
        });
        Panel("SelectPanel-UserChoice-Range.png", [](TSelectPanel* panel) {
            panel->SetStyle(sp_UserChoice);
            // In this style the flag goes with the content: the two edits are filled for true, the
            // list for false.
            panel->SetUserChoice(true);
            panel->StartEdit->SetText("A100");
            panel->EndEdit->SetText("A199");
        });
        Panel("SelectPanel-UserChoice-List.png", [](TSelectPanel* panel) {
            panel->SetStyle(sp_UserChoice);
            panel->SetUserChoice(false);
            FillList(panel);
        });
        Panel("SelectPanel-Discrete-Disabled.png", [](TSelectPanel* panel) {
            panel->SetStyle(sp_Discrete);
            FillList(panel);
            // The panel is disabled last, after its list has been filled and a row selected.
            panel->SetEnabled(false);
        });
        Panel("SelectPanel-Range-Disabled.png", [](TSelectPanel* panel) {
            panel->StartEdit->SetText("A100");
            panel->EndEdit->SetText("A199");
            panel->SetEnabled(false);
        });
    }

private:
    void Write(TControl* control, const std::string& name) {
        WritePicture(control, directory_ + name);
    }

    void Panel(const std::string& name, const std::function<void(TSelectPanel*)>& setUp) {
        auto* panel = CreateComponent<TSelectPanel>(form_.get());
        // The parent is set before setUp runs, because a windowed control can create its window
        // only once it has a parent.
        panel->SetParent(form_.get());
        panel->SetCaption(Ansi("品号"));
        setUp(panel);
        Write(panel, name);
    }

    static void FillList(TSelectPanel* panel) {
        TStringList columns{Ansi("品号"), Ansi("品名")};
        panel->SetColumnCaptions(&columns);
        const char* const rows[][2] = {
            {"A100", "螺丝"}, {"A120", "垫片"}, {"B200", "弹簧"}, {"C310", "轴承"}};
        for (const auto& row : rows) {
            TListItem* item = panel->Items()->Add();
            // The caption fills the first column and the first subitem the second, in the order of
            // the column captions above.
            item->SetCaption(row[0]);
            item->SubItems()->Add(Ansi(row[1]));
        }
        // Items count from 0, so this selects A120, and the picture shows a selected row among
        // plain ones.
        panel->Items()->Item(1)->SetSelected(true);
    }

    std::string directory_;
    // Owns every control created above; they are freed together with the form when the gallery
    // ends.
    TComponentPtr<TForm> form_{CreateComponent<TForm>(nullptr)};
};

} // namespace

int main() {
    try {
        std::string directory = std::string(VANTREL_BINARY_DIR) + "/pictures/";
        ForceDirectories(directory);
        TGallery gallery(directory);
        gallery.CheckBoxes();
        gallery.SelectPanels();
        return 0;
    } catch (const std::exception& error) {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "gallery: %s\n", error.what());
        return 1;
    }
}
