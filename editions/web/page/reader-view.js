// "Read the screen": the rows that say something laid out as text, one line each with its row
// number, for a screen reader to go through at leisure. Loaded the first time it is asked for;
// it follows the screen from then on, so that what is read is what is shown. `rowsText` is the
// region the announcer keeps for it, out of sight.
export class ReaderView {
  constructor(rowsText) {
    this.rowsText = rowsText;
  }

  // Shows the rows and moves to them; from now on a stop of Tab's round too.
  open(rows) {
    this.showRows(rows);
    this.rowsText.dataset.focusStop = "";
    this.rowsText.focus({ preventScroll: true });
  }

  // The lines are changed in place, and only those that differ, so that a screen reader going
  // through them keeps its place.
  showRows(rows) {
    const lines = rows.flatMap((words, index) => (words === "" ? [] : [`${index + 1}: ${words}`]));
    if (lines.length === 0) lines.push("The screen is blank.");
    const shown = this.rowsText.children;
    while (shown.length > lines.length) this.rowsText.lastElementChild.remove();
    while (shown.length < lines.length) this.rowsText.append(document.createElement("p"));
    lines.forEach((line, index) => {
      if (shown[index].textContent !== line) shown[index].textContent = line;
    });
  }
}
