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
