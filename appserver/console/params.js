// Batch parameter arrays built from what the planning form holds, and the checks a selection
// field makes when the focus leaves it. Pure functions, so that a browser can check them alone.
export const kRangeMarker = "\u0004";
export const kListMarker = "\u0005";
export const kPlanningLibrary = "Tolvek47S.DLL";

function isValidDate(year, month, day) {
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 &&
         date.getUTCDate() === day;
}

// "yyyymmdd" or "yyyy/mm/dd" (one-digit month and day allowed with the separator) to the
// job's "yyyymmdd"; "" stays ""; null when the text is no date.
export function dateText(text) {
  if (text === "")
    return "";
  const match = /^(\d{4})(\d{2})(\d{2})$/.exec(text) ?? /^(\d{4})\/(\d{1,2})\/(\d{1,2})$/.exec(text);
  if (!match)
    return null;
  const [year, month, day] = match.slice(1).map(Number);
  if (!isValidDate(year, month, day))
    return null;
  return match[1] + match[2].padStart(2, "0") + match[3].padStart(2, "0");
}

// "yyyymm" or "yyyy/mm" to the job's "yyyymm"; "" stays ""; null when the text is no month.
export function monthText(text) {
  if (text === "")
    return "";
  const match = /^(\d{4})(\d{2})$/.exec(text) ?? /^(\d{4})\/(\d{1,2})$/.exec(text);
  if (!match)
    return null;
  const month = Number(match[2]);
  if (month < 1 || month > 12)
    return null;
  return match[1] + match[2].padStart(2, "0");
}

const kConverters = {text: (text) => text, date: dateText, month: monthText};
const kFormatErrors = {date: "badDate", month: "badMonth"};

// The check on leaving a range: both ends trimmed, dates and months brought to the job's form,
// and a start after its end refused. Texts compare by character code, as the panel compares its
// texts; the job's date and month texts then compare in calendar order. Returns {from, to} in
// the job's form, or {error: text key}.
export function checkRange(kind, fromText, toText) {
  const convert = kConverters[kind];
  const from = convert(fromText.trim());
  const to = convert(toText.trim());
  if (from === null || to === null)
    return {error: kFormatErrors[kind]};
  if (from !== "" && to !== "" && from > to)
    return {error: "rangeReversed"};
  return {from, to};
}

// The list's items: one a line, trimmed, blank lines left out.
export function listItems(text) {
  return text.split("\n").map((line) => line.trim()).filter((line) => line !== "");
}

// A selection value as the panel's values make it: a marked range, a list after its marker, or
// null when nothing is selected (an empty range or an empty list).
export function selectionValue(selection) {
  if (selection.range) {
    if (selection.from === "" && selection.to === "")
      return null;
    return [kRangeMarker, selection.from, selection.to];
  }
  if (selection.items.length === 0)
    return null;
  return [kListMarker, ...selection.items];
}

// The batch parameter array of the planning summary: queue, company, user, the job's own array
// (element 0 unused, the ten parameters, the log switch and a trailing text), database and log
// suffix. CategorySel counts only with a category kind.
export function planningParams(values) {
  const job = [
    "",
    values.PlanNo,
    values.CategoryKind,
    values.CategoryKind === "0" ? null : selectionValue(values.CategorySel),
    selectionValue(values.ItemSel),
    [kRangeMarker, values.DateFrom, values.DateTo],
    [kRangeMarker, values.MonthFrom, values.MonthTo],
    values.BomQtyKind,
    values.Step1Layout,
    selectionValue(values.Tb025Sel),
    values.RunMode,
    values.LogEnabled ? "Y" : "N",
    "",
  ];
  return [values.QueueID, values.CompanyID, values.UserID, job, values.DataBaseName,
          values.LogSuffix];
}
