// The daily alert log: time-stamped lines and exception reports of failures handled in place.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <string>
#include <string_view>

// The installation directory ("ClientPath", else "ServerPath" of the framework's registry key),
// else the temporary directory, else "/tmp". Never empty; never raises.
std::string GetAlertLogRoot();

// Appends "[date time] text" and CR LF to root + "/Log/Alert_ZELQAGenerator_YYYYMMDD.log",
// creating the directory and the file when missing. False on any failure; never raises.
bool WriteAlertLog(std::string_view text);

// A configuration file that cannot serve, named with what is wrong with it: an alert line, and
// a warning on standard error for whoever started the command. Never raises.
void ReportConfigurationProblem(std::string_view fileName, std::string_view problem);

// Writes the report of e (which may be null), with the place it was caught and a note of the
// programmer, as alert lines. Never raises.
void ReportException(const Exception* e, std::string_view location,
                     std::string_view programmerMessage);
