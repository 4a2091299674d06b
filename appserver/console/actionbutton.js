// A table row's action button: disabled while its request runs, the outcome in the view's
// message line, the table asked again afterwards.
import {text} from "./language.js";

export function actionButton(key, action, showMessage, refresh) {
  const element = document.createElement("button");
  element.type = "button";
  element.className = key;
  element.textContent = text(key);
  element.addEventListener("click", async () => {
    element.disabled = true;
    try {
      await action();
      showMessage("");
    } catch (error) {
      showMessage(text("actionFailed") + error.message);
    } finally {
      element.disabled = false;
      refresh();
    }
  });
  return element;
}
