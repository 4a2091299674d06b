// The runs table: newest first, live progress while a run runs, filter by state, the log link
// and Cancel / Retry. Every text from a run goes into the page as text, never as markup. The
// server's event stream keeps the table live; while there is none, the table polls.
import {text} from "./language.js";
import {actionButton} from "./actionbutton.js";
import {getRun, listRuns, cancelRun, retryRun} from "./api.js";
import {kPlanningLibrary} from "./params.js";
import {reasonText} from "./reasons.js";

const kRefreshMs = 1000; // the table asks the server at most once a second
const kShownRuns = 100;  // as many as the server's list and stream hold
const kColumns = ["id", "library", "queue", "plan", "state", "progress", "result", "started",
                  "ended", "duration", "log", "actions"];

let runs = [];
let refreshTimer = null;
let refreshRound = 0;
let streaming = false;
let runToReveal = null; // the run just submitted, until its row is shown
let streamed = [];      // the newest runs of every state, as the event stream told them
const plans = new Map(); // run id -> plan number, read once from the whole run
let plansRerender = null;

function selectedState() {
  return document.querySelector("select[name=state]").value;
}

function planOfParams(params) {
  const plan = Array.isArray(params?.[3]) ? params[3][1] : "";
  return typeof plan === "string" || typeof plan === "number" ? String(plan) : "";
}

// Lists carry no parameters: a planning run's plan number comes from the whole run, read once
// (a run's parameters never change), and the table is written again when it is there.
function planNumber(run) {
  if (run.library?.toUpperCase() !== kPlanningLibrary.toUpperCase())
    return "";
  if (run.params !== undefined)
    return planOfParams(run.params);
  const known = plans.get(run.id);
  if (known !== undefined)
    return known;
  plans.set(run.id, "");
  getRun(run.id).then((whole) => {
    plans.set(run.id, planOfParams(whole.params));
    clearTimeout(plansRerender);
    plansRerender = setTimeout(rerender, 50);
  }).catch(() => plans.delete(run.id));
  return "";
}

// The stream's changed runs put into the runs it told before: newest first, as many as it holds.
function mergeRuns(known, changed) {
  const byId = new Map(known.map((run) => [run.id, run]));
  for (const run of changed)
    byId.set(run.id, run);
  return [...byId.values()].sort((a, b) => b.id - a.id).slice(0, kShownRuns);
}

function twoDigits(number) {
  return String(number).padStart(2, "0");
}

function localTime(utcText) {
  if (!utcText)
    return "";
  const time = new Date(utcText);
  if (Number.isNaN(time.getTime()))
    return String(utcText);
  return `${time.getFullYear()}/${twoDigits(time.getMonth() + 1)}/${twoDigits(time.getDate())} ` +
         `${twoDigits(time.getHours())}:${twoDigits(time.getMinutes())}:` +
         `${twoDigits(time.getSeconds())}`;
}

function durationText(run) {
  if (!run.started)
    return "";
  const end = run.ended ? new Date(run.ended) : new Date();
  const seconds = Math.max(0, Math.round((end - new Date(run.started)) / 1000));
  const hours = Math.floor(seconds / 3600);
  return `${hours}:${twoDigits(Math.floor(seconds / 60) % 60)}:${twoDigits(seconds % 60)}`;
}

function button(key, action) {
  return actionButton(key, action, showMessage, refresh);
}

// While a run runs, its progress window as the job last reported it (a bar without a position
// until the first report); after the run, where the window stood at its end.
function progressCell(cell, run) {
  cell.replaceChildren();
  const reported = (run.progress?.max ?? 0) > 0;
  if (run.state !== "running" && !reported)
    return;
  const bar = document.createElement("progress");
  if (reported) {
    bar.max = run.progress.max;
    bar.value = Math.min(bar.max, run.progress.position ?? 0);
  }
  const caption = document.createElement("span");
  caption.className = "caption";
  caption.textContent = run.progress.caption ?? "";
  const label = document.createElement("span");
  label.className = "label";
  label.textContent = run.progress.label ?? "";
  const gauge = document.createElement("div");
  gauge.append(caption, label, bar);
  cell.append(gauge);
}

// The job's result message and, for a run that failed or was cancelled, the server's reason.
function resultCell(cell, run) {
  const lines = [["job", run.resultMessage], ["reason", run.reason && reasonText(run.reason)]];
  const shown = lines.filter(([, line]) => line);
  cell.replaceChildren();
  if (shown.length === 0)
    return;
  const lineBox = document.createElement("div");
  lineBox.append(...shown.map(([kind, line]) => {
    const element = document.createElement("span");
    element.className = kind;
    element.textContent = line;
    return element;
  }));
  cell.append(lineBox);
}

// A link to the log view, for a run that wrote a page.
function logCell(cell, run) {
  cell.replaceChildren();
  if (!run.logFile)
    return;
  const link = document.createElement("a");
  link.href = `#log/${encodeURIComponent(run.id)}`;
  link.className = "log";
  link.textContent = text("log");
  cell.append(link);
}

