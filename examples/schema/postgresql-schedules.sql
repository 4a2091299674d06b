-- Schema of the batch server's schedules (vantrel serve) and their firings (PostgreSQL), beside
-- the runs; the server creates them when missing. Times are seconds since 1970 (UTC).
CREATE TABLE IF NOT EXISTS BATCHSCHEDULE (
    ID bigserial PRIMARY KEY,
    NAME varchar(255) NOT NULL UNIQUE,
    LIBRARY varchar(255) NOT NULL,
    PARAMS text NOT NULL,
    CRON varchar(255) NOT NULL,
    TIMEZONE varchar(64) NOT NULL,
    ENABLED integer NOT NULL DEFAULT 1,
    MISSED varchar(8) NOT NULL DEFAULT 'skip',
    OVERLAP varchar(8) NOT NULL DEFAULT 'skip',
    SINCE bigint NOT NULL
);
-- One row a firing time: the key makes a firing one run however many servers fire it. OUTCOME is
-- 'run' (RUNID made), 'skipped' (the previous run had not ended) or 'missed' (no server ran at
-- the time; MISSEDCOUNT firings up to this one).
CREATE TABLE IF NOT EXISTS BATCHFIRING (
    SCHEDULEID bigint NOT NULL,
    FIRINGTIME bigint NOT NULL,
    OUTCOME varchar(8) NOT NULL,
    RUNID bigint,
    MISSEDCOUNT bigint NOT NULL DEFAULT 0,
    PRIMARY KEY (SCHEDULEID, FIRINGTIME)
);
CREATE INDEX IF NOT EXISTS BATCHFIRING_RUN ON BATCHFIRING (RUNID);
