// The demo installation's batch server settings: a random token and its [Server] section.
#include "appserver/server/DemoServerSettings.h"

#include "appserver/token/ServerToken.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// Created with owner-only permissions, so that the token is never readable by others.
void WriteOwnerOnly(const std::string& path, const std::string& text) {
    ::unlink(path.c_str());
    // O_EXCL makes the open fail if something is at the path again after the unlink. The mode
    // applies only to a file that open creates; an existing one would keep its own permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(path + ": " + SysErrorMessage(errno));
    const ssize_t written = ::write(fd, text.data(), text.size());
    // close may change errno, so it is kept before the call.
    const int error = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()))
        throw std::runtime_error(path + ": " + SysErrorMessage(error));
}

} // namespace

std::string WriteDemoServerSettings(const std::string& demoDirectory,
                                    const std::string& iniFileName,
                                    const std::string& librariesDirectory,
                                    const std::string& runStore) {
    const std::filesystem::path serverDir = std::filesystem::path(demoDirectory) / "server";
    std::filesystem::create_directories(serverDir);
    std::string tokenPath = (serverDir / "token").string();
    const std::string token = RandomToken();
    // The token file comes first: if it can't be written, the exception leaves the configuration
    // file untouched.
    WriteOwnerOnly(tokenPath, token + "\n");
    std::ofstream ini(iniFileName, std::ios::binary | std::ios::app);
    // Only the hash goes into the configuration file; the token itself is in the token file alone.
    ini << "\r\n[Server]\r\nTokenHash=" << HashToken(token)
        << "\r\nLibraries=" << librariesDirectory << "\r\n";
    if (!runStore.empty())
        ini << "RunStore=" << runStore << "\r\n";
    // A failed open or write leaves the stream in a failed state without throwing, so this one
    // test catches those failures as well as one of the flush.
    if (!ini.flush())
        throw std::runtime_error(iniFileName + ": cannot add the [Server] section");
    return tokenPath;
}
