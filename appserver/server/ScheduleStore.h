// TScheduleStore: the schedules of the batch server (BATCHSCHEDULE) and their firings
// (BATCHFIRING), beside the runs and on the runs' connection.
#pragma once

#include "appserver/server/RunRepository.h"
#include "appserver/server/RunState.h"
#include "appserver/server/ScheduleRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A firing is a row whose key is the schedule and the firing time: the server whose insert
// makes the row decides what the firing does, so a firing time makes one run however many
// servers share the tables.
class TScheduleStore {
public:
    explicit TScheduleStore(TRunRepository& runs);

    // Creates BATCHSCHEDULE and BATCHFIRING when they are missing.
    void EnsureTables();

    // The new schedule's id; nullopt when another schedule has the name. `now`: seconds since
    // 1970, from when it fires.
    std::optional<int64_t> Create(const TScheduleSettings& settings, int64_t now);
    std::vector<TSchedule> List();
    std::vector<TSchedule> ListEnabled();
    std::optional<TSchedule> Find(int64_t id);
    enum class TChange { Done, NameTaken, Unknown };
    // Enabling a schedule, or changing its expression or zone, makes it fire only after `now`.
    TChange Update(int64_t id, const TScheduleSettings& settings, int64_t now);
    // Its firings stay, so its runs still name it.
    bool Delete(int64_t id);

    enum class TOutcome { Run, Skipped, Missed };
    // Takes the firing for this server: false when another has it already. missedCount counts
    // the firings up to this one that no server made.
    bool ClaimFiring(int64_t scheduleId, int64_t firingTime, TOutcome outcome, int64_t missedCount);
    // What the firing made after all: its run, or nothing ("skipped") when the queue was full.
    void RecordOutcome(int64_t scheduleId, int64_t firingTime, TOutcome outcome,
                       std::optional<int64_t> runId);
    // True while a run that a firing of the schedule made is queued or running.
    bool HasUnendedRun(int64_t scheduleId);

    struct TFiredRun {
        int64_t RunId = 0;
        int64_t FiringTime = 0;
        TRunState State = TRunState::Queued;
    };
    // The newest runs of the schedule's firings, newest first.
    std::vector<TFiredRun> LastRuns(int64_t scheduleId, int limit);
    // The schedule and firing time of a run that a firing made.
    std::optional<std::pair<int64_t, int64_t>> FiringOfRun(int64_t runId);

    struct TMetrics {
        int64_t Schedules = 0;
        int64_t Enabled = 0;
        int64_t Firings = 0;        // firings that made a run
        int64_t SkippedFirings = 0; // the previous run had not ended
        int64_t MissedFirings = 0;  // no server made them in time
        double LagSecondsSum = 0;   // from firing time to the run's start, over started runs
        int64_t LagCount = 0;
    };
    TMetrics ReadMetrics();

private:
    std::vector<TSchedule> Select(const std::string& where,
                                  const std::vector<TRunDatabase::TValue>& params);

    TRunRepository& runs_;
};
