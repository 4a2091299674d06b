// The planning summary's fields, for its own form and the schedule form: selection fields that
// work as the selection panel does, the exit check of each range, the batch parameter array
// they make, and the planning form's submission.
import {text, applyTexts} from "./language.js";
import {checkRange, listItems, planningParams, kPlanningLibrary, kRangeMarker, kListMarker}
    from "./params.js";
import {postRun} from "./api.js";

// Fills a selection fieldset from the template. Text selections may switch to a list; date and
// month ranges are ranges only, and both of their ends are required.
function buildSelection(fieldset) {
  const name = fieldset.name;
  fieldset.append(document.getElementById("selection-template").content.cloneNode(true));
  fieldset.querySelector("legend").dataset.text = fieldset.dataset.caption;
  const from = fieldset.querySelector("input.from");
  const to = fieldset.querySelector("input.to");
  from.name = fieldset.dataset.from ?? name + "From";
  to.name = fieldset.dataset.to ?? name + "To";
  // Default values, so that a form's reset brings them back.
  from.defaultValue = fieldset.dataset.fromValue ?? "";
  to.defaultValue = fieldset.dataset.toValue ?? "";
  const choice = fieldset.querySelector("input.range-choice");
  const items = fieldset.querySelector("textarea.items");
  choice.name = name + "Range";
  items.name = name + "List";
  if (fieldset.dataset.kind !== "text") {
    fieldset.querySelector("label.choice").remove();
    const hint = fieldset.dataset.kind === "date" ? "dateHint" : "monthHint";
    from.dataset.textPlaceholder = hint;
    to.dataset.textPlaceholder = hint;
    return;
  }
  choice.addEventListener("change", () => {
    fieldset.querySelector(".range").hidden = !choice.checked;
    fieldset.querySelector(".list").hidden = choice.checked;
    showFieldMessage(fieldset, "");
  });
}

function showFieldMessage(fieldset, key) {
  fieldset.querySelector(".message").textContent = key === "" ? "" : text(key);
  fieldset.classList.toggle("invalid", key !== "");
}

function isRangeActive(fieldset) {
  const choice = fieldset.querySelector("input.range-choice");
  return choice === null || choice.checked;
}

// The field's value as the job takes it, {range, from, to} or {range: false, items}, or
// {error} after showing the message. The editors are given their trimmed texts, as the panel
// tidies them on exit.
function readSelection(fieldset) {
  if (!isRangeActive(fieldset)) {
    showFieldMessage(fieldset, "");
    return {range: false, items: listItems(fieldset.querySelector("textarea.items").value)};
  }
  const from = fieldset.querySelector("input.from");
  const to = fieldset.querySelector("input.to");
  from.value = from.value.trim();
  to.value = to.value.trim();
  const kind = fieldset.dataset.kind;
  let checked = checkRange(kind, from.value, to.value);
  if (!checked.error && kind !== "text" && (checked.from === "" || checked.to === ""))
    checked = {error: "required"};
  showFieldMessage(fieldset, checked.error ?? "");
  return checked.error ? checked : {range: true, ...checked};
}

function readForm(form) {
  const values = {};
  for (const name of ["QueueID", "CompanyID", "UserID", "DataBaseName", "LogSuffix", "PlanNo",
                      "CategoryKind", "BomQtyKind", "Step1Layout", "RunMode"])
    values[name] = form.elements[name].value.trim();
  values.LogEnabled = form.elements.LogEnabled.checked;
  let firstError = null;
  for (const fieldset of form.querySelectorAll("fieldset.selection")) {
    const selection = fieldset.disabled ? {range: false, items: []} : readSelection(fieldset);
    if (selection.error)
      firstError ??= fieldset;
    values[fieldset.name] = selection;
  }
  for (const name of ["QueueID", "CompanyID", "UserID", "DataBaseName"])
    if (values[name] === "")
      firstError ??= form.elements[name];
  if (firstError)
    return {error: firstError};
  Object.assign(values, {DateFrom: values.DateSel.from, DateTo: values.DateSel.to,
                         MonthFrom: values.MonthSel.from, MonthTo: values.MonthSel.to});
  return {values};
}

