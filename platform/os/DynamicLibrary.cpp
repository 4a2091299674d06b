// TDynamicLibrary: a shared library loaded with dlopen.
#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>

// Wraps one dlopen handle: Load replaces whatever was loaded before, Symbol looks names up in it,
// and Unload or the destructor gives it back.
std::string LibraryFilePath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

bool TDynamicLibrary::Load(const std::string& path, TLibraryLifetime lifetime) {
    // The old library goes first, so a failed load leaves none loaded.
    Unload();
    int resident = lifetime == TLibraryLifetime::Resident ? RTLD_NODELETE : 0;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | resident);
    if (handle_ == nullptr) {
        // glibc keeps the message of dlerror per thread.
        const char* error = dlerror(); // NOLINT(concurrency-mt-unsafe)
        lastError_ = error != nullptr ? error : "cannot load " + path;
        return false;
    }
    lastError_.clear();
    return true;
}

void TDynamicLibrary::Unload() {
    if (handle_ != nullptr)
        dlclose(handle_);
    // Cleared so that a repeated Unload, such as the destructor's, does not close the handle
    // twice.
    handle_ = nullptr;
}

void* TDynamicLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}
