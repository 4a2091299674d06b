// TdmBatch::LoadBTSvr and TBTSvr: add-on batch libraries driven through their own controller.
#include "batch/BaseBatchSD.h"

#include "contract/SvrControllerEntry.h"
#include "platform/os/Files.h"

TBTSvr::TBTSvr(std::unique_ptr<TDynamicLibrary> libraryHandle,
               std::unique_ptr<TDLLBaseSvrController> controller)
    : LibraryHandle(std::move(libraryHandle)), Controller(std::move(controller)) {}

TBTSvr::~TBTSvr() {
    // The controller's code lives in the library: it goes first.
    Controller.reset();
    LibraryHandle.reset();
}

bool TdmBatch::LoadBTSvr(const AnsiString& name, std::unique_ptr<TBTSvr>& addOn) {
    if (!WorkDLLDirs)
        return false;
    AnsiString path;
    for (const AnsiString& directory : WorkDLLDirs->Lines()) {
        AnsiString candidate = IncludeTrailingPathDelimiter(directory) + name + "S.DLL";
        if (FileExists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.empty())
        return false;
    auto library = std::make_unique<TDynamicLibrary>();
    if (!library->Load(LibraryFilePath(path)))
        return false;
    // A library it cannot use, of another contract version too, is reported only as false.
    std::string refusal;
    TGetSvrController getSvrController = FindSvrController(*library, refusal);
    if (getSvrController == nullptr)
        return false;
    std::unique_ptr<TDLLBaseSvrController> controller;
    try {
        controller.reset(getSvrController());
    } catch (...) {
        // An export that raises gives no controller, which LoadBTSvr reports only as false.
        // The error is dropped here, before the library that raised it is unloaded.
    }
    if (!controller)
        return false;
    addOn = std::make_unique<TBTSvr>(std::move(library), std::move(controller));
    return true;
}
