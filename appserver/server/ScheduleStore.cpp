// TScheduleStore: schedules and their firings, rows beside the runs, by one statement each.
#include "appserver/server/ScheduleStore.h"

#include "examples/EmbeddedSchema.h"

namespace {

using TValue = TRunDatabase::TValue;
using TRow = TRunDatabase::TRow;
using TEngine = TRunDatabase::TEngine;

// Reads and writes schedules and firings as SQL on the run repository's connection; EnsureTables
// must have made the tables first. Schedule reads go through Select, and ToSchedule takes the
// values by position, so a change to this list must be matched there. The last column is computed
// from the firings, not stored with the schedule. Most writes tell their outcome by RETURNING: no
// row back means that nothing was written.
constexpr char kColumns[] =
    "S.ID, S.NAME, S.LIBRARY, S.PARAMS, S.CRON, S.TIMEZONE, S.ENABLED, S.MISSED, S.OVERLAP, "
    "S.SINCE, (SELECT MAX(F.FIRINGTIME) FROM BATCHFIRING F WHERE F.SCHEDULEID = S.ID)";

// ReadMetrics compares the stored outcomes with these texts, so both must change together.
const char* OutcomeText(TScheduleStore::TOutcome outcome) {
    switch (outcome) {
    case TScheduleStore::TOutcome::Skipped:
        return "skipped";
    case TScheduleStore::TOutcome::Missed:
        return "missed";
    case TScheduleStore::TOutcome::Run:
        break;
    }
    return "run";
}

TSchedule ToSchedule(const TRow& row) {
    TSchedule schedule;
    // The id must be there: value() throws on NULL, while the columns below fall back to defaults.
    schedule.Id = std::stoll(row.at(0).value());
    TScheduleSettings& settings = schedule.Settings;
    settings.Name = row[1].value_or("");
    settings.Library = row[2].value_or("");
    settings.Params = row[3].value_or("[]");
    settings.Cron = row[4].value_or("");
    settings.TimeZone = row[5].value_or("");
    settings.Enabled = row[6].value_or("0") != "0";
    // A policy text that is not known reads as Skip, so one odd row does not make the whole list
    // fail.
    settings.Missed = ParseMissedFirings(row[7].value_or("")).value_or(TMissedFirings::Skip);
    settings.Overlap = ParseOverlappingRuns(row[8].value_or("")).value_or(TOverlappingRuns::Skip);
    schedule.Since = std::stoll(row[9].value_or("0"));
    // MAX over no rows is NULL, so a schedule without firings keeps LastFiring empty.
    if (row[10])
        schedule.LastFiring = std::stoll(*row[10]);
    return schedule;
}

// The order is that of $1 to $8 in the statements of Create and Update, which append their further
// values after these.
std::vector<TValue> SettingsValues(const TScheduleSettings& settings) {
    return {settings.Name,
            settings.Library,
            settings.Params,
            settings.Cron,
            settings.TimeZone,
            std::string(settings.Enabled ? "1" : "0"),
            MissedFiringsText(settings.Missed),
            OverlappingRunsText(settings.Overlap)};
}

// NULL counts as 0, which ReadMetrics needs because SUM over no rows is NULL.
int64_t Number(const TValue& value) {
    return value ? std::stoll(*value) : 0;
}

} // namespace

TScheduleStore::TScheduleStore(TRunRepository& runs) : runs_(runs) {}

void TScheduleStore::EnsureTables() {
    runs_.RunScript(runs_.Engine() == TEngine::Sqlite ? kSqliteSchedulesSchema
                                                      : kPostgresSchedulesSchema);
}

std::optional<int64_t> TScheduleStore::Create(const TScheduleSettings& settings, int64_t now) {
    std::vector<TValue> values = SettingsValues(settings);
    // Becomes $9, the SINCE of the new row.
    values.push_back(std::to_string(now));
    std::vector<TRow> rows = runs_.Exec(
        "INSERT INTO BATCHSCHEDULE (NAME, LIBRARY, PARAMS, CRON, TIMEZONE, ENABLED, MISSED, "
        "OVERLAP, SINCE) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (NAME) DO "
        "NOTHING RETURNING ID",
        values);
    // On a name that is taken, DO NOTHING inserts no row, so RETURNING gives none and no error is
    // raised.
    if (rows.empty())
        return std::nullopt;
    return std::stoll(rows[0].at(0).value());
}

