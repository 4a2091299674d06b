// TScheduler: due, missed and overlapping firings of the schedules, made once each.
#include "appserver/server/Scheduler.h"

#include "appserver/server/FiringTimes.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

using std::chrono::sys_seconds;

// A thread wakes every tick, works out which firings of each enabled schedule fell due since its
// last one, and makes at most two per schedule: one standing for those that were missed and one
// still in time. Manual firings enter through FireNow and meet the others in Fire, which claims a
// firing, submits its run and records the outcome in one transaction. The mutex guards the stop
// flag and is not held while firing, so Stop can set the flag during a tick and then waits for
// that tick to end.
int64_t SecondsOf(sys_seconds time) {
    return time.time_since_epoch().count();
}

// The firings of a schedule from its last one (or from when it may fire) up to `now`: how many,
// the latest, and the one before it.
struct TDueFirings {
    int64_t Count = 0;
    std::optional<sys_seconds> Latest;
    std::optional<sys_seconds> BeforeLatest;
};

TDueFirings DueFirings(const TCronExpression& expression, const date::time_zone& zone,
                       sys_seconds from, sys_seconds now) {
    TDueFirings due;
    // Relies on NextFiring giving a time later than the one passed in: each result is the next
    // start, and the loop steps through the whole gap one firing at a time.
    for (std::optional<sys_seconds> next = NextFiring(expression, zone, from); next && *next <= now;
         next = NextFiring(expression, zone, *next)) {
        due.BeforeLatest = due.Latest;
        due.Latest = next;
        ++due.Count;
    }
    return due;
}

} // namespace

TScheduler::TScheduler(TRunRepository& runs, TScheduleStore& schedules, TSchedulerSettings settings,
                       std::function<void()> runSubmitted)
    : runs_(runs), schedules_(schedules), settings_(settings),
      runSubmitted_(std::move(runSubmitted)) {}

TScheduler::~TScheduler() {
    Stop();
}

void TScheduler::Start() {
    thread_ = std::thread([this] { Loop(); });
}

void TScheduler::Stop() {
    {
        // Set under the mutex so that the loop cannot test the flag, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TScheduler::Loop() {
    std::string lastError;
    std::unique_lock lock(mutex_);
    // A timeout with the flag unset returns false and starts a tick, so the first tick comes a
    // full Tick after Start.
    while (!stop_.wait_for(lock, settings_.Tick, [this] { return stopping_; })) {
        lock.unlock();
        try {
            FireDue(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
            lastError.clear();
        } catch (const std::exception& e) {
            // The repository is down or a schedule cannot be read: said once, tried again at
            // the next tick, when the firings due meanwhile are still there to make.
            if (e.what() != lastError)
                std::cerr << "vantrel serve: schedules: " << e.what() << std::endl;
            lastError = e.what();
        }
        lock.lock();
    }
}

void TScheduler::FireDue(sys_seconds now) {
    for (const TSchedule& schedule : schedules_.ListEnabled())
        FireDue(schedule, now);
}

void TScheduler::FireDue(const TSchedule& schedule, sys_seconds now) {
    const TCronExpression expression(schedule.Settings.Cron, settings_.Seconds);
    const date::time_zone& zone = FindTimeZone(schedule.Settings.TimeZone);
    const sys_seconds from(
        std::chrono::seconds(std::max(schedule.Since, schedule.LastFiring.value_or(0))));
    const TDueFirings due = DueFirings(expression, zone, from, now);
    if (!due.Latest)
        return;
    const bool latestInTime = now - *due.Latest <= settings_.Grace;
    // Only the latest firing can be in time. Every minute, last fired 12:00, now 12:05:30, grace
    // 60 s: Count is 5 and 12:05 is 30 s late, so 4 are missed and 12:04 stands for them. When the
    // latest is in time, missed > 0 means Count is at least 2, so BeforeLatest is set.
    const int64_t missed = due.Count - (latestInTime ? 1 : 0);
    std::optional<int64_t> runId;
    if (missed > 0)
        Fire(schedule, SecondsOf(latestInTime ? *due.BeforeLatest : *due.Latest),
             TFiringKind::Missed, missed, runId);
    if (latestInTime)
        Fire(schedule, SecondsOf(*due.Latest), TFiringKind::Due, 0, runId);
}

TScheduler::TManualFiring TScheduler::FireNow(const TSchedule& schedule, sys_seconds now) {
    using TResult = TManualFiring::TResult;
    std::optional<int64_t> runId;
    if (!Fire(schedule, SecondsOf(now), TFiringKind::Manual, 0, runId))
        return {TResult::FiredAlready};
    if (!runId)
        return {TResult::QueueFull};
    return {TResult::Made, *runId};
}

bool TScheduler::Fire(const TSchedule& schedule, int64_t firingTime, TFiringKind kind,
                      int64_t missedCount, std::optional<int64_t>& runId) {
    using TOutcome = TScheduleStore::TOutcome;
    bool claimed = false;
    // FireDue passes the same variable for both its firings; a run of the first must not pass for
    // one of the second.
    runId.reset();
    runs_.Transaction([&] {
        TOutcome outcome = TOutcome::Run;
        if (kind == TFiringKind::Missed && schedule.Settings.Missed == TMissedFirings::Skip)
            outcome = TOutcome::Missed;
        else if (kind != TFiringKind::Manual &&
                 schedule.Settings.Overlap == TOverlappingRuns::Skip &&
                 schedules_.HasUnendedRun(schedule.Id))
            outcome = TOutcome::Skipped;
        claimed = schedules_.ClaimFiring(schedule.Id, firingTime, outcome, missedCount);
        if (!claimed || outcome != TOutcome::Run)
            return;
        const TScheduleSettings& settings = schedule.Settings;
        runId =
            runs_.Submit(settings.Library, settings.Params,
                         QueueIdOfParams(nlohmann::json::parse(settings.Params, nullptr, false)),
                         settings_.QueueLimit);
        // Without a run from Submit the claimed firing is recorded as skipped, and FireNow reports
        // it as QueueFull.
        schedules_.RecordOutcome(schedule.Id, firingTime, runId ? TOutcome::Run : TOutcome::Skipped,
                                 runId);
    });
    // Called after the transaction has returned, so a transaction that throws announces no run.
    if (runId && runSubmitted_)
        runSubmitted_();
    return claimed;
}
