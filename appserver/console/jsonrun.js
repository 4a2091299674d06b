// The parameter-array form: any library with a batch parameter array pasted in its JSON form.
import {text} from "./language.js";
import {postRun} from "./api.js";

export function setUpJsonForm(onSubmitted) {
  const form = document.getElementById("json-form");
  const message = document.getElementById("json-message");
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    let params;
    try {
      params = JSON.parse(form.elements.params.value);
      if (!Array.isArray(params))
        throw new Error("[ ]");
    } catch (error) {
      message.textContent = text("badJson") + error.message;
      return;
    }
    try {
      const run = await postRun(form.elements.library.value.trim(), params);
      message.textContent = text("submitted") + run.id;
      onSubmitted(run);
    } catch (error) {
      message.textContent = text("submitFailed") + error.message;
    }
  });
}
