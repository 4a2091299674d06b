// The log view: a run's log page inside the console, with a way back to the runs.
import {text} from "./language.js";
import {readLog, logAddress} from "./api.js";

let round = 0; // only the latest page asked for is shown

// The page as the run wrote it, its relative pictures found beside its own address and its lines
// wrapped by the console's stylesheet. The frame's sandbox runs none of the page's scripts,
// forms or pop-ups; it keeps the console's origin so that the pictures' requests carry the
// session cookie.
function framedPage(id, page) {
  // An absolute base: the browser's look-ahead fetches of a srcdoc page do not resolve a
  // relative one.
  const base = new URL(logAddress(id), location.href).href;
  return `<base href="${base}"><link rel="stylesheet" href="/console/logpage.css">` + page;
}

export async function showLog(id) {
  const view = document.getElementById("log");
  const title = view.querySelector(".log-title");
  const frame = view.querySelector("iframe");
  const message = document.getElementById("log-message");
  title.dataset.textValue = id;
  title.textContent = text("logTitle", id);
  frame.srcdoc = "";
  message.textContent = "";
  const asked = ++round;
  try {
    if (!/^\d+$/.test(id))
      throw new Error(id);
    const page = await readLog(id);
    if (asked === round)
      frame.srcdoc = framedPage(id, page);
  } catch (error) {
    if (asked === round)
      message.textContent = text("logFailed") + error.message;
  }
}
