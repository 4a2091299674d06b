// Published properties of components reached by name: string values and declared type names.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>

class TComponent;

// The value of the published string property name of component; the empty text when component
// is nullptr, name is empty or component has no published string property of that name.
AnsiString GetStrPropByName(const TComponent* component, std::string_view name);
// Writes the published string property under the same conditions, otherwise does nothing. A
// read-only property raises EPropertyError.
void SetStrPropByName(TComponent* component, std::string_view name, const AnsiString& value);
// True when component has a published property name whose declared type is named typeName
// (type names compared without regard to case).
bool HasPropOfType(const TComponent* component, std::string_view name, std::string_view typeName);
