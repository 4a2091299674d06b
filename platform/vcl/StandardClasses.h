// Registration of the toolkit's own component classes, so that stored forms can create them.
#pragma once

// Registers every component class of the toolkit; FindClass runs it once before any look-up.
void RegisterStandardClasses();
