// TScheduler: the thread of the batch server that fires its schedules.
#pragma once

#include "appserver/server/ScheduleStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct TSchedulerSettings {
    std::chrono::milliseconds Tick{1000}; // how often the schedules are looked at
    // A firing this late is still made; an older one was missed (no server ran at its time).
    std::chrono::seconds Grace{60};
    bool Seconds = false; // expressions have a leading seconds field (tests)
    int QueueLimit = 1000;
};

// Every tick the scheduler makes the firings that fell due since each enabled schedule's last
// one. A firing due within the grace makes a run, unless the schedule's previous run has not
// ended and its overlap policy is "skip". Older firings that no server made are missed: with
// "skip" they make nothing, with "once" the latest of them makes one run. Each firing is taken
// in one transaction with its run (TScheduleStore::ClaimFiring), so a firing makes one run
// however many servers share the schedules.
class TScheduler {
public:
    TScheduler(TRunRepository& runs, TScheduleStore& schedules, TSchedulerSettings settings,
               std::function<void()> runSubmitted);
    ~TScheduler();
    TScheduler(const TScheduler&) = delete;
    TScheduler& operator=(const TScheduler&) = delete;

    void Start();
    void Stop();

    // What the thread does at every tick, at `now`.
    void FireDue(std::chrono::sys_seconds now);
    // A run of the schedule at `now`, outside its expression and whatever its previous run does.
    struct TManualFiring {
        enum class TResult { Made, FiredAlready, QueueFull } Result = TResult::Made;
        int64_t RunId = 0;
    };
    TManualFiring FireNow(const TSchedule& schedule, std::chrono::sys_seconds now);

    const TSchedulerSettings& Settings() const { return settings_; }

private:
    void FireDue(const TSchedule& schedule, std::chrono::sys_seconds now);
    enum class TFiringKind { Due, Missed, Manual };
    // Takes the firing and makes what it makes, in one transaction: false when another server
    // took it first. runId is the run it made, if any.
    bool Fire(const TSchedule& schedule, int64_t firingTime, TFiringKind kind, int64_t missedCount,
              std::optional<int64_t>& runId);
    void Loop();

    TRunRepository& runs_;
    TScheduleStore& schedules_;
    const TSchedulerSettings settings_;
    const std::function<void()> runSubmitted_;

    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};
