// Automation objects created by ProgID through the hive: real libraries loaded with dlopen.
#include "platform/com/OleObject.h"
#include "platform/com/AutomationFactories.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/com/ComTestCounter.h"
#include "tests/support/HiveText.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Points VANTREL_REGISTRY at a hive path in a fresh directory. The file itself does not exist
// until a test calls WriteHive, which may come after a first look-up.
class OleObjectTest : public ::testing::Test {
protected:
    // Writes a hive that registers each ProgID with the given InprocServer32 value.
    void WriteHive(std::initializer_list<std::pair<const char*, std::string>> servers) {
        THiveText hive;
        for (const auto& [progId, server] : servers)
            hive.Server(progId, server);
        hive.WriteTo(hivePath_);
    }
    // Returns the text of the EOleError that creating the object raises. If creation succeeds, the
    // test is marked as failed and the empty text returned; exceptions of other types pass
    // through.
    std::string Message(std::string_view progId) {
        try {
            CreateOleObject(progId);
        } catch (const EOleError& e) {
            return e.Message;
        }
        ADD_FAILURE() << "no EOleError for " << progId;
        return {};
    }

    // The order of the three members matters: the path is built from the directory, and the
    // variable is set from the path.
    TTempDir dir_;
    std::string hivePath_ = dir_ / "system.reg";
    TScopedEnv hive_{"VANTREL_REGISTRY", hivePath_};
};

// The first look-up runs with no hive file at all, the others with a hive that lacks the ProgID.
// "ComTest.Counter\Sub" must not be taken for the registered key or one below it, and for the
// empty ProgID the message must hold a pair of quotes.
TEST_F(OleObjectTest, UnregisteredProgIdRaisesOleErrorNamingIt) {
    EXPECT_NE(Message("Nobody.Class1").find("\"Nobody.Class1\""), std::string::npos);
    WriteHive({{"ComTest.Counter", COM_TEST_SERVER}});
    for (const char* progId : {"Nobody.Class1", "ComTest.Counter\\Sub", ""})
        EXPECT_NE(Message(progId).find(std::string("\"") + progId + "\""), std::string::npos);
}

TEST_F(OleObjectTest, ObjectOfARegisteredLibraryIsCalledAcrossTheLibrary) {
    WriteHive({{"ComTest.Counter", COM_TEST_SERVER}});
    Variant counter = CreateOleObject("comtest.counter");
    EXPECT_EQ(counter.Invoke("add", {Variant(40)}).AsInteger(), 40);
    Variant a(1), b("two");
    counter.Invoke("Swap", {Variant::ByRef(a), Variant::ByRef(b)});
    EXPECT_EQ(a.AsString(), "two");
    EXPECT_EQ(b.AsInteger(), 1);
    // The exception is thrown in the library and must arrive here as EOleError with its text
    // unchanged.
    try {
        counter.Invoke("Fail", {Variant("raised in the server")});
        ADD_FAILURE() << "no exception";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message, "raised in the server");
    }
}

// The hive names the bare file, and the copy lies next to the hive, so the object can be created
// only if the path is resolved from there.
TEST_F(OleObjectTest, RelativeServerPathIsTakenFromTheHiveDirectory) {
    std::filesystem::copy_file(COM_TEST_SERVER, dir_ / "server.so");
    WriteHive({{"ComTest.Counter", "server.so"}});
    EXPECT_EQ(CreateOleObject("ComTest.Counter").Invoke("Add", {Variant(7)}).AsInteger(), 7);
}

// Three stages fail in turn: loading the library, finding its entry, and the entry itself, which
// returns null for a ProgID other than "ComTest.Counter".
TEST_F(OleObjectTest, ServerFailuresRaiseOleErrorNamingTheProgId) {
    struct Case {
        const char* ProgId;
        const char* MessagePart;
    };
    WriteHive({{"Missing.Class1", dir_ / "missing.so"},
               {"NoEntry.Class1", COM_TEST_NO_ENTRY},
               {"Refused.Class1", COM_TEST_SERVER}});
    const Case cases[] = {
        {"Missing.Class1", "Cannot load"},
        {"NoEntry.Class1", "does not export CreateAutomationObject"},
        {"Refused.Class1", "does not serve"},
    };
    for (const Case& c : cases) {
        std::string message = Message(c.ProgId);
        EXPECT_NE(message.find(c.ProgId), std::string::npos) << message;
        EXPECT_NE(message.find(c.MessagePart), std::string::npos) << message;
    }
}

TEST_F(OleObjectTest, LibraryStaysLoadedAfterItsLastObjectIsFreed) {
    WriteHive({{"ComTest.Counter", COM_TEST_SERVER}});
    CreateOleObject("ComTest.Counter").Invoke("Add", {Variant(1)});
    // RTLD_NOLOAD gives a handle only if the library is already loaded. The object above was a
    // temporary and is gone by now, so a handle proves that freeing it did not unload the library.
    void* handle = dlopen(COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // Even with RTLD_NOLOAD, dlopen takes a reference, which is given back here.
    dlclose(handle);
}

// The hive entry leads to a library that cannot serve objects, so a working counter proves that
// the factory in code was asked first. Once it is unregistered, the same ProgID reaches the hive
// and fails there.
TEST_F(OleObjectTest, CodeRegistrationComesBeforeTheHive) {
    WriteHive({{"ComTest.Counter", COM_TEST_NO_ENTRY}});
    RegisterAutomationFactory("ComTest.Counter",
                              [] { return std::make_unique<TComTestCounter>(); });
    EXPECT_EQ(CreateOleObject("ComTest.Counter").Invoke("Add", {Variant(3)}).AsInteger(), 3);
    UnregisterAutomationFactory("ComTest.Counter");
    EXPECT_NE(Message("ComTest.Counter").find("does not export"), std::string::npos);
}

} // namespace
