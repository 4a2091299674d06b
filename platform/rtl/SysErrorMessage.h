// SysErrorMessage: the text of a system error number, on any thread.
#pragma once

#include <string>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// The C library's text of the errno value error ("No such file or directory"), as strerror gives
// it, but without strerror's shared buffer.
std::string SysErrorMessage(int error);

#pragma GCC visibility pop
