// Registration of the toolkit's own component classes, so that stored forms can create them.
#pragma once

// Registers every component class of the toolkit, once; the stored-form reader runs it before
// it looks up a class.
void RegisterStandardClasses();
