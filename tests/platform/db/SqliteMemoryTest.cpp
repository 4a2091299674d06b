// The SQLite driver sizes the page cache and memory map of the main and of every attached file.
#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/SqliteDriver.h"
#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

int64_t Number(TDbConnection& connection, const std::string& sql) {
    std::unique_ptr<TDbStatement> statement = connection.Prepare(sql);
    statement->Execute(TParams());
    TRowBuffer row;
    EXPECT_TRUE(statement->Fetch(row)) << sql;
    return row.Count() > 0 ? row.Value(0).AsInt64() : -1;
}

TEST(SqliteMemory, EveryFileGetsTheCacheAndMapOfTheConnection) {
    std::filesystem::path directory = std::filesystem::path(GetTempDirectory()) /
                                      ("vt-sqlite-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    {
        // The inner scope closes this connection, so that COMP01 is a finished file on disk before
        // SYSTEM is opened beside it.
        TSqliteConnection company(directory.string(), "COMP01", true);
        company.ExecuteDirect("CREATE TABLE T (X INTEGER)");
    }
    struct {
        TSqliteMemory Memory;
    } const cases[] = {{{2, 0}}, {{8, 0}}, {{5, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Memory.CacheMB) + " MB, " + std::to_string(c.Memory.MapMB));
        TSqliteConnection connection(directory.string(), "SYSTEM", true, c.Memory);
        // Succeeds only if COMP01 is attached and its table can be reached by the two-dot name.
        EXPECT_EQ(Number(connection, "SELECT COUNT(*) FROM COMP01..T"), 0);
        for (const char* schema : {"main", "COMP01"}) {
            SCOPED_TRACE(schema);
            std::string pragma = std::string("PRAGMA ") + schema + ".";
            // SQLite takes a negative cache_size as KiB instead of pages, so 2 MB reads back as
            // -2048.
            EXPECT_EQ(Number(connection, pragma + "cache_size"), -1024 * c.Memory.CacheMB);
            // The map size is in bytes: 3 MB is 3 << 20 = 3145728, and 0 means no mapping.
            EXPECT_EQ(Number(connection, pragma + "mmap_size"), int64_t{c.Memory.MapMB} << 20);
        }
    }
    std::filesystem::remove_all(directory);
}

} // namespace
