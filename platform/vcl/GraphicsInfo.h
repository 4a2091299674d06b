// Class descriptions of fonts and bitmaps, and the identifiers of colours and character sets.
#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/vcl/Graphics.h"

const TClassInfo& PublishedClassInfo(const TFont*);
const TClassInfo& PublishedClassInfo(const TBitmap*);
const TEnumInfo& EnumTypeInfo(TFontPitch);

// Colours by name (clBtnFace), character sets by name (GB2312_CHARSET).
const TIdentMap& ColorIdents();
const TIdentMap& CharsetIdents();
