// The console page: its texts, the three views chosen by the address's fragment, and the forms.
import {loadTexts} from "./language.js";
import {setUpRunsTable, refresh, rerender} from "./runs.js";
import {setUpPlanningForm} from "./planning.js";
import {setUpJsonForm} from "./jsonrun.js";

function showView() {
  const wanted = document.getElementById(location.hash.slice(1)) ? location.hash.slice(1) : "runs";
  for (const view of document.querySelectorAll("section.view"))
    view.hidden = view.id !== wanted;
  for (const link of document.querySelectorAll("nav a"))
    link.classList.toggle("current", link.hash === "#" + wanted);
}

// After a submission the table shows the new run.
function showRuns() {
  location.hash = "#runs";
  refresh();
}

await loadTexts(rerender);
setUpPlanningForm(showRuns);
setUpJsonForm(showRuns);
window.addEventListener("hashchange", showView);
showView();
setUpRunsTable();
