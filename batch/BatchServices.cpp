// TdmBatch: the back-end service objects, the case auditor and the counter requests.
#include "batch/BaseBatchSD.h"

#include "lib/FixedText.h"
#include "platform/com/OleObject.h"
#include "platform/rtl/Exceptions.h"

#include <exception>

// Starts the back-end COM objects whose bits are set in Services and sends counter requests to one
// of them. CreateServices passes its four holders through CreateService, where a failure leaves
// the holder empty and adds a result text. The after-create step runs inside the same try and also
// for an object that already existed, so an error in ReadSysInfo drops the manager too.
// CreateCaseAuditor puts the case's own auditor in the Auditor holder, so it has to run after
// CreateServices to prevail.
void TdmBatch::CreateService(TBatchService service, Variant& holder, std::string_view progId,
                             std::string_view failureText,
                             const std::function<void()>& afterCreate) {
    if ((Services & service) == 0)
        return;
    try {
        if (holder.IsEmpty())
            holder = CreateOleObject(progId);
        if (afterCreate)
            afterCreate();
    } catch (const std::exception&) {
        // A service that cannot start is recorded, which fails the run's context check.
        holder = Variant();
        AddResult(FixedText(failureText));
    }
}

void TdmBatch::ReadSysInfo() {
    // Replaced before the early returns, so no values of an earlier read survive and the list is
    // never null afterwards.
    SysInfo = std::make_unique<TStringList>();
    if (VarManager.IsEmpty())
        return;
    Variant reply = VarManager.Invoke("GetSysInfo", {Variant(CompanyID)});
    if (reply.IsEmpty())
        return;
    // Row 0 holds names and row 1 their values; the bound is inclusive, so an upper bound of 2
    // gives three pairs.
    for (int column = 0; column <= reply.HighBound(2); ++column)
        SysInfo->SetValue(reply.At({0, column}).AsString(), reply.At({1, column}).AsString());
}

void TdmBatch::CreateServices() {
    CreateService(bsVarManager, VarManager, "VarManagerS.Class1",
                  "无法启动后端变量管理员(CompanyMgrS)", [this] { ReadSysInfo(); });
    CreateService(bsCounter, Counter, "CounterS.Class1", "无法启动后端柜台(Counter)", nullptr);
    CreateService(bsAuditor, Auditor, "TransManager.TxnManager", "无法启动后端审核员(TransManager)",
                  nullptr);
    CreateService(bsValidator, Validator, "ValidatorS.Class1", "无法启动后端检查员(Validator)",
                  nullptr);
}

void TdmBatch::CreateCaseAuditor() {
    // Without a matching row both members stay as they were; with one, CaseCode becomes MC004, and
    // a second call would search by that value.
    if (!CaseCode.empty())
        RunLookup(" Select * from QVMMC where MC005=:MC005", "MC005", CaseCode,
                  [this](TQuery& query) {
                      CaseAuditorProgID = query.FieldByName("MC003")->AsString();
                      CaseCode = query.FieldByName("MC004")->AsString();
                  });
    if (TrimView(CaseAuditorProgID).empty())
        return;
    // A blank ProgID has returned above and keeps the present auditor; from here on it is given up
    // even if the new one fails.
    Auditor = Variant();
    try {
        Auditor = CreateOleObject(CaseAuditorProgID);
    } catch (const std::exception&) {
        // Recorded for the host; the run goes on without an auditor.
        Auditor = Variant();
        AddResult(FixedText("无法启动个案后端审核员(") + CaseAuditorProgID + ")");
    }
}

Variant TdmBatch::CallCounter(const AnsiString& requestName, const Variant& requestValue) {
    if (Counter.IsEmpty())
        return Variant();
    // The counter service pastes the database name into its SQL text.
    if (HasUnsafeDataBaseName())
        throw EDatabaseError(AnsiString(kInvalidDataBaseName));
    // The by-reference arguments point at these locals, which must outlive the call; a value the
    // service assigns to them is not handed to the caller.
    Variant name(requestName);
    Variant value(requestValue);
    return Counter.Invoke("GetCounter",
                          {Variant::ByRef(name), Variant::ByRef(value),
                           Variant::ArrayOf({Variant(CompanyID), Variant(DataBaseName)})});
}
