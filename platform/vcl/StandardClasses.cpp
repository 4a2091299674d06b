// Registration of the toolkit's own component classes, so that stored forms can create them.
#include "platform/vcl/StandardClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/DataModule.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/StatusBar.h"

namespace {

// Hands the class information of the toolkit's components to the class registry in a single call.
// RegisterStandardClasses is the way in and makes sure that the call is made once, however often
// it is run itself. The list is written out by hand, so a new component class has to be added here
// to be registered with the others.
void RegisterEveryStandardClass() {
    RegisterClasses(
        {&TDataModule::StaticClassInfo(), &TForm::StaticClassInfo(), &TLabel::StaticClassInfo(),
         &TBevel::StaticClassInfo(), &TPanel::StaticClassInfo(), &TGroupBox::StaticClassInfo(),
         &TGauge::StaticClassInfo(), &TSpeedButton::StaticClassInfo(), &TEdit::StaticClassInfo(),
         &TMaskEdit::StaticClassInfo(), &TMemo::StaticClassInfo(), &TComboBox::StaticClassInfo(),
         &TListBox::StaticClassInfo(), &TListView::StaticClassInfo(),
         &TStatusBar::StaticClassInfo(), &TDBNavigator::StaticClassInfo(),
         &TMenuItem::StaticClassInfo(), &TMainMenu::StaticClassInfo(),
         &TPopupMenu::StaticClassInfo()});
}

} // namespace

void RegisterStandardClasses() {
    // The comma expression turns the void call into a value for the static, whose initialiser runs
    // on the first pass only. If registration throws, the static stays uninitialised and the next
    // call tries again.
    static const bool registered = (RegisterEveryStandardClass(), true);
    (void)registered;
}
