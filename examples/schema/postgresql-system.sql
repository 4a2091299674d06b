-- Schema of the system database: messages, case auditors, system information (PostgreSQL).

-- messages of the suite
CREATE TABLE MSGCHT (
    TYPE varchar(4) NOT NULL DEFAULT '',
    ID varchar(10) NOT NULL DEFAULT '',
    MSG varchar(200) NOT NULL DEFAULT '',
    PRIMARY KEY (TYPE, ID)
);

-- case-specific auditors
CREATE TABLE QVMMC (
    MC001 varchar(20) NOT NULL DEFAULT '',
    MC002 varchar(60) NOT NULL DEFAULT '',
    MC003 varchar(80) NOT NULL DEFAULT '',
    MC004 varchar(20) NOT NULL DEFAULT '',
    MC005 varchar(20) NOT NULL DEFAULT '',
    PRIMARY KEY (MC005)
);

-- system information per company
CREATE TABLE SYSINFO (
    COMPANY_ID varchar(20) NOT NULL DEFAULT '',
    INFO_NAME varchar(40) NOT NULL DEFAULT '',
    INFO_VALUE varchar(200) NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY_ID, INFO_NAME)
);

-- runs of the batch server (vantrel serve), its job repository and queue; the server creates
-- the table when it is missing
CREATE TABLE BATCHRUN (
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
CREATE INDEX BATCHRUN_STATE ON BATCHRUN (STATE, ID);
