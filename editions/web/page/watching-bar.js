// The watching bar of a replay: buttons for the watching keys (the README's), a scrubber over
// the recording's keys and the one-line state the game reports. A button types its key into
// the game's keyboard, as the key itself would; the scrubber asks the game for a key by number,
// as it is dragged, and takes the arrow keys while it has the keyboard.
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
// The keys that move the replay to another key by the watcher's wish (the game's own, or the
// scrubber's): where the replay stands after one is said, though it is playing on.
const kJumpKeys = new Set(["[", "]", ",", ".", "Home", "ArrowLeft", "ArrowRight", "PageUp", "PageDown", "End"]);

// "0:03" from the end of the game's line ("Speed 1, key 11 of 92, 0:03"), or nothing.
const timeOnLine = (line) => /(\d+:\d\d)$/.exec(line)?.[1] ?? null;

// What the scrubber says it stands at: "key 11 of 92, 0:03", the time once the game has said
// it for that key.
function keyText(key, keys, time) {
  return time === null ? `key ${key} of ${keys}` : `key ${key} of ${keys}, ${time}`;
}

// The line under the bar, seen and said: it shows every change, but a screen reader is told
// only of a pause, a new speed, the end and a move to another key (a step, a jump, the
// scrubber), never of each key or second that passes as the replay plays on.
function createStateLine() {
  const line = document.createElement("p");
  line.id = "watch-state";
  line.setAttribute("role", "status");
  const seen = document.createElement("span");
  seen.setAttribute("aria-hidden", "true");
  const said = document.createElement("span");
  said.className = "unseen";
  line.append(seen, said);
  let lastSaid = null;
  let moveAsked = false;
  return {
    element: line,
    // The watcher asked for another key: the next state is said.
    moveAsked() {
      moveAsked = true;
    },
    show(text, { key, pace, paused }) {
      seen.textContent = text;
      const worthSaying = lastSaid === null || pace !== lastSaid.pace || (paused && key !== lastSaid.key) ||
                          moveAsked;
      if (!worthSaying) return;
      moveAsked = false;
      lastSaid = { key, pace };
      said.textContent = text;
    },
  };
}

// The scrubber over the recording's keys: each key it is dragged over is asked of the game (whose
// keyboard has room for thousands, and which goes only where the last one asked leads), and it
// stays under the finger until let go.
function createScrubber({ goToKey, afterClick, moveAsked }) {
  const scrubber = document.createElement("input");
  scrubber.type = "range";
  scrubber.id = "scrubber";
  scrubber.min = "1";
  scrubber.max = "1";
  scrubber.value = "1";
  scrubber.setAttribute("aria-label", "The key of the replay to go to");
  let shownKey = null;
  const goTo = () => {
    const key = Number(scrubber.value);
    scrubber.setAttribute("aria-valuetext", keyText(key, scrubber.max, null));
    if (key === shownKey) return;
    shownKey = key;
    moveAsked();
    goToKey(key);
  };
  scrubber.addEventListener("input", goTo);
  scrubber.addEventListener("change", (event) => {
    goTo();
    afterClick(event);
  });
  return {
    element: scrubber,
    show(key, keys, time) {
      scrubber.max = String(Math.max(keys, 1));
      if (scrubber.matches(":active")) return;
      shownKey = key;
      scrubber.value = String(Math.max(key, 1));
      scrubber.setAttribute("aria-valuetext", keyText(key, keys, time));
    },
  };
}

export function createWatchingBar({ pressKey, goToKey, afterClick }) {
  const bar = document.createElement("div");
  bar.id = "watching";
  bar.hidden = true;
  bar.setAttribute("role", "group");
  bar.setAttribute("aria-label", "Watching the replay");
  const stateLine = createStateLine();
  let pauseButton = null;
  for (const { label, key, title } of kButtons) {
    const button = pageButton(label, { title });
    button.dataset.key = key.named ?? key.text;
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      if (kJumpKeys.has(button.dataset.key)) stateLine.moveAsked();
      pressKey(key);
      afterClick(event);
    });
    if (key.text === " ") {
      pauseButton = button;
      button.setAttribute("aria-pressed", "false");
    }
    bar.append(button);
  }
  // The watching keys typed on the keyboard move the replay as the buttons do.
  document.addEventListener("keydown", (event) => {
    if (!bar.hidden && kJumpKeys.has(event.key)) stateLine.moveAsked();
  }, { capture: true });
  const scrubber = createScrubber({ goToKey, afterClick, moveAsked: () => stateLine.moveAsked() });
  bar.append(scrubber.element, stateLine.element);

  return {
    element: bar,
    // The game's state line, as plain text, and where the scrubber stands; how the replay goes
    // (paused, at its end, its speed as "2" or "1/4"), where the game says it.
    show(line, key, keys, { paused = false, ended = false, speed = null } = {}) {
      bar.hidden = false;
      // A paused replay's line says nothing of its speed, which + and - still change.
      const text = paused && !ended && speed !== null ? `${line}, speed ${speed}` : line;
      const pace = `${ended ? "end" : paused ? "paused" : "playing"} ${speed}`;
      stateLine.show(text, { key, pace, paused });
      pauseButton.setAttribute("aria-pressed", String(paused && !ended));
      scrubber.show(key, keys, timeOnLine(line));
    },
  };
}
