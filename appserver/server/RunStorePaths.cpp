// Where the batch server keeps its own files of its runs: the journals and the log copies.
#include "appserver/server/RunStorePaths.h"

#include "lib/VantrelINI.h"
#include "platform/os/Files.h"
#include "platform/os/IniFile.h"

#include <stdexcept>

// Finds the run store from the server's ini file and builds the paths below it. The store
// directory comes first, and its result is what the other two functions take as `store`; those two
// only join texts and touch no file.
std::string RunStoreDirectory() {
    TVantrelIniS installation;
    if (!installation.ErrorCode.empty())
        throw std::runtime_error("cannot read the server configuration (" +
                                 AnsiToUtf8(installation.ErrorCode) + ")");
    const std::string iniDirectory = ExtractFilePath(installation.IniFileName);
    const std::string configured =
        AnsiToUtf8(TIniFile(installation.IniFileName).ReadString("Server", "RunStore", ""));
    if (configured.empty())
        return iniDirectory + "server";
    // Joined without a delimiter, so iniDirectory must end with one: "/srv/conf/" and "runs" give
    // "/srv/conf/runs".
    return configured.starts_with('/') ? configured : iniDirectory + configured;
}

std::string RunJournalPath(const std::string& store, const std::string& serverName) {
    return IncludeTrailingPathDelimiter(store) + serverName + ".journal";
}

std::string RunLogStoreDirectory(const std::string& store) {
    return IncludeTrailingPathDelimiter(store) + "logs";
}
