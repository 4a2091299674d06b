// TServerConfig: the settings of `vantrel serve`, from the [Server] section of "VantrelS.ini".
#include "appserver/server/ServerConfig.h"

#include "platform/os/Files.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/AnsiString.h"

#include <arpa/inet.h>
#include <stdexcept>
#include <thread>

namespace {

// Turns the server's ini file into a checked TServerConfig. ReadServerConfig goes key by key, with
// small readers for whole numbers, comma-separated names and the HTTPS settings; a key left out
// falls back to its default, except TokenHash, which must be there. The first bad value throws, so
// the caller gets a whole configuration or none. Addresses are judged by inet_pton, which takes
// numeric forms only, so a host name such as "localhost" is refused without a lookup.
constexpr char kSection[] = "Server";

// A whole number of at least minimum; a missing key gives defaultValue.
int ReadCount(const TIniFile& ini, const char* key, int defaultValue, int minimum) {
    const std::string text = ini.ReadString(kSection, key, "");
    if (text.empty())
        return defaultValue;
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use, so "12x" gives 12 with used at 2 of 3 and
    // is refused. Text that is no number or overflows int leaves used at 0, which never equals the
    // size of a non-empty text.
    if (used != text.size() || value < minimum)
        throw std::runtime_error("[Server] " + std::string(key) + "=" + text +
                                 " is not a whole number of at least " + std::to_string(minimum));
    return value;
}

// The names of a comma-separated list, without blanks around them.
std::vector<std::string> ReadNames(const TIniFile& ini, const char* key) {
    std::vector<std::string> names;
    const std::string text = ini.ReadString(kSection, key, "");
    for (size_t start = 0; start <= text.size();) {
        // Capping npos at the size ends the loop after the last name; otherwise end + 1 would wrap
        // to 0 and start over. "a, ,b" yields "a" and "b": the blank middle part is trimmed to
        // nothing and dropped.
        const size_t end = std::min(text.find(',', start), text.size());
        std::string name = Trim(text.substr(start, end - start));
        if (!name.empty())
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// Certificate and key come together or not at all; an origin is a scheme and a host, no path.
void ReadHttpsSettings(const TIniFile& ini, TServerConfig& config) {
    config.TlsCertificate = Trim(ini.ReadString(kSection, "TLSCertificate", ""));
    config.TlsKey = Trim(ini.ReadString(kSection, "TLSKey", ""));
    if (config.TlsCertificate.empty() != config.TlsKey.empty())
        throw std::runtime_error("[Server] TLSCertificate and TLSKey go together: name both "
                                 "files or neither");
    config.PublicOrigin = Trim(ini.ReadString(kSection, "PublicOrigin", ""));
    const std::string& origin = config.PublicOrigin;
    const size_t scheme = origin.find("://");
    if (!origin.empty() &&
        ((!origin.starts_with("http://") && !origin.starts_with("https://")) ||
         origin.find('/', scheme + 3) != std::string::npos || origin.size() == scheme + 3))
        throw std::runtime_error("[Server] PublicOrigin=" + origin +
                                 " is not of the form https://HOST[:PORT]");
}

} // namespace

std::optional<TListenAddress> ParseListenAddress(const std::string& text) {
    // The last colon splits off the port, since an IPv6 address has colons of its own:
    // "[::1]:8470" splits at 5 into "[::1]" and "8470", and the brackets then come off for
    // inet_pton.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    TListenAddress address;
    address.Host = text.substr(0, colon);
    if (address.Host.front() == '[' && address.Host.back() == ']')
        address.Host = address.Host.substr(1, address.Host.size() - 2);
    const std::string port = text.substr(colon + 1);
    // At most five digits and nothing else, so stoi cannot throw; values from 65536 to 99999 are
    // refused below, while port 0 passes.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    address.Port = std::stoi(port);
    in_addr v4{};
    in6_addr v6{};
    if (address.Port > 65535 || (inet_pton(AF_INET, address.Host.c_str(), &v4) != 1 &&
                                 inet_pton(AF_INET6, address.Host.c_str(), &v6) != 1))
        return std::nullopt;
    return address;
}

bool IsLoopbackAddress(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

TServerConfig ReadServerConfig(const std::string& iniFileName,
                               const std::vector<std::string>& defaultLibraryDirs) {
    const TIniFile ini(iniFileName);
    TServerConfig config;
    config.TokenHash = ini.ReadString(kSection, "TokenHash", "");
    if (config.TokenHash.empty())
        throw std::runtime_error(iniFileName +
                                 " has no [Server] TokenHash; make one with `vantrel token`");
    const std::string libraries = ini.ReadString(kSection, "Libraries", "");
    // Libraries names a single directory, which is not split at commas and replaces the default
    // ones entirely.
    config.LibraryDirs =
        libraries.empty() ? defaultLibraryDirs : std::vector<std::string>{libraries};
    // hardware_concurrency may return 0 when the number of cores is unknown, hence at least 1.
    config.Workers = ReadCount(
        ini, "Workers", std::max(1, static_cast<int>(std::thread::hardware_concurrency())), 1);
    const std::string listen = ini.ReadString(kSection, "Listen", "");
    if (!listen.empty()) {
        std::optional<TListenAddress> address = ParseListenAddress(listen);
        if (!address)
            throw std::runtime_error("[Server] Listen=" + listen + " is not ADDRESS:PORT");
        config.Listen = *address;
    }
    config.RunTimeout = std::chrono::seconds(ReadCount(ini, "RunTimeout", 0, 0));
    config.LostAfter = std::chrono::seconds(ReadCount(ini, "LostAfter", 60, 1));
    config.QueueLimit = ReadCount(ini, "QueueLimit", 1000, 1);
    config.Hosts = ReadNames(ini, "Hosts");
    config.FiringGrace = std::chrono::seconds(ReadCount(ini, "FiringGrace", 60, 1));
    // For tests, which cannot wait minutes for firings: a leading field of seconds.
    config.ScheduleSeconds = ReadCount(ini, "ScheduleSeconds", 0, 0) != 0;
    ReadHttpsSettings(ini, config);
    // As the batch framework reads it: an ANSI path, whose file-system name is its UTF-8 form.
    config.LogDirectory = AnsiToUtf8(IncludeTrailingPathDelimiter(
        AnsiToNativePath(Trim(ini.ReadString("BATCH Setting", "BATCHPath", "")))));
    return config;
}
