// THiveText: a machine hive in the regedit text format, key by key, its texts quoted.
#include "tests/support/HiveText.h"

#include "platform/os/Files.h"
#include "platform/os/Registry.h"

THiveText& THiveText::Key(const std::string& path) {
    text_ += "\r\n[" + path + "]\r\n";
    return *this;
}

THiveText& THiveText::Value(const std::string& name, const std::string& text) {
    text_ += HiveQuoted(name) + "=" + HiveQuoted(text) + "\r\n";
    return *this;
}

THiveText& THiveText::Server(const std::string& progId, const std::string& library) {
    return Key("HKEY_CLASSES_ROOT\\" + progId).Value("InprocServer32", library);
}

std::string THiveText::WriteTo(const std::string& path) const {
    WriteFileBytes(path, text_);
    return path;
}
