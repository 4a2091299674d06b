-- Schema of the system database: messages, case auditors, system information (SQLite).

-- messages of the suite
CREATE TABLE MSGCHT (
    TYPE TEXT NOT NULL DEFAULT '',
    ID TEXT NOT NULL DEFAULT '',
    MSG TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (TYPE, ID)
);

-- case-specific auditors
CREATE TABLE QVMMC (
    MC001 TEXT NOT NULL DEFAULT '',
    MC002 TEXT NOT NULL DEFAULT '',
    MC003 TEXT NOT NULL DEFAULT '',
    MC004 TEXT NOT NULL DEFAULT '',
    MC005 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (MC005)
);

-- system information per company
CREATE TABLE SYSINFO (
    COMPANY_ID TEXT NOT NULL DEFAULT '',
    INFO_NAME TEXT NOT NULL DEFAULT '',
    INFO_VALUE TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (COMPANY_ID, INFO_NAME)
);
