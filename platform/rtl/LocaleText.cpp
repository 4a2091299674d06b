// Comparison of texts of the ANSI code page as a user of the code page's locale expects, by ICU.
#include "platform/rtl/LocaleText.h"

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <map>
#include <memory>
#include <mutex>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace {

// Ignore compares at secondary strength (letters and accents, not case or width); Keep at
// identical strength (every difference, after the locale's tertiary order).
enum class TCaseRule { Ignore, Keep };

// One collator per code page and case rule, made when first needed. The code page is part of the
// key because the process's code page may change while it runs. A collator's compare is const
// and safe to share; the mutex guards only the map.
const icu::Collator& CollatorFor(int codePage, TCaseRule rule) {
    static std::mutex mutex;
    static std::map<std::pair<int, TCaseRule>, std::unique_ptr<icu::Collator>> collators;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = collators[{codePage, rule}];
    if (slot)
        return *slot;
    const std::string locale = CollationLocale(codePage);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status) || !collator)
        throw EConvertError("Cannot make the collator of locale \"" + locale +
                            "\": " + u_errorName(status));
    collator->setStrength(rule == TCaseRule::Ignore ? icu::Collator::SECONDARY
                                                    : icu::Collator::IDENTICAL);
    slot = std::move(collator);
    return *slot;
}

int Compare(std::string_view a, std::string_view b, int codePage, TCaseRule rule) {
    const icu::Collator& collator = CollatorFor(codePage, rule);
    const WideString wideA = AnsiToWide(a, codePage);
    const WideString wideB = AnsiToWide(b, codePage);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        collator.compare(wideA.data(), static_cast<int32_t>(wideA.size()), wideB.data(),
                         static_cast<int32_t>(wideB.size()), status);
    if (U_FAILURE(status))
        throw EConvertError(std::string("Cannot compare texts: ") + u_errorName(status));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace

std::string CollationLocale(int codePage) {
    switch (codePage) {
    case kCodePageGBK:
        return "zh";
    case kCodePageBig5:
        return "zh_Hant_TW";
    default:
        return "root";
    }
}

int AnsiCompareText(std::string_view a, std::string_view b, int codePage) {
    return Compare(a, b, codePage, TCaseRule::Ignore);
}

// Bytes that the code page does not define all read as "?": texts equal under the collator but not
// byte for byte still differ, by their bytes.
int AnsiCompareStr(std::string_view a, std::string_view b, int codePage) {
    int order = Compare(a, b, codePage, TCaseRule::Keep);
    if (order != 0)
        return order;
    order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b, GetACP());
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
    return AnsiCompareStr(a, b, GetACP());
}
