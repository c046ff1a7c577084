// A recording or a game link offered on the start screen, to be watched once the player
// presses a key, or refused with the game's one line on what is wrong; and a file picked to
// replay. Loaded only when the page has one of those. `replay` is the page's ReplayState,
// `start` its StartScreen, `share` its Share button, `lifecycle` its PageLifecycle; `tools`
// the page's own functions this takes (handed over, not imported, so that this module shares
// no module with the page's first script and loads as one file of its own): setStatus,
// sentence, loadGameLink, keepPickedRecording and tabKept.

// Hands the recording to the game's reader; the empty text if it can be replayed, else the
// reader's one line on what is wrong. No bytes: too large to be read at all.
function loadRecording(replay, name, bytes) {
  const module = window.Module;
  const nameSize = module.lengthBytesUTF8(name) + 1;
  const namePointer = module._malloc(nameSize);
  module.stringToUTF8(name, namePointer, nameSize);
  const length = bytes ? bytes.length : replay.largestRecordingBytes + 1;
  const bytesPointer = bytes ? module._malloc(Math.max(1, length)) : 0;
  if (bytesPointer) module.HEAPU8.set(bytes, bytesPointer);
  const message = module.UTF8ToString(module._kazootronLoadRecording(namePointer, bytesPointer, length));
  if (bytesPointer) module._free(bytesPointer);
  module._free(namePointer);
  return message;
}

// The recording on the start screen; the status line's text. A recording that cannot be
// replayed is refused with its message, and a game can still be played.
export function offerRecording({ replay, start, share }, recording) {
  const message = recording.message ?? loadRecording(replay, recording.name, recording.bytes);
  if (message) {
    replay.refused = message;
    start.showStartText();
    return message;
  }
  replay.replaying = recording.name;
  replay.refused = null;
  share.offer();
  replay.hint = recording.picked ? "Reload the page to play." : "Open the page without ?replay= to play.";
  start.showReplayText();
  return `Replaying ${recording.name}; Space pauses, . and , step, + and - change the speed.`;
}

// The game of the page's link (`address`, which the game has found to hold one) on the start
// screen; the status line's text.
export function offerGameLink({ replay, start, share, tools }, address) {
  const { loadGameLink, sentence } = tools;
  const message = loadGameLink(window.Module, address);
  if (message) {
    replay.refused = message;
    // Refused once: a reload, or the page opened again from the history, plays a new game
    // rather than refuse the same link for ever.
    history.replaceState(history.state, "", window.location.href.split("#")[0]);
    start.showStartText();
    return `${sentence(message)} ${start.startText} a new game.`;
  }
  const bean = window.Module.UTF8ToString(window.Module._kazootronReplayedBeanName());
  replay.replaying = "the game link";
  replay.hint = "Open the page without #game= to play a new game.";
  share.offer();
  // The offer of a game of one's own: the same page without the link's game.
  const newGame = document.createElement("a");
  newGame.id = "new-game";
  newGame.href = window.location.href.split("#")[0];
  newGame.textContent = "Play a new game";
  document.getElementById("controls").append(newGame);
  start.showReplayText();
  return `A shared game: ${bean ? `${bean}'s bean` : "a bean"} against Harry the Mean Spleen. ${replay.hint}`;
}

// A picked file is replayed by a fresh page, since a game may be running in this one. Where
// the browser keeps nothing for the reload (site data blocked), a file picked before the game
// has started is replayed right here.
export async function replayPickedFile(parts, file) {
  const { replay, start, lifecycle, tools } = parts;
  const { keepPickedRecording, setStatus, tabKept } = tools;
  if (replay.largestRecordingBytes !== null && file.size > replay.largestRecordingBytes) {
    setStatus(loadRecording(replay, file.name, null));
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const problem = await keepPickedRecording(tabKept, file.name, bytes);
  if (!problem) {
    window.location.reload();
  } else if (start.gameCodeArrived && lifecycle.is("ready") && replay.replaying === null) {
    setStatus(offerRecording(parts, { name: file.name, picked: true, bytes }));
  } else {
    setStatus(`${problem}: reload the page and pick it before the game starts`);
  }
}