// `where` becomes part of the statement as it stands, so callers pass fixed text and hand values
// over in `params`.
std::vector<TSchedule> TScheduleStore::Select(const std::string& where,
                                              const std::vector<TValue>& params) {
    std::vector<TSchedule> schedules;
    for (const TRow& row : runs_.Exec(std::string("SELECT ") + kColumns + " FROM BATCHSCHEDULE S " +
                                          where + " ORDER BY S.ID",
                                      params))
        schedules.push_back(ToSchedule(row));
    return schedules;
}

std::vector<TSchedule> TScheduleStore::List() {
    return Select("", {});
}

std::vector<TSchedule> TScheduleStore::ListEnabled() {
    return Select("WHERE S.ENABLED = 1", {});
}

std::optional<TSchedule> TScheduleStore::Find(int64_t id) {
    std::vector<TSchedule> found = Select("WHERE S.ID = $1", {std::to_string(id)});
    if (found.empty())
        return std::nullopt;
    return found[0];
}

TScheduleStore::TChange TScheduleStore::Update(int64_t id, const TScheduleSettings& settings,
                                               int64_t now) {
    std::vector<TValue> values = SettingsValues(settings);
    // The time becomes $9 and the id $10; the order of these two lines matters.
    values.push_back(std::to_string(now));
    values.push_back(std::to_string(id));
    // The other schedule's name is looked for first: an engine's unique-key error would end a
    // PostgreSQL transaction, and the texts of its message differ from engine to engine.
    if (!runs_
             .Exec("SELECT 1 FROM BATCHSCHEDULE WHERE NAME = $1 AND ID <> $2",
                   {settings.Name, std::to_string(id)})
             .empty())
        return TChange::NameTaken;
    // The right-hand sides of SET see the row as it was, so SINCE is decided by comparing the old
    // ENABLED, CRON and TIMEZONE with the new values. Going from ENABLED 0 to 1 sets SINCE to
    // `now`, so times that passed while the schedule was off do not fire; a new name alone leaves
    // SINCE as it is.
    const bool updated =
        !runs_
             .Exec("UPDATE BATCHSCHEDULE SET SINCE = CASE WHEN (ENABLED = 0 AND CAST($6 AS "
                   "integer) = 1) OR "
                   "CRON <> $4 OR TIMEZONE <> $5 THEN $9 ELSE SINCE END, NAME = $1, LIBRARY = "
                   "$2, PARAMS = $3, CRON = $4, TIMEZONE = $5, ENABLED = CAST($6 AS integer), "
                   "MISSED = $7, "
                   "OVERLAP = $8 WHERE ID = $10 RETURNING ID",
                   values)
             .empty();
    return updated ? TChange::Done : TChange::Unknown;
}

bool TScheduleStore::Delete(int64_t id) {
    return !runs_.Exec("DELETE FROM BATCHSCHEDULE WHERE ID = $1 RETURNING ID", {std::to_string(id)})
                .empty();
}

bool TScheduleStore::ClaimFiring(int64_t scheduleId, int64_t firingTime, TOutcome outcome,
                                 int64_t missedCount) {
    // The key lets one insert through. If two servers claim schedule 7 at second 1800000000, one
    // gets the row back and true, the other gets no row and false.
    return !runs_
                .Exec("INSERT INTO BATCHFIRING (SCHEDULEID, FIRINGTIME, OUTCOME, MISSEDCOUNT) "
                      "VALUES ($1, $2, $3, $4) ON CONFLICT (SCHEDULEID, FIRINGTIME) DO NOTHING "
                      "RETURNING SCHEDULEID",
                      {std::to_string(scheduleId), std::to_string(firingTime),
                       std::string(OutcomeText(outcome)), std::to_string(missedCount)})
                .empty();
}

void TScheduleStore::RecordOutcome(int64_t scheduleId, int64_t firingTime, TOutcome outcome,
                                   std::optional<int64_t> runId) {
    // Changes the row that ClaimFiring made. Without a run, RUNID is set to NULL, and the joins
    // with BATCHRUN then pass over the firing.
    runs_.Exec("UPDATE BATCHFIRING SET OUTCOME = $3, RUNID = $4 WHERE SCHEDULEID = $1 AND "
               "FIRINGTIME = $2",
               {std::to_string(scheduleId), std::to_string(firingTime),
                std::string(OutcomeText(outcome)),
                runId ? TValue(std::to_string(*runId)) : std::nullopt});
}

