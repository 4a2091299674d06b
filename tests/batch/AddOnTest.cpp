// Tests of LoadBTSvr and TBTSvr: add-on batch libraries found in WorkDLLDirs and driven here.
#include "batch/BaseBatchSD.h"
#include "host/DLLBTSvrCtrller.h"
#include "platform/os/Files.h"
#include "tests/batch/BatchSite.h"
#include "tests/batch/ProbeRun.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// True when the file is loaded into this process (dlopen finds it without loading it).
bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD gives a handle only for a library that is loaded already, but that handle counts
    // as a reference. Without the dlclose the check itself would keep the library loaded and spoil
    // later checks.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// dirs_ is declared before module_, so the module is destroyed while the directories with its
// libraries still exist.
class AddOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_.reset(CreateBatchModule<TdmBatch>(nullptr));
        module_->WorkDLLDirs = std::make_unique<TStringList>();
    }

    // A directory of WorkDLLDirs, in list order, holding the given files (source, file name).
    std::string AddDirectory(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& files) {
        std::string dir = dirs_ / name;
        std::filesystem::create_directory(dir);
        for (const auto& [source, fileName] : files)
            std::filesystem::copy_file(source, dir + "/" + fileName);
        // Entries end with a slash, so a test gets the path of a library by appending its file
        // name.
        module_->WorkDLLDirs->Add(dir + "/");
        return dir + "/";
    }

    TTempDir dirs_;
    TComponentPtr<TdmBatch> module_;
};

TEST_F(AddOnTest, LoadsTheLibraryOfTheFirstDirectoryAndRunsItsJob) {
    TBatchSite site(TInstallEngine::Sqlite);
    std::string first = AddDirectory("first", {{PROBE_BATCH_LIBRARY, "ProbeS.DLL"}});
    // A copy is a file of its own, which dlopen tells apart from the first; IsLoaded can therefore
    // show which directory was used.
    std::string second = AddDirectory("second", {{PROBE_BATCH_LIBRARY, "ProbeS.DLL"}});
    std::unique_ptr<TBTSvr> addOn;
    ASSERT_TRUE(module_->LoadBTSvr("Probe", addOn));
    ASSERT_TRUE(addOn && addOn->Controller && addOn->LibraryHandle->Loaded());
    EXPECT_TRUE(IsLoaded(first + "ProbeS.DLL"));
    EXPECT_FALSE(IsLoaded(second + "ProbeS.DLL"));

    // The add-on carries its own framework: its job runs while this process's class
    // references stay as they are.
    TDLLBaseSvrController& controller = *addOn->Controller;
    EXPECT_EQ(controller.GetResultCode(), u"-1");
    TProbeParams params;
    params.LogSwitch = "N";
    controller.Execute(params.AsVariant());
    EXPECT_EQ(WideToUtf8(controller.GetResultMessage()),
              "Commits: 0 Records, RollBacks: 0 Records; ");
    // This is the variable of the test process; still null, it shows that the add-on's job set
    // none here.
    EXPECT_EQ(dmBatchClass, nullptr);
    // Has to come while addOn still holds the library handle, since the module's code lies in that
    // library.
    controller.ReleaseModule();
}

TEST_F(AddOnTest, ReportsALibraryItCannotUseAndLeavesItUnloaded) {
    AddDirectory("libraries", {{NO_CONTROLLER_LIBRARY, "NoCtrlS.DLL"},
                               {NO_EXPORT_LIBRARY, "NoExpS.DLL"},
                               {OTHER_CONTRACT_LIBRARY, "OtherS.DLL"},
                               {UNVERSIONED_LIBRARY, "OldS.DLL"},
                               {std::string(VANTREL_SOURCE_DIR) + "/README.md", "TextS.DLL"}});
    std::string dir = module_->WorkDLLDirs->Strings(0);
    for (const char* name : {"NoCtrl", "NoExp", "Other", "Old", "Text", "Missing"}) {
        // Starts with an object in place: from a null pointer the test could not tell an untouched
        // argument from one that was reset.
        auto sentinel = std::make_unique<TBTSvr>(nullptr, nullptr);
        TBTSvr* before = sentinel.get();
        EXPECT_FALSE(module_->LoadBTSvr(name, sentinel)) << name;
        EXPECT_EQ(sentinel.get(), before) << name;
        // For a library that opens but is then refused, this shows that its handle was closed
        // again.
        EXPECT_FALSE(IsLoaded(dir + name + "S.DLL")) << name;
    }
}

TEST_F(AddOnTest, FindsNothingWithoutDirectories) {
    // Tests a null list, which is a different case from an empty one.
    module_->WorkDLLDirs.reset();
    std::unique_ptr<TBTSvr> addOn;
    EXPECT_FALSE(module_->LoadBTSvr("Probe", addOn));
    EXPECT_EQ(addOn, nullptr);
}

} // namespace
