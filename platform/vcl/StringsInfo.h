// Class descriptions of the runtime's string lists, for published TStrings properties.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/ClassInfo.h"

const TClassInfo& PublishedClassInfo(const TStrings*);
const TClassInfo& PublishedClassInfo(const TStringList*);
