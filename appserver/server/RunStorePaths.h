// Where the batch server keeps its own files of its runs: the journals and the log copies.
#pragma once

#include <string>

// [Server] RunStore of VantrelS.ini (relative to the file's directory), else
// "<directory of VantrelS.ini>/server". Raises std::runtime_error when the server
// configuration cannot be read.
std::string RunStoreDirectory();
// "<store>/<server name>.journal": the journal of the server of that name (host:port), which a
// server started again on the same address takes up.
std::string RunJournalPath(const std::string& store, const std::string& serverName);
// "<store>/logs": the copies of the runs' log pages, "ID.htm".
std::string RunLogStoreDirectory(const std::string& store);
