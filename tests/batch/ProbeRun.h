// Runs of the probe library ProbeS.DLL: its batch parameters and a run through vantrel.
#pragma once

#include "platform/rtl/Variant.h"

#include <string>
#include <vector>

// The batch parameter array of one probe run (texts in UTF-8); the job parameter array is
// ["", Scenario, BatchId, Services, Args..., LogSwitch, "end"].
struct TProbeParams {
    std::string Queue = "Q0001";
    std::string Company = "COMP01";
    std::string User = "U01";
    std::string DataBase = "COMP01";
    std::string Suffix = "_probe";
    std::string Scenario = "quiet";
    std::string BatchId = "Probe";
    int Services = 0;
    std::vector<std::string> Args;
    std::string LogSwitch = "Y";

    Variant AsVariant() const;
    // The JSON form that `vantrel run` reads.
    std::string Json() const;
};

// What `vantrel run` printed (UTF-8) and its exit status.
struct TProbeRun {
    int ExitCode = -1;
    std::string ResultCode;
    std::string ResultMessage;
    std::string Err;
};

TProbeRun RunProbe(const TProbeParams& params);

// The lines of a log page (converted to UTF-8), which must each end with CR LF.
std::vector<std::string> ReadLogPage(const std::string& path);
