// Tests of the built libraries' dynamic symbols: each exports its entries alone, every program
// and library links the one runtime library, and the runtime exports its classes' typeinfo.
#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/support/JobProcess.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

constexpr char kRuntimeFileName[] = "libVantrelRuntime.so";

// The output of a binutils command; the test fails when it does not succeed.
std::string ToolOutput(const std::vector<std::string>& commandLine) {
    TJobExit exit = RunJob(commandLine);
    EXPECT_EQ(exit.ExitCode, 0) << commandLine.front() << " " << commandLine.back() << ": "
                                << exit.Err;
    return exit.Out;
}

// The names of the dynamic symbols that the file defines (nm's first column).
std::set<std::string> DefinedExports(const std::string& path) {
    std::istringstream lines(
        ToolOutput({"/usr/bin/nm", "-D", "--defined-only", "--format=posix", path}));
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(0, line.find(' ')));
    return names;
}

// The libraries the file names as needed (readelf's "(NEEDED) ... [name]" lines).
std::set<std::string> NeededLibraries(const std::string& path) {
    std::istringstream lines(ToolOutput({"/usr/bin/readelf", "-d", path}));
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        size_t open = line.find('[');
        if (line.find("(NEEDED)") != std::string::npos && open != std::string::npos)
            names.insert(line.substr(open + 1, line.find(']') - open - 1));
    }
    return names;
}

struct TLibraryExports {
    const char* Path;
    std::set<std::string> Exports;
};

const std::vector<TLibraryExports>& EntryLibraries() {
    static const std::vector<TLibraryExports> libraries = {
        {PLANNING_LIBRARY, {"GetSvrController", "GetSvrContractVersion"}},
        {PROBE_BATCH_LIBRARY, {"GetSvrController", "GetSvrContractVersion"}},
        {VANTREL_SERVICES_LIBRARY, {"CreateAutomationObject"}},
        {VANTREL_LANGUAGE_LIBRARY, {"CreateAutomationObject"}},
        {GLYPH_LIBRARY, {"GetMaxBmpID", "LoadBmp"}},
    };
    return libraries;
}

TEST(Exports, EachLibraryExportsItsEntriesAlone) {
    for (const TLibraryExports& library : EntryLibraries())
        EXPECT_EQ(DefinedExports(library.Path), library.Exports) << library.Path;
}

TEST(Exports, EveryProgramAndLibraryLinksTheOneRuntime) {
    std::vector<std::string> binaries = {VANTREL_COMMAND};
    for (const TLibraryExports& library : EntryLibraries())
        binaries.emplace_back(library.Path);
    for (const std::string& binary : binaries)
        EXPECT_TRUE(NeededLibraries(binary).contains(kRuntimeFileName)) << binary;
}

// The runtime exports the vtable and typeinfo of its polymorphic classes, which every library
// then uses, and none of the standard library's template instances.
TEST(Exports, TheRuntimeHoldsItsClassesAndNoStandardInstances) {
    std::set<std::string> exports = DefinedExports(RUNTIME_LIBRARY);
    for (const std::type_info* type :
         {&typeid(Exception), &typeid(EVariantError), &typeid(EVariantTypeCastError),
          &typeid(EVariantBadIndexError), &typeid(EConvertError), &typeid(EStringListError),
          &typeid(EOleError), &typeid(ELibraryError), &typeid(EComponentError), &typeid(EReadError),
          &typeid(EInOutError), &typeid(EWin32Error), &typeid(EDatabaseError),
          &typeid(EDBEngineError), &typeid(IDispatch), &typeid(TStringList)}) {
        EXPECT_TRUE(exports.contains(std::string("_ZTI") + type->name())) << type->name();
        EXPECT_TRUE(exports.contains(std::string("_ZTV") + type->name())) << type->name();
    }
    for (const std::string& name : exports)
        for (const char* standardPrefix : {"_ZNSt", "_ZNKSt", "_ZSt", "_ZZNSt", "_ZN9__gnu_cxx"})
            EXPECT_FALSE(name.starts_with(standardPrefix)) << name;
}

} // namespace
