// TdmBatch: the run's result texts and the message look-up.
#include "batch/BaseBatchSD.h"

#include "platform/rtl/Exceptions.h"

// Results pile up as one code per call plus a list of texts. A blank text wipes both, and
// CheckContext takes an empty ResultMessage as success.
void TdmBatch::AddResult(const AnsiString& text) {
    const AnsiString entry = Trim(text);
    if (entry.empty()) {
        ResultCode.clear();
        ResultMessage.clear();
        return;
    }
    ResultCode += "E;-1; ";
    // A text already contained in the list is not repeated, though its code is: "No UserID !!"
    // added twice gives "E;-1; E;-1; " and one message.
    if (AnsiPos(entry, ResultMessage) == AnsiString::npos)
        ResultMessage += entry + "; ";
}

AnsiString TdmBatch::LookupMessage(const AnsiString& type, const AnsiString& code) {
    qryMsg->Close();
    qryMsg->ParamByName("IDType")->SetAsString(type);
    qryMsg->ParamByName("IDCode")->SetAsString(code);
    qryMsg->Open();
    if (qryMsg->Eof())
        return {};
    return qryMsg->FieldByName("MSG")->AsString();
}

AnsiString TdmBatch::GetMessage(const AnsiString& type, const AnsiString& code,
                                const AnsiString& defaultText) {
    AnsiString fallback = Trim(defaultText);
    try {
        AnsiString message = LookupMessage(type, code);
        if (!message.empty())
            return message;
        if (!fallback.empty())
            return fallback;
        return "MessageType: " + type + "\r" + "MessageCode: " + code;
    } catch (const Exception& e) {
        // A failed look-up returns empty text even when a default was given; passing that to
        // AddResult would clear this error.
        AddResult("(" + e.Message + ")");
        return {};
    }
}
