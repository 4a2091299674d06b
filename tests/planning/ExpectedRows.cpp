// The columns that the summary rows of a fixture item carry in every case.
#include "tests/planning/ExpectedRows.h"

namespace {

// Composes expected rows as "COLUMN=value" texts parted by blanks. The item code runs through most
// values behind a fixed letter, so item "A" gives XB004=LA and XB130=CA, and a value taken from
// the wrong item or column shows up.
const char kNoGroup[] = "**********";

TRowText ItemColumns(const std::string& step, const std::string& xb003, const std::string& item) {
    return "XB001=MRP0401 XB002=" + step + " XB003=" + xb003 + " XB004=L" + item +
           " XB005=" + item + " XB130=C" + item + " XB133=N XB135=U" + item + " XB138=M" + item;
}

} // namespace

TRowText ItemL1(const std::string& group, const std::string& item) {
    return ItemColumns("1", group, item) + " XB136=R" + item + " XB137=" + group;
}

TRowText ItemL2(const std::string& item) {
    return ItemColumns("1", kNoGroup, item) + " XB136=W" + item + " XB137=P" + item;
}

// An empty group becomes the ten asterisks in XB003. Unlike the step 1 rows, this one names no
// XB137.
TRowText ItemS2(const std::string& group, const std::string& item) {
    return ItemColumns("2", group.empty() ? kNoGroup : group, item) + " XB136=R" + item;
}

TRowText Movement(const std::string& step, const std::string& group, const std::string& item,
                  const std::string& dateOrMonth) {
    return "XG001=MRP0401 XG002=" + item + " XG003=" + dateOrMonth + " XG019=" + step +
           " XG020=" + group + " XG021=L" + item;
}
