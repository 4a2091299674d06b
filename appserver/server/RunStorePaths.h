// Where the batch server keeps its own files of its runs: the log copies.
#pragma once

#include <string>

// "<directory of VantrelS.ini>/server". Raises std::runtime_error when the server
// configuration cannot be read.
std::string RunStoreDirectory();
// "<store>/logs": the copies of the runs' log pages, "ID.htm".
std::string RunLogStoreDirectory(const std::string& store);
