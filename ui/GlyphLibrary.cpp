// TGlyphLibrary: the suite's glyph library LdResD5.dll, found and loaded on first use.
#include "ui/GlyphLibrary.h"

#include "platform/rtl/Environment.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Resolves the glyph library's two entry points at run time and forwards calls to them. Current
// picks an instance by the configured path, and its constructor loads the file and then looks up
// the functions. Each forwarding method tests its own pointer, so a failed load needs no special
// handling by callers.
constexpr const char* kLibraryFileName = "LdResD5.dll";
constexpr const char* kPathVariable = "VANTREL_GLYPH_LIBRARY";

// The directory of the module (program or shared library) that this function was linked into.
std::string OwnModuleDirectory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnModuleDirectory), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    std::error_code error;
    // dladdr may report a relative name or one reached through links; canonical makes it absolute
    // but fails if it does not resolve from the current directory. The fallback then gives the
    // program's path, even when this code sits in a shared library.
    std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
    if (error)
        module = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return module.parent_path().string();
}

} // namespace

const TGlyphLibrary& TGlyphLibrary::Current() {
    static std::map<std::string, std::unique_ptr<TGlyphLibrary>> libraries;
    const char* configured = EnvironmentValue(kPathVariable);
    std::string path = configured != nullptr ? configured : "";
    // Unset and empty variables share the key "". A failed load is kept too, so the same path is
    // not tried again.
    std::unique_ptr<TGlyphLibrary>& library = libraries[path];
    if (!library)
        library = std::make_unique<TGlyphLibrary>(path);
    return *library;
}

TGlyphLibrary::TGlyphLibrary(const std::string& configuredPath) {
    if (!LoadLibraryFile(configuredPath))
        return;
    getMaxBmpID_ = reinterpret_cast<TGetMaxBmpID>(library_.Symbol("GetMaxBmpID"));
    loadBmp_ = reinterpret_cast<TLoadBmp>(library_.Symbol("LoadBmp"));
}

bool TGlyphLibrary::LoadLibraryFile(const std::string& configuredPath) {
    if (!configuredPath.empty())
        return library_.Load(LibraryFilePath(configuredPath));
    std::string directory = OwnModuleDirectory();
    if (!directory.empty() && library_.Load(directory + "/" + kLibraryFileName))
        return true;
    return library_.Load(kLibraryFileName);
}

int TGlyphLibrary::GetMaxBmpID() const {
    return getMaxBmpID_ != nullptr ? getMaxBmpID_() : 0;
}

bool TGlyphLibrary::LoadBmp(TBitmap* bitmap, int number) const {
    // Without the function, bitmap is left untouched.
    return loadBmp_ != nullptr && loadBmp_(bitmap, number);
}
