// The schedules: their table with the next and the last firing and the last run's state,
// enable, disable, fire now, delete, and the form that creates or edits one with the planning
// summary's fields for its parameters. Texts from a schedule go into the page as text.
import {text} from "./language.js";
import {actionButton} from "./actionbutton.js";
import {listSchedules, postSchedule, patchSchedule, deleteSchedule, fireSchedule} from "./api.js";
import {kPlanningLibrary} from "./params.js";
import {setUpPlanningFields, readPlanningParams, fillPlanningFields} from "./planning.js";

const kRefreshMs = 2000; // while the view is open, the table follows the firings
const kColumns = ["name", "cron", "zone", "enabled", "next", "last", "lastState", "actions"];

let schedules = [];
let refreshTimer = null;
let onFired = () => {};

function section() {
  return document.getElementById("schedules");
}

function form() {
  return document.getElementById("schedule-form");
}

function showMessage(message) {
  document.getElementById("schedules-message").textContent = message;
}

// An ISO time with its zone's offset as the zone's wall clock reads it, "2027/03/14 03:00:00";
// the offset goes into the cell's title.
function zoneTime(cell, isoText) {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}:\d{2}:\d{2})(.*)$/.exec(isoText ?? "");
  cell.textContent = match ? `${match[1]}/${match[2]}/${match[3]} ${match[4]}` : isoText ?? "";
  cell.title = match ? match[5] : "";
}

function isPlanning(schedule) {
  return schedule.library?.toUpperCase() === kPlanningLibrary.toUpperCase();
}

function button(key, action) {
  return actionButton(key, action, showMessage, refresh);
}

function actionsCell(cell, schedule) {
  const toggle = schedule.enabled ? "disable" : "enable";
  cell.replaceChildren(
      button(toggle, () => patchSchedule(schedule.id, {enabled: !schedule.enabled})),
      button("fireNow", async () => onFired(await fireSchedule(schedule.id))),
      button("edit", async () => openForm(schedule)),
      button("delete", async () => {
        if (window.confirm(text("deleteConfirm", schedule.name)))
          await deleteSchedule(schedule.id);
      }));
}

// The last run's state as the runs table names it, with the run's number.
function lastStateCell(cell, schedule) {
  const run = schedule.lastRuns?.[0];
  cell.dataset.runId = run ? String(run.id) : "";
  cell.dataset.state = run?.state ?? "";
  cell.textContent = run ? `${text("state." + run.state)} (${run.id})` : "";
}

function fillRow(row, schedule, headings) {
  row.dataset.scheduleId = String(schedule.id);
  row.dataset.enabled = String(schedule.enabled);
  const cells = Object.fromEntries(kColumns.map((name, index) => [name, row.cells[index]]));
  kColumns.forEach((name, index) => (cells[name].dataset.label = headings[index]));
  cells.name.textContent = schedule.name;
  cells.cron.textContent = schedule.cron;
  cells.zone.textContent = schedule.timeZone;
  cells.enabled.textContent = text(schedule.enabled ? "yes" : "no");
  zoneTime(cells.next, schedule.nextFirings?.[0]);
  zoneTime(cells.last, schedule.lastFiring);
  lastStateCell(cells.lastState, schedule);
  actionsCell(cells.actions, schedule);
}

function newRow() {
  const row = document.createElement("tr");
  for (const name of kColumns)
    row.insertCell().className = name;
  return row;
}

// Rows are kept by schedule id; a row's cells are written again only when its schedule changed,
// so that a button under the pointer stays the same element between refreshes.
function render(latest, rerenderAll = false) {
  const body = document.querySelector("table.schedules tbody");
  const headings = [...document.querySelectorAll("table.schedules thead th")]
      .map((th) => th.textContent);
  const rows = new Map([...body.rows].map((row) => [row.dataset.scheduleId, row]));
  const before = new Map(schedules.map((schedule) => [String(schedule.id), schedule]));
  body.replaceChildren(...latest.map((schedule) => {
    const key = String(schedule.id);
    const row = rows.get(key);
    const unchanged = !rerenderAll && row &&
                      JSON.stringify(before.get(key)) === JSON.stringify(schedule);
    if (unchanged)
      return row;
    const filled = row ?? newRow();
    fillRow(filled, schedule, headings);
    return filled;
  }));
  document.querySelector("#schedules p.empty").hidden = latest.length > 0;
  schedules = latest;
}

