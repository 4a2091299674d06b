-- Schema of the batch server's runs (vantrel serve), its job repository and queue (PostgreSQL):
-- a table of the system database; the server creates it when missing.
CREATE TABLE IF NOT EXISTS BATCHRUN (
    ID bigserial PRIMARY KEY,
    LIBRARY varchar(255) NOT NULL,
    PARAMS text NOT NULL,
    QUEUEID varchar(255) NOT NULL DEFAULT '',
    STATE varchar(12) NOT NULL,
    CAPTION text NOT NULL DEFAULT '',
    LABEL text NOT NULL DEFAULT '',
    POSITION integer NOT NULL DEFAULT 0,
    PROGRESSMAX integer NOT NULL DEFAULT 0,
    RESULTCODE text,
    RESULTMESSAGE text,
    EXITSTATUS integer,
    REASON text,
    SUBMITTED varchar(30) NOT NULL,
    STARTED varchar(30),
    ENDED varchar(30),
    SERVER varchar(255),
    WORKER varchar(255),
    HEARTBEAT timestamptz,
    CANCELREQ integer NOT NULL DEFAULT 0,
    DURATIONMS bigint,
    COMMITS bigint NOT NULL DEFAULT 0,
    ROLLBACKS bigint NOT NULL DEFAULT 0,
    LOGFILE varchar(255)
);
CREATE INDEX IF NOT EXISTS BATCHRUN_STATE ON BATCHRUN (STATE, ID);
