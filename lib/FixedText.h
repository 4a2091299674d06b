// The suite's fixed texts in the code page of the system that shows them.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string_view>

// A fixed text of the suite (simplified Chinese, UTF-8 in the source) for the log, the result or
// a message: in the ANSI code page as it is, except on a Big5 (950) system, where the text is
// written in GB2312 and passed through the server's interface-text conversion object
// ("LanguageS.Class1", GB2312 to Big5), as a form's caption is on such a system.
AnsiString FixedText(std::string_view utf8);

// A source text (UTF-8) in GB2312, the code page the suite's forms and fixed texts are written in.
AnsiString GBText(std::string_view utf8);
