-- Schema of the batch server's schedules (vantrel serve) and their firings (SQLite), in the file
-- of the runs; the server creates them when missing. Times are seconds since 1970 (UTC).
CREATE TABLE IF NOT EXISTS BATCHSCHEDULE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME TEXT NOT NULL UNIQUE,
    LIBRARY TEXT NOT NULL,
    PARAMS TEXT NOT NULL,
    CRON TEXT NOT NULL,
    TIMEZONE TEXT NOT NULL,
    ENABLED INTEGER NOT NULL DEFAULT 1,
    MISSED TEXT NOT NULL DEFAULT 'skip',
    OVERLAP TEXT NOT NULL DEFAULT 'skip',
    SINCE INTEGER NOT NULL
);
-- One row a firing time: the key makes a firing one run however many servers fire it. OUTCOME is
-- 'run' (RUNID made), 'skipped' (the previous run had not ended) or 'missed' (no server ran at
-- the time; MISSEDCOUNT firings up to this one).
CREATE TABLE IF NOT EXISTS BATCHFIRING (
    SCHEDULEID INTEGER NOT NULL,
    FIRINGTIME INTEGER NOT NULL,
    OUTCOME TEXT NOT NULL,
    RUNID INTEGER,
    MISSEDCOUNT INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SCHEDULEID, FIRINGTIME)
);
CREATE INDEX IF NOT EXISTS BATCHFIRING_RUN ON BATCHFIRING (RUNID);
