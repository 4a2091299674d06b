// Console texts: Chinese (simplified, or traditional when the server's interface is Big5) by
// default, English as the user's choice, applied to every element that names a text key.
const kChoiceKey = "vantrel.console.language";

let texts = {};

// The text of the key, its "{0}" replaced by the value when one is given.
export function text(key, value) {
  const found = Object.hasOwn(texts, key) ? texts[key] : key;
  return value === undefined ? found : found.replaceAll("{0}", value);
}

export function chosenLanguage() {
  return localStorage.getItem(kChoiceKey) === "en" ? "en" : "zh";
}

// Elements carry data-text (their text content, with data-text-value for its "{0}"),
// data-text-title or data-text-placeholder.
export function applyTexts(root = document) {
  for (const element of root.querySelectorAll("[data-text]"))
    element.textContent = text(element.dataset.text, element.dataset.textValue);
  for (const element of root.querySelectorAll("[data-text-title]"))
    element.title = text(element.dataset.textTitle);
  for (const element of root.querySelectorAll("[data-text-placeholder]"))
    element.placeholder = text(element.dataset.textPlaceholder);
}

// Loads the catalogue, applies it and wires the language picker (a select named "language");
// onChange runs after every later change of language.
export async function loadTexts(onChange = () => {}) {
  const response = await fetch("/console/texts.json", {credentials: "same-origin"});
  const catalogue = await response.json();
  const apply = () => {
    const language = chosenLanguage();
    texts = catalogue[language];
    document.documentElement.lang = language === "en" ? "en" : catalogue.chineseTag;
    applyTexts();
  };
  apply();
  const picker = document.querySelector("select[name=language]");
  if (picker) {
    picker.value = chosenLanguage();
    picker.addEventListener("change", () => {
      localStorage.setItem(kChoiceKey, picker.value);
      apply();
      onChange();
    });
  }
}
