// TdmProbe: the batch job of the tests' probe library ProbeS.DLL.
#pragma once

#include "batch/BaseBatchSD.h"

#include <vector>

// Job parameters: element 1 the scenario, 2 the program identifier, 3 the services (a number),
// then the scenario's arguments, then the log switch and the trailing text. Scenarios:
//   "loop" [nocount]: the record loop over PROBEA (P001, P002, P003), keys P001 and P002; each
//       record writes PROBEW (W001 = P001, W002 = P003) and then acts by P003: "raise" fails the
//       unit, "rollback" asks for a rollback, "skip" makes BeforeOneBatch return false,
//       "afterfail" fails AfterOneBatch. With "nocount" BeforeOneBatch never runs the default.
//   "trans" mode...: one TransBatch per mode ("ok", "raise", "rollback"), each writing PROBEW
//       (W001 = mode, W002 = "trans"); records "TransBatch <mode>: True|False".
//   "state": records ServerVersion, UserGroup, DBKind, the SysInfo lines and LogPath.
//   "message" code default: records GetMessage("B", code, default).
//   "counter" statement: records the first value of a "SimpleSQL" counter request.
//   "case" code: asks for the case auditor of code; records whether an auditor is held.
//   "nosql": the record loop without a statement. "norows": the record loop without records.
//   "quiet": a single run that does nothing. "raise": a single run whose Run raises.
//   "sqlerror": a single run whose Run opens a query of a table that does not exist.
class TdmProbe : public TdmBatch {
public:
    explicit TdmProbe(TComponent* owner);

    void InitSettings() override;
    void BuildMainQuery() override;
    bool BeforeOneBatch() override;
    void DoOneBatch() override;
    void AfterOneBatch() override;
    void DoTransBatch() override;
    void Run() override;

    TQuery* qryInsProbe = nullptr;

private:
    AnsiString RecordAction() const;
    void WriteProbeRow(const AnsiString& key, const AnsiString& note);
    void RecordState();

    AnsiString scenario_;
    std::vector<AnsiString> args_;
    AnsiString unitMode_;
};
