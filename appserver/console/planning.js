// The planning summary form: selection fields that work as the selection panel does, the exit
// check of each range, and the submission of the batch parameter array.
import {text, applyTexts} from "./language.js";
import {checkRange, listItems, planningParams, kPlanningLibrary} from "./params.js";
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
  from.value = fieldset.dataset.fromValue ?? "";
  to.value = fieldset.dataset.toValue ?? "";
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

export function setUpPlanningForm(onSubmitted) {
  const form = document.getElementById("plan-form");
  const message = document.getElementById("plan-message");
  for (const fieldset of form.querySelectorAll("fieldset.selection"))
    buildSelection(fieldset);
  applyTexts(form);
  // The category selection is named after the category column that the kind chooses.
  form.elements.CategoryKind.addEventListener("change", () => {
    const kind = form.elements.CategoryKind.value;
    const selection = form.elements.CategorySel;
    const legend = selection.querySelector("legend");
    selection.disabled = kind === "0";
    legend.dataset.text = kind === "0" ? "CategorySel" : "category" + kind;
    legend.textContent = text(legend.dataset.text);
  });
  // The exit check runs when the focus leaves a selection field for a control outside it.
  for (const fieldset of form.querySelectorAll("fieldset.selection"))
    fieldset.addEventListener("focusout", (event) => {
      if (!fieldset.contains(event.relatedTarget))
        readSelection(fieldset);
    });
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    const read = readForm(form);
    if (read.error) {
      const isField = read.error.matches("fieldset");
      message.textContent = text("submitFailed") +
          (isField ? read.error.querySelector(".message").textContent : text("required"));
      (isField ? read.error.querySelector("input, textarea") : read.error).focus();
      return;
    }
    message.textContent = "";
    try {
      const run = await postRun(kPlanningLibrary, planningParams(read.values));
      message.textContent = text("submitted") + run.id;
      onSubmitted(run);
    } catch (error) {
      message.textContent = text("submitFailed") + error.message;
    }
  });
}
