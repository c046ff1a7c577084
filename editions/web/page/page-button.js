// A button of the page's own: never a form's submit, with its words and, where it has them, an
// id for the style sheet and the tests and a title that says what it does.
export function pageButton(text, { id, title } = {}) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = text;
  if (id) button.id = id;
  if (title) button.title = title;
  return button;
}
