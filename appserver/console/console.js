// The console page: its texts, the views chosen by the address's fragment, and the forms.
import {loadTexts} from "./language.js";
import {setUpRunsTable, revealRun, rerender} from "./runs.js";
import {setUpPlanningForm} from "./planning.js";
import {setUpJsonForm} from "./jsonrun.js";
import {showLog} from "./logview.js";
import {setUpSchedules, refresh as refreshSchedules, rerenderSchedules} from "./schedules.js";

// "#runs", "#plan", "#json", "#schedules" or "#log/ID"; any other fragment shows the runs. A view opens at the
// top of the page, its header in sight.
function showView() {
  const [name, argument] = location.hash.slice(1).split("/");
  const known = [...document.querySelectorAll("section.view")].some((view) => view.id === name);
  const wanted = known ? name : "runs";
  for (const view of document.querySelectorAll("section.view"))
    view.hidden = view.id !== wanted;
  for (const link of document.querySelectorAll("nav a"))
    link.classList.toggle("current", link.hash === "#" + wanted);
  if (wanted === "log")
    showLog(decodeURIComponent(argument ?? ""));
  refreshSchedules();
  window.scrollTo(0, 0);
}

// After a submission, or a schedule's firing now, the table shows the new run.
function showRuns(run) {
  location.hash = "#runs";
  showView();
  revealRun(run.id);
}

await loadTexts(() => {
  rerender();
  rerenderSchedules();
});
setUpPlanningForm(showRuns);
setUpSchedules(showRuns);
setUpJsonForm(showRuns);
window.addEventListener("hashchange", showView);
showView();
setUpRunsTable();
