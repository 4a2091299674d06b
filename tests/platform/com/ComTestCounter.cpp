// TComTestCounter: a small automation object for the tests of the automation layer.
#include "tests/platform/com/ComTestCounter.h"

#include "platform/rtl/Exceptions.h"

#include <utility>

namespace {
// Changed by the constructor and destructor without a lock, so counters must not be created or
// freed on several threads at once.
int liveObjects = 0;
}

// The lambdas index args unchecked and rely on the argument count passed to AddMethod.
TComTestCounter::TComTestCounter() {
    ++liveObjects;
    AddMethod("Add", 1, [this](std::span<Variant> args) {
        total_ += args[0].AsInteger();
        return Variant(total_);
    });
    AddMethod("Swap", 2, [](std::span<Variant> args) {
        // Deref reaches the caller's variable behind a by-reference argument.
        std::swap(args[0].Deref(), args[1].Deref());
        return Variant();
    });
    AddMethod("Fail", 1,
              [](std::span<Variant> args) -> Variant { throw EConvertError(args[0].AsString()); });
    AddMethod("LiveObjects", 0, [](std::span<Variant>) { return Variant(liveObjects); });
}

TComTestCounter::~TComTestCounter() {
    --liveObjects;
}