// Puts the planning summary's fields into the form's place for them and makes them work: the
// selection fields, the category that names its selection, and the exit checks.
export function setUpPlanningFields(form) {
  const place = form.querySelector(".planning-fields");
  place.append(document.getElementById("planning-template").content.cloneNode(true));
  for (const fieldset of place.querySelectorAll("fieldset.selection"))
    buildSelection(fieldset);
  applyTexts(place);
  // The category selection is named after the category column that the kind chooses.
  form.elements.CategoryKind.addEventListener("change", () => showCategory(form));
  for (const fieldset of place.querySelectorAll("fieldset.selection"))
    fieldset.addEventListener("focusout", (event) => {
      if (!fieldset.contains(event.relatedTarget))
        readSelection(fieldset);
    });
}

function showCategory(form) {
  const kind = form.elements.CategoryKind.value;
  const selection = form.elements.CategorySel;
  const legend = selection.querySelector("legend");
  selection.disabled = kind === "0";
  legend.dataset.text = kind === "0" ? "CategorySel" : "category" + kind;
  legend.textContent = text(legend.dataset.text);
}

// The planning summary's parameter array from the form's fields, or {error} after the form's
// message names the first wrong field and the focus is on it.
export function readPlanningParams(form, message) {
  const read = readForm(form);
  if (!read.error)
    return {params: planningParams(read.values)};
  const isField = read.error.matches("fieldset");
  message.textContent = text("submitFailed") +
      (isField ? read.error.querySelector(".message").textContent : text("required"));
  (isField ? read.error.querySelector("input, textarea") : read.error).focus();
  return {error: read.error};
}

// Sets a selection fieldset from its value in a parameter array: a marked range, a list, or
// null for nothing selected.
function fillSelection(fieldset, value) {
  const choice = fieldset.querySelector("input.range-choice");
  const isList = Array.isArray(value) && value[0] === kListMarker;
  if (choice) {
    choice.checked = !isList;
    choice.dispatchEvent(new Event("change"));
  }
  const range = Array.isArray(value) && value[0] === kRangeMarker ? value : [];
  fieldset.querySelector("input.from").value = range[1] ?? "";
  fieldset.querySelector("input.to").value = range[2] ?? "";
  fieldset.querySelector("textarea.items").value = isList ? value.slice(1).join("\n") : "";
}

// Fills the planning fields from a planning summary's parameter array, as planningParams
// builds it.
export function fillPlanningFields(form, params) {
  const [queue, company, user, job, database, suffix] = params;
  const fields = form.elements;
  Object.entries({QueueID: queue, CompanyID: company, UserID: user, DataBaseName: database,
                  LogSuffix: suffix, PlanNo: job[1], CategoryKind: job[2], BomQtyKind: job[7],
                  Step1Layout: job[8], RunMode: job[10]})
      .forEach(([name, value]) => (fields[name].value = value ?? ""));
  fields.LogEnabled.checked = job[11] !== "N";
  showCategory(form);
  [["CategorySel", 3], ["ItemSel", 4], ["DateSel", 5], ["MonthSel", 6], ["Tb025Sel", 9]]
      .forEach(([name, index]) => fillSelection(fields[name], job[index]));
}

export function setUpPlanningForm(onSubmitted) {
  const form = document.getElementById("plan-form");
  const message = document.getElementById("plan-message");
  setUpPlanningFields(form);
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    const read = readPlanningParams(form, message);
    if (read.error)
      return;
    message.textContent = "";
    try {
      const run = await postRun(kPlanningLibrary, read.params);
      message.textContent = text("submitted") + run.id;
      onSubmitted(run);
    } catch (error) {
      message.textContent = text("submitFailed") + error.message;
    }
  });
}
