// Registration of the interface component classes, so that stored forms can create them.
#pragma once

// Registers TBitCheckBox, TGSpeedButton, TF2Button, TSelectPanel and the panel's editor
// classes (registering again does nothing).
void RegisterInterfaceClasses();