bool TScheduleStore::HasUnendedRun(int64_t scheduleId) {
    // The join leaves out firings that made no run, and one match is enough, hence LIMIT 1.
    return !runs_
                .Exec("SELECT 1 FROM BATCHFIRING F JOIN BATCHRUN R ON R.ID = F.RUNID WHERE "
                      "F.SCHEDULEID = $1 AND R.STATE IN ($2, $3) LIMIT 1",
                      {std::to_string(scheduleId), RunStateText(TRunState::Queued),
                       RunStateText(TRunState::Running)})
                .empty();
}

// Newest goes by run id, not by firing time. ParseRunState throws on a state it does not know, and
// the whole call then fails.
std::vector<TScheduleStore::TFiredRun> TScheduleStore::LastRuns(int64_t scheduleId, int limit) {
    std::vector<TFiredRun> runs;
    for (const TRow& row :
         runs_.Exec("SELECT R.ID, F.FIRINGTIME, R.STATE FROM BATCHFIRING F JOIN BATCHRUN R ON "
                    "R.ID = F.RUNID WHERE F.SCHEDULEID = $1 ORDER BY R.ID DESC LIMIT $2",
                    {std::to_string(scheduleId), std::to_string(limit)}))
        runs.push_back(
            {Number(row.at(0)), Number(row.at(1)), ParseRunState(row.at(2).value_or(""))});
    return runs;
}

std::optional<std::pair<int64_t, int64_t>> TScheduleStore::FiringOfRun(int64_t runId) {
    std::vector<TRow> rows = runs_.Exec(
        "SELECT SCHEDULEID, FIRINGTIME FROM BATCHFIRING WHERE RUNID = $1", {std::to_string(runId)});
    if (rows.empty())
        return std::nullopt;
    return std::pair(Number(rows[0].at(0)), Number(rows[0].at(1)));
}

TScheduleStore::TMetrics TScheduleStore::ReadMetrics() {
    TMetrics metrics;
    // ENABLED is 1 or 0, so its sum is the number of enabled schedules.
    const TRow schedules = runs_.Exec("SELECT COUNT(*), SUM(ENABLED) FROM BATCHSCHEDULE").at(0);
    metrics.Schedules = Number(schedules.at(0));
    metrics.Enabled = Number(schedules.at(1));
    for (const TRow& row : runs_.Exec("SELECT OUTCOME, COUNT(*), SUM(MISSEDCOUNT) FROM "
                                      "BATCHFIRING GROUP BY OUTCOME")) {
        if (row.at(0) == "run")
            metrics.Firings = Number(row.at(1));
        else if (row[0] == "skipped")
            metrics.SkippedFirings = Number(row.at(1));
        // Added for every outcome, because a firing that made a run can also stand for missed
        // ones: a "run" group of 4 rows with counts 3, 0, 0 and 0 gives 4 firings and 3 missed.
        metrics.MissedFirings += Number(row.at(2));
    }
    // The runs' start is a UTC text with milliseconds; the firing time a count of seconds.
    const std::string started = runs_.Engine() == TEngine::Postgres
                                    ? "EXTRACT(EPOCH FROM R.STARTED::timestamptz)"
                                    : "(julianday(R.STARTED) - 2440587.5) * 86400.0";
    // Sum and count cover the same started runs, so dividing one by the other gives the mean lag.
    const TRow lag = runs_
                         .Exec("SELECT SUM(" + started +
                               " - F.FIRINGTIME), COUNT(*) FROM BATCHFIRING F JOIN BATCHRUN R ON "
                               "R.ID = F.RUNID WHERE R.STARTED IS NOT NULL")
                         .at(0);
    // The sum is NULL while no such run has started. It is read as a double because the lag has
    // fractions of a second.
    metrics.LagSecondsSum = lag.at(0) ? std::stod(*lag[0]) : 0;
    metrics.LagCount = Number(lag.at(1));
    return metrics;
}
