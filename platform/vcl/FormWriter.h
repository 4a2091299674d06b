// Writing components as a text form description.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>

class TComponent;

// Writes root, its stored published properties and the components it holds ("object Name:
// TClass ... end"). Properties equal to their stored default, and those never stored, are left
// out.
AnsiString WriteComponentText(TComponent* root);

// A text as a form-description string: printable ASCII in single quotes (quotes doubled), every
// other byte as #nnn.
AnsiString FormQuotedString(std::string_view text);