// Asks the server now and, while the view is open, again after a while.
export async function refresh() {
  clearTimeout(refreshTimer);
  if (section().hidden)
    return;
  try {
    render(await listSchedules());
  } catch (error) {
    showMessage(text("schedulesFailed") + error.message);
  }
  if (!section().hidden) {
    clearTimeout(refreshTimer);
    refreshTimer = setTimeout(refresh, kRefreshMs);
  }
}

// Opens the form for a new schedule (no schedule given) or for editing one. The planning
// fields stand for the parameters of a planning summary; another library's parameters are kept
// as they are.
function openForm(schedule) {
  const fields = form().elements;
  form().reset();
  for (const control of form().querySelectorAll("input.range-choice, select[name=CategoryKind]"))
    control.dispatchEvent(new Event("change"));
  form().dataset.scheduleId = schedule ? String(schedule.id) : "";
  fields.name.value = schedule?.name ?? "";
  fields.cron.value = schedule?.cron ?? fields.cron.defaultValue;
  fields.timeZone.value = schedule?.timeZone ?? Intl.DateTimeFormat().resolvedOptions().timeZone;
  fields.missed.value = schedule?.missed ?? "skip";
  fields.overlap.value = schedule?.overlap ?? "skip";
  fields.enabled.checked = schedule?.enabled ?? true;
  const planning = !schedule || isPlanning(schedule);
  const place = form().querySelector(".planning-fields");
  place.hidden = !planning;
  if (schedule && planning)
    fillPlanningFields(form(), schedule.params);
  document.getElementById("schedule-message").textContent = "";
  form().hidden = false;
  fields.name.focus();
}

// The schedule as the form states it, or null after the message names what is wrong.
function readScheduleForm(message) {
  const fields = form().elements;
  const schedule = {
    name: fields.name.value.trim(), cron: fields.cron.value.trim(),
    timeZone: fields.timeZone.value.trim(), missed: fields.missed.value,
    overlap: fields.overlap.value, enabled: fields.enabled.checked,
  };
  const missing = ["name", "cron", "timeZone"].find((name) => schedule[name] === "");
  if (missing) {
    message.textContent = text("saveFailed") + text("required");
    fields[missing].focus();
    return null;
  }
  if (form().querySelector(".planning-fields").hidden)
    return schedule;
  const read = readPlanningParams(form(), message);
  return read.error ? null : {...schedule, library: kPlanningLibrary, params: read.params};
}

async function save(event) {
  event.preventDefault();
  const message = document.getElementById("schedule-message");
  const schedule = readScheduleForm(message);
  if (!schedule)
    return;
  const id = form().dataset.scheduleId;
  try {
    const saved = id ? await patchSchedule(id, schedule) : await postSchedule(schedule);
    message.textContent = "";
    form().hidden = true;
    showMessage(text("saved", saved.name));
  } catch (error) {
    message.textContent = text("saveFailed") + error.message;
  }
  refresh();
}

// The language changed: every text of the table is written again.
export function rerenderSchedules() {
  render(schedules, true);
}

// onFiredNow gets the run that "fire now" made.
export function setUpSchedules(onFiredNow) {
  onFired = onFiredNow;
  setUpPlanningFields(form());
  section().querySelector("button.new-schedule").addEventListener("click", () => openForm());
  form().querySelector("button.close").addEventListener("click", () => (form().hidden = true));
  form().addEventListener("submit", save);
}
