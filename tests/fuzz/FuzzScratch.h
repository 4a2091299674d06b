// A scratch directory of the fuzz process, for targets whose readers take a file.
#pragma once

#include <string>
#include <string_view>

// A directory made once per process under the temporary directory and removed at exit.
const std::string& FuzzScratchDirectory();

// Writes bytes to the file of that name in the scratch directory and gives its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Removes the alert log that failures handled in place write below the scratch directory (when
// it stands for the installation or the temporary directory), so that it cannot grow for the
// whole of a long run.
void ClearScratchAlertLog();
