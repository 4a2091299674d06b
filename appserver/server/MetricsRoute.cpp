// GET /metrics: the batch server's figures in the Prometheus text format.
#include "appserver/server/MetricsRoute.h"

#include "appserver/server/ServerAuth.h"

#include <sstream>

namespace {

// Answers GET /metrics with text built afresh for each request that gets past the access check.
// MetricsText reads the run figures from the repository, the schedule figures from their store and
// the worker figures from the queue, and writes them family by family into one string. The bounds
// here, in milliseconds and ascending, go to the repository with the query and later label the
// histogram's buckets, so both sides use the same list.
const std::vector<int64_t> kDurationBoundsMs = {100,   250,   500,   1000,   2500,   5000,
                                                10000, 30000, 60000, 300000, 900000, 3600000};

// A label value with backslash, quote and line end escaped.
std::string LabelValue(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // A backslash or quote gets a backslash before it, and a line end becomes a backslash and
        // an n. A raw quote would end the label value early, and a raw line end would break the
        // sample in two.
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return escaped;
}

// The format wants these lines once for a metric and ahead of its samples, so call this just
// before writing them.
void Family(std::ostream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << name << " " << help << "\n# TYPE " << name << " " << type << "\n";
}

void AppendScheduleMetrics(std::ostream& out, const TScheduleStore::TMetrics& metrics) {
    Family(out, "vantrel_schedules", "gauge", "Schedules by whether they are enabled.");
    // The disabled ones are the rest of the total: 5 schedules with 3 enabled give 3 and 2.
    out << "vantrel_schedules{enabled=\"true\"} " << metrics.Enabled << "\n"
        << "vantrel_schedules{enabled=\"false\"} " << metrics.Schedules - metrics.Enabled << "\n";
    Family(out, "vantrel_schedule_firings_total", "counter",
           "Firings of the schedules by what they made.");
    out << "vantrel_schedule_firings_total{outcome=\"run\"} " << metrics.Firings << "\n"
        << "vantrel_schedule_firings_total{outcome=\"skipped\"} " << metrics.SkippedFirings << "\n"
        << "vantrel_schedule_firings_total{outcome=\"missed\"} " << metrics.MissedFirings << "\n";
    // A summary may come without quantiles; the sum divided by the count gives the mean lag.
    Family(out, "vantrel_schedule_lag_seconds", "summary",
           "From a firing time to the start of the run it made.");
    out << "vantrel_schedule_lag_seconds_sum " << metrics.LagSecondsSum << "\n"
        << "vantrel_schedule_lag_seconds_count " << metrics.LagCount << "\n";
}

} // namespace

std::string MetricsText(TServerServices& services) {
    // The 12 bounds need 13 bucket counts back: one for each bound, read by index below, and a
    // last one for all the ended runs. The counts are written as they come, and a Prometheus
    // histogram is cumulative, so each must already include the smaller buckets.
    const TRunRepository::TMetrics metrics = services.Repository.ReadMetrics(kDurationBoundsMs);
    std::ostringstream out;
    Family(out, "vantrel_runs", "gauge", "Runs in the job repository by library and state.");
    for (const auto& [key, count] : metrics.RunsByLibraryState)
        out << "vantrel_runs{library=\"" << LabelValue(key.Library) << "\",state=\""
            << RunStateText(key.State) << "\"} " << count << "\n";
    Family(out, "vantrel_queue_length", "gauge", "Runs waiting in the queue.");
    out << "vantrel_queue_length " << metrics.Queued << "\n";
    Family(out, "vantrel_run_duration_seconds", "histogram", "Durations of the ended runs.");
    // The labels are in seconds, as the metric's name says: 250 becomes 0.25. Dividing by an
    // integer would turn it into 0.
    for (size_t i = 0; i < kDurationBoundsMs.size(); ++i)
        out << "vantrel_run_duration_seconds_bucket{le=\"" << kDurationBoundsMs[i] / 1000.0
            << "\"} " << metrics.DurationBucketCounts[i] << "\n";
    // The format requires the "+Inf" bucket to equal the count, so both come from the last entry.
    out << "vantrel_run_duration_seconds_bucket{le=\"+Inf\"} "
        << metrics.DurationBucketCounts.back() << "\n"
        << "vantrel_run_duration_seconds_sum " << metrics.DurationSumSeconds << "\n"
        << "vantrel_run_duration_seconds_count " << metrics.DurationBucketCounts.back() << "\n";
    Family(out, "vantrel_commits_total", "counter", "Commits summed from the runs' results.");
    out << "vantrel_commits_total " << metrics.Commits << "\n";
    Family(out, "vantrel_rollbacks_total", "counter", "Rollbacks summed from the runs' results.");
    out << "vantrel_rollbacks_total " << metrics.Rollbacks << "\n";
    AppendScheduleMetrics(out, services.Schedules.ReadMetrics());
    Family(out, "vantrel_workers", "gauge", "This server's workers by activity.");
    // Busy is read once, so that the busy and idle figures come from the same reading and add up
    // to the number of workers.
    const int busy = services.Queue.Busy();
    out << "vantrel_workers{activity=\"busy\"} " << busy << "\n"
        << "vantrel_workers{activity=\"idle\"} " << services.Queue.Workers() - busy << "\n";
    return out.str();
}

// The handler keeps a reference to services, which must therefore outlive the routes.
void RegisterMetricsRoute(THttpRoutes& routes, TServerServices& services) {
    routes.Add("GET", "/metrics",
               [&services](const THttpRequest& request, THttpResponse& response) {
                   // On loopback the first test is false and IsAuthorized is not asked. When it
                   // refuses, the response stays as it left it.
                   if (!IsLoopbackAddress(services.Config.Listen.Host) &&
                       !IsAuthorized(services, request, response))
                       return;
                   // The whole text is built before the response gets it, so a failed read gives a
                   // 500 with the reason and not half a page of metrics.
                   try {
                       response.SetContent(MetricsText(services), "text/plain; version=0.0.4");
                   } catch (const std::exception& e) {
                       response.Status = 500;
                       response.SetContent(std::string("the job repository failed: ") + e.what(),
                                           "text/plain");
                   }
               });
}
