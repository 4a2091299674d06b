// BatchParamsProblem: the host's check of a batch parameter array before a job is given it.
#pragma once

#include "platform/rtl/Variant.h"

#include <string>

// What is wrong with the batch parameter array for the batch library of that file name, naming
// the element ("element [3][5] (date range) ..."), in UTF-8; "" when the host sees nothing
// wrong. The host knows the parameters of the planning summary (Tolvek47S.DLL): its array of
// six elements and the job's array of thirteen in element 3, with texts where the job reads
// texts. Other libraries define their own parameters and take any array.
std::string BatchParamsProblem(const std::string& libraryFileName, const Variant& params);
