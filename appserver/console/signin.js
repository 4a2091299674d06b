// The sign-in page: only its texts are scripted; the form posts without script. The server
// writes its refusal of a token in English; the page shows it in the chosen language.
import {loadTexts} from "./language.js";

for (const refusal of document.querySelectorAll(".signin-form .error"))
  refusal.dataset.text = "wrongToken";
loadTexts();
