// The watching bar of a replay: buttons for the watching keys (the README's), a scrubber over
// the recording's keys and the one-line state the game reports. A button types its key into
// the game's keyboard, as the key itself would; the scrubber asks the game for a key by number.
import { pageButton } from "./page-button.js";
const kButtons = [
  { label: "Restart", key: { named: "Home" }, title: "Home: start again from the title" },
  { label: "Turn back", key: { text: "[" }, title: "[: the previous turn" },
  { label: "Key back", key: { text: "," }, title: ", or Left: back one key" },
  { label: "Pause", key: { text: " " }, title: "Space: pause, or play on" },
  { label: "Key on", key: { text: "." }, title: ". or Right: the next key" },
  { label: "Turn on", key: { text: "]" }, title: "]: the next turn" },
  { label: "Slower", key: { text: "-" }, title: "-: slower, down to a quarter" },
  { label: "Faster", key: { text: "+" }, title: "+: faster, up to sixteen times" },
  { label: "Leave", key: { text: "q" }, title: "q or Escape: leave the replay" },
];

export function createWatchingBar({ pressKey, goToKey, afterClick }) {
  const bar = document.createElement("div");
  bar.id = "watching";
  bar.hidden = true;
  bar.setAttribute("role", "group");
  bar.setAttribute("aria-label", "Watching the replay");
  for (const { label, key, title } of kButtons) {
    const button = pageButton(label, { title });
    button.dataset.key = key.named ?? key.text;
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      pressKey(key);
      afterClick(event);
    });
    bar.append(button);
  }
  const scrubber = document.createElement("input");
  scrubber.type = "range";
  scrubber.id = "scrubber";
  scrubber.min = "1";
  scrubber.max = "1";
  scrubber.value = "1";
  scrubber.setAttribute("aria-label", "The key of the replay to go to");
  scrubber.addEventListener("change", (event) => {
    goToKey(Number(scrubber.value));
    afterClick(event);
  });
  const state = document.createElement("span");
  state.id = "watch-state";
  bar.append(scrubber, state);

  return {
    element: bar,
    // The game's state line, as plain text, and where the scrubber stands.
    show(line, key, keys) {
      bar.hidden = false;
      state.textContent = line;
      scrubber.max = String(Math.max(keys, 1));
      if (document.activeElement !== scrubber) scrubber.value = String(Math.max(key, 1));
    },
  };
}
