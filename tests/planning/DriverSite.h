// The three drivers a planning run is tested on: SQLite, PostgreSQL, and PostgreSQL through its
// ODBC driver, on sites of tests/batch/BatchSite.h.
#pragma once

#include "tests/batch/BatchSite.h"

#include <memory>
#include <ostream>
#include <string>

enum class TDriver { Sqlite, Postgres, Odbc };

std::string DriverName(TDriver driver);
inline void PrintTo(TDriver driver, std::ostream* out) {
    *out << DriverName(driver);
}

// Why the driver cannot be tested here (no test server, no ODBC driver), or "".
std::string DriverUnavailable(TDriver driver);

// A site on SQLite, or on the test command's PostgreSQL server for the two others.
std::unique_ptr<TBatchSite> MakeDriverSite(TDriver driver);

// For TDriver::Odbc, turns the site's alias into one of the PostgreSQL ODBC driver on the same
// server, by the name its package registers it under, so that runs started from now on (and
// the site's own statements) go through it.
void UseDriverAlias(const TBatchSite& site, TDriver driver);

// Skips the test (GTEST_SKIP) when the driver cannot be tested here.
#define SKIP_WITHOUT_DRIVER(driver)                                                                \
    if (std::string why = DriverUnavailable(driver); !why.empty())                                 \
    GTEST_SKIP() << why
