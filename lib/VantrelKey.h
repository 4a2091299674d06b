// The registry key under HKEY_LOCAL_MACHINE that records the framework's installation.
#pragma once

#include <string_view>

inline constexpr std::string_view kVantrelRegistryKey = "Software\\QVM\\Vantrel";
