// Class descriptions of the runtime's string lists, for published TStrings properties.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/ClassInfo.h"

// PublishedClassInfo(const TStrings*) and PublishedClassInfo(const TStringList*) are declared in
// ClassInfo.h, so that every published string list finds its description.
