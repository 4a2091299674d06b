// Reading components from a text form description.
#pragma once

#include <string_view>

class TComponent;

// Reads a description into an existing root: the root's own properties and the components it
// describes. A described component that the root already owns under that name (a field the
// root's constructor made) is read into; any other is created by its registered class with the
// root as owner and nested objects as children of the enclosing control. While reading, every
// component read has csLoading and csReading set; references to components are resolved once
// all components exist; then csReading is cleared and Loaded runs for each component read, in
// the order read. Errors raise EReadError (unknown classes EClassNotFound).
void ReadComponentText(std::string_view text, TComponent* root);

// Creates the root from its registered class with that owner (which frees it; with no owner the
// caller does), reads the description into it and then runs its AfterConstruction, so that an
// OnCreate handler bound by the description runs.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner);
