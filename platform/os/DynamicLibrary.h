// TDynamicLibrary: a shared library loaded with dlopen.
#pragma once

#include <string>

// Gives a function of a shared library built here default visibility, so that dlsym finds it
// while everything else the library carries stays hidden.
#define VANTREL_EXPORT __attribute__((visibility("default")))

// The path as dlopen must see it to load that very file: a path without "/" gets "./" in front,
// since dlopen would otherwise look the bare name up on the system's library search path.
std::string LibraryFilePath(const std::string& path);

// Whether unloading a library unmaps it: a resident library stays mapped until the process ends,
// for objects of it that outlive whoever loaded it.
enum class TLibraryLifetime { Unloadable, Resident };

class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
    ~TDynamicLibrary() { Unload(); }

    // Loads the library (symbols resolved now, kept local); false on failure, see LastError.
    bool Load(const std::string& path, TLibraryLifetime lifetime = TLibraryLifetime::Unloadable);
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }
    // The address of an exported symbol, or nullptr.
    void* Symbol(const char* name) const;
    const std::string& LastError() const { return lastError_; }

private:
    void* handle_ = nullptr;
    std::string lastError_;
};
