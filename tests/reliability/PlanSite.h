// Installations with generated MRP plans for whole planning runs, and the summary rows they hold.
#pragma once

#include "tests/batch/BatchSite.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The engine's name in the descriptions of parameterised tests.
void PrintTo(TInstallEngine engine, std::ostream* out);

// A site (tests/batch/BatchSite.h) whose company holds the generated plans "MRP0401", ...; the
// log directory is the installation's. adjust may change the settings further.
std::unique_ptr<TBatchSite> MakePlanSite(TInstallEngine engine, int plans = 1,
                                         const TBatchSite::TAdjust& adjust = {});

// The summary rows of a site, each row its table's own columns (XA001 ..., not the audit
// columns) as texts joined by "|", sorted. The plan number is the first column of every table.
struct TSummaryRows {
    std::vector<std::string> Mrpxa;
    std::vector<std::string> Mrpxb;
    std::vector<std::string> Mrpxg;
    friend bool operator==(const TSummaryRows&, const TSummaryRows&) = default;
    size_t Count() const { return Mrpxa.size() + Mrpxb.size() + Mrpxg.size(); }
};

// Every summary row, or those of one step ("1" or "2": XA010, XB002, XG019).
TSummaryRows ReadSummary(const TBatchSite& site, const std::string& step = "");
// Empties the three summary tables.
void ClearSummary(const TBatchSite& site);

// The rows with the plan number from replaced by to.
TSummaryRows WithPlanNumber(TSummaryRows rows, const std::string& from, const std::string& to);

// The lines of the site's log page of that name (UTF-8); empty when there is none.
std::vector<std::string> LogPageLines(const TBatchSite& site, const std::string& fileName);
