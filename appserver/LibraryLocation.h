// FindVantrelLibrary: where the vantrel command finds the libraries it loads and registers.
#pragma once

#include <optional>
#include <string>

// The libraries of this build, by file name.
inline constexpr char kPlanningLibrary[] = "Tolvek47S.DLL";
inline constexpr char kServicesLibrary[] = "libVantrelServices.so";
inline constexpr char kLanguageLibrary[] = "libVantrelLanguage.so";

// The library of that file name (one of the three above): beside the vantrel executable, then
// in the library directory of an installation (<prefix>/lib/vantrel for <prefix>/bin/vantrel),
// then where the build tree that made this vantrel puts it. When it is in none of them, the
// places looked in go to standard error and the result is nullopt.
std::optional<std::string> FindVantrelLibrary(const std::string& fileName);