function actionsCell(cell, run) {
  cell.replaceChildren();
  if (run.state === "queued" || run.state === "running")
    cell.append(button("cancel", () => cancelRun(run.id)));
  if (run.state === "failed" || run.state === "cancelled")
    cell.append(button("retry", () => retryRun(run.id)));
}

// Fills a row; its cells are rewritten only where the run changed, so that a button under the
// pointer stays the same element between refreshes. Each cell carries its column's heading,
// which a narrow screen shows beside it.
function fillRow(row, run, previous, headings) {
  row.dataset.runId = String(run.id);
  row.dataset.state = run.state;
  const cells = Object.fromEntries(kColumns.map((name, index) => [name, row.cells[index]]));
  kColumns.forEach((name, index) => (cells[name].dataset.label = headings[index]));
  cells.id.textContent = String(run.id);
  cells.library.textContent = run.library ?? "";
  cells.queue.textContent = run.queueId ?? "";
  cells.plan.textContent = planNumber(run);
  cells.state.textContent = text("state." + run.state);
  cells.started.textContent = localTime(run.started);
  cells.ended.textContent = localTime(run.ended);
  cells.duration.textContent = durationText(run);
  const changed = (field) => JSON.stringify(previous?.[field]) !== JSON.stringify(run[field]);
  if (!previous || changed("state") || changed("progress"))
    progressCell(cells.progress, run);
  if (!previous || changed("resultMessage") || changed("reason"))
    resultCell(cells.result, run);
  if (!previous || changed("state") || changed("logFile")) {
    logCell(cells.log, run);
    actionsCell(cells.actions, run);
  }
}

function newRow() {
  const row = document.createElement("tr");
  for (const name of kColumns) {
    const cell = row.insertCell();
    cell.className = name;
  }
  return row;
}

function showMessage(message) {
  document.getElementById("runs-message").textContent = message;
}

// Puts the runs into the table in the server's order (newest first), keeping rows by run id.
function render(latest, rerenderAll = false) {
  const body = document.querySelector("table.runs tbody");
  const headings = [...document.querySelectorAll("table.runs thead th")].map((th) => th.textContent);
  const rows = new Map([...body.rows].map((row) => [row.dataset.runId, row]));
  const before = new Map(runs.map((run) => [String(run.id), run]));
  const wanted = latest.map((run) => {
    const row = rows.get(String(run.id)) ?? newRow();
    fillRow(row, run, rerenderAll ? undefined : before.get(String(run.id)), headings);
    return row;
  });
  body.replaceChildren(...wanted);
  document.querySelector("#runs p.empty").hidden = latest.length > 0;
  runs = latest;
  revealSubmittedRun(body);
}

// Marks the submitted run's row and scrolls it into view, once it is in the table.
function revealSubmittedRun(body) {
  const row = [...body.rows].find((candidate) => candidate.dataset.runId === runToReveal);
  if (!row)
    return;
  runToReveal = null;
  for (const other of body.querySelectorAll("tr.submitted"))
    other.classList.remove("submitted");
  row.classList.add("submitted");
  row.scrollIntoView({block: "nearest"});
}

// After a submission: the table shows every state again, so that the new run is in it.
export function revealRun(id) {
  runToReveal = String(id);
  document.querySelector("select[name=state]").value = "";
  refresh();
}

// Only the latest refresh renders and schedules the next one, so that a refresh asked for by a
// button or the filter never starts a second round of timers.
export async function refresh() {
  clearTimeout(refreshTimer);
  const round = ++refreshRound;
  try {
    const latest = await listRuns(selectedState());
    if (round !== refreshRound)
      return;
    render(latest);
    showMessage("");
  } catch (error) {
    if (round !== refreshRound)
      return;
    showMessage(text("loadFailed") + error.message);
  }
  if (!streaming)
    refreshTimer = setTimeout(refresh, kRefreshMs);
}

// The stream sends the newest runs of every state, then the runs that changed; the filter
// applies here.
// An ended stream reconnects by itself, and the table polls until it has.
function followEvents() {
  const events = new EventSource("/console/events");
  events.addEventListener("open", () => {
    streaming = true;
    clearTimeout(refreshTimer);
  });
  events.addEventListener("message", (event) => {
    const data = JSON.parse(event.data);
    streamed = data.runs ?? mergeRuns(streamed, data.changed ?? []);
    const state = selectedState();
    render(streamed.filter((run) => !state || run.state === state));
    showMessage("");
  });
  events.addEventListener("error", () => {
    if (!streaming)
      return;
    streaming = false;
    refresh();
  });
}

// The language changed: every text of the table is written again.
export function rerender() {
  render(runs, true);
}

export function setUpRunsTable() {
  document.querySelector("select[name=state]").addEventListener("change", refresh);
  refresh();
  followEvents();
}
