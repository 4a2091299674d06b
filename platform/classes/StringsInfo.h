// Class descriptions of the runtime's string lists, for published TStrings properties.
#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/rtl/StringList.h"

// PublishedClassInfo(const TStrings*) and PublishedClassInfo(const TStringList*) are declared in
// ClassInfo.h, so that every published string list finds its description.
