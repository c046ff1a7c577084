// The page around the web edition: the canvas that shows the 80x25 text screen, the keyboard,
// the page's clock and the WebAudio output, as the game's back ends (platform/web/*.cpp) call
// them through Module.page. The game itself is kazootron.js and kazootron.wasm, started once the
// player has pressed a key or clicked, since browsers allow sound only after that.
"use strict";

(() => {
  const kColumns = 80;
  const kRows = 25;
  const kCells = kColumns * kRows;
  const kCellWidth = 8;
  const kCellHeight = 16;
  // The text mode toggles blinking characters every 16 frames of its 70 Hz display.
  const kBlinkHalfPeriodMs = (16 / 70.086) * 1000;
  // The sound runs this far behind the tone timeline, so that every buffer is scheduled before
  // it is due, the last edges of a tone included.
  const kSoundLatencySeconds = 0.08;
  const kSampleRateHz = 48000;
  const kSoundSetting = "kazootron.sound";
  const kStartText = "Press any key or click to play";

  const canvas = document.getElementById("screen");
  const draw = canvas.getContext("2d", { alpha: false });
  const keyboard = document.getElementById("keyboard");
  const soundButton = document.getElementById("sound");
  const statusLine = document.getElementById("status");

  // What the screen shows, cell by cell.
  const codes = new Uint8Array(kCells).fill(32);
  const foregrounds = new Uint8Array(kCells).fill(7);
  const backgrounds = new Uint8Array(kCells);
  const cursor = { row: 1, column: 1, visible: false };
  let unicodeOfCode = null;
  let paletteCss = null;
  let glyphAtlases = null;  // one strip of all 256 glyphs per foreground colour
  const blinking = new Set();
  let blinkOn = true;
  let blinkTimer = null;

  const view = {
    ended: false,
    failure: null,
    started: false,
    ready: false,
    framesDrawn: 0,
    cellsDrawn: 0,
    startShownAt: null,
    startedAt: null,
    firstGameFrameAt: null,
    startedClockMs: null,
    // Sound buffers that reached the page after their time had come, and so began late.
    lateSoundBuffers: 0,
    get waitingForKey() {
      return keyWaiter !== null;
    },
    // The game's clock, which stands still while the tab is hidden.
    gameClockMs() {
      return clock.now();
    },
    screen() {
      const text = [];
      const foreground = [];
      const background = [];
      for (let row = 0; row < kRows; ++row) {
        let line = "";
        for (let column = 0; column < kColumns; ++column) {
          const code = codes[row * kColumns + column];
          line += String.fromCodePoint(unicodeOfCode ? unicodeOfCode[code] : code);
        }
        text.push(line);
        foreground.push(Array.from(foregrounds.subarray(row * kColumns, (row + 1) * kColumns)));
        background.push(Array.from(backgrounds.subarray(row * kColumns, (row + 1) * kColumns)));
      }
      return { text, foreground, background, cursor: { ...cursor } };
    },
  };
  window.kazootron = view;

  // ---- Display ----

  function buildAtlases(glyphBits, palette) {
    glyphAtlases = [];
    for (let colour = 0; colour < 16; ++colour) {
      const strip = document.createElement("canvas");
      strip.width = 256 * kCellWidth;
      strip.height = kCellHeight;
      const stripDraw = strip.getContext("2d");
      const pixels = stripDraw.createImageData(strip.width, strip.height);
      for (let code = 0; code < 256; ++code) {
        for (let y = 0; y < kCellHeight; ++y) {
          const bits = glyphBits[code * kCellHeight + y];
          for (let x = 0; x < kCellWidth; ++x) {
            if (!(bits & (0x80 >> x))) continue;
            const at = (y * strip.width + code * kCellWidth + x) * 4;
            pixels.data[at] = palette[colour * 3];
            pixels.data[at + 1] = palette[colour * 3 + 1];
            pixels.data[at + 2] = palette[colour * 3 + 2];
            pixels.data[at + 3] = 255;
          }
        }
      }
      stripDraw.putImageData(pixels, 0, 0);
      glyphAtlases.push(strip);
    }
  }

  function cursorIndex() {
    return cursor.column <= kColumns ? (cursor.row - 1) * kColumns + (cursor.column - 1) : -1;
  }

  function drawCell(index) {
    const x = (index % kColumns) * kCellWidth;
    const y = Math.floor(index / kColumns) * kCellHeight;
    const foreground = foregrounds[index];
    draw.fillStyle = paletteCss[backgrounds[index] & 7];
    draw.fillRect(x, y, kCellWidth, kCellHeight);
    const code = codes[index];
    if ((blinkOn || foreground < 16) && code !== 32 && code !== 0 && code !== 255) {
      draw.drawImage(glyphAtlases[foreground & 15], code * kCellWidth, 0, kCellWidth,
                     kCellHeight, x, y, kCellWidth, kCellHeight);
    }
    if (cursor.visible && index === cursorIndex() && (blinkOn || foreground < 16)) {
      // The text mode's underline caret: the cell's last two scan lines.
      draw.fillStyle = paletteCss[foreground & 15];
      draw.fillRect(x, y + kCellHeight - 2, kCellWidth, 2);
    }
    ++view.cellsDrawn;
  }

  function setCell(index, code, foreground, background) {
    codes[index] = code;
    foregrounds[index] = foreground;
    backgrounds[index] = background;
    if (foreground >= 16) blinking.add(index);
    else blinking.delete(index);
    drawCell(index);
  }

  function keepBlinking() {
    if (blinking.size > 0 && blinkTimer === null) {
      blinkTimer = setInterval(() => {
        blinkOn = !blinkOn;
        for (const index of blinking) drawCell(index);
      }, kBlinkHalfPeriodMs);
    } else if (blinking.size === 0 && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      blinkOn = true;
    }
  }

  // Whole multiples of the 640x400 screen, in the display's own pixels, so that every text
  // mode pixel is a square of whole pixels.
  function fitToWindow() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min((window.innerWidth - 16) * ratio / canvas.width,
                          (window.innerHeight - 96) * ratio / canvas.height);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = `${(canvas.width * scale) / ratio}px`;
    canvas.style.height = `${(canvas.height * scale) / ratio}px`;
  }

  function showStartScreen() {
    const row = 12;
    const column = Math.floor((kColumns - kStartText.length) / 2);
    for (let index = 0; index < kCells; ++index) setCell(index, 32, 7, 0);
    for (let i = 0; i < kStartText.length; ++i) {
      setCell(row * kColumns + column + i, kStartText.charCodeAt(i), 15, 0);
    }
    view.startShownAt = performance.now();
    view.ready = true;
    setStatus("");
  }

  function setStatus(text) {
    statusLine.textContent = text;
  }

  // ---- Clock ----

  // performance.now, held while the tab is hidden: the game then stands still, as a terminal
  // holds it on Ctrl-Z, and goes on from where it stood.
  const clock = {
    heldAt: null,
    heldFor: 0,
    releaseWaiters: [],
    now() {
      return this.heldAt !== null ? this.heldAt : performance.now() - this.heldFor;
    },
    hold() {
      if (this.heldAt === null) this.heldAt = this.now();
    },
    release() {
      if (this.heldAt === null) return;
      this.heldFor = performance.now() - this.heldAt;
      this.heldAt = null;
      for (const wake of this.releaseWaiters.splice(0)) wake();
    },
    async sleepUntil(deadline) {
      while (this.now() < deadline) {
        if (this.heldAt !== null) {
          await new Promise((wake) => this.releaseWaiters.push(wake));
        } else {
          await new Promise((wake) => setTimeout(wake, Math.ceil(deadline - this.now())));
        }
      }
    },
  };

  // ---- Keys ----

  const keyQueue = [];
  let keyWaiter = null;

  function pushKey(encoded) {
    if (encoded < 0 || !view.started || view.ended) return;
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(encoded);
    } else {
      keyQueue.push(encoded);
    }
  }

  function nextKey() {
    if (keyQueue.length > 0) return Promise.resolve(keyQueue.shift());
    return new Promise((wake) => { keyWaiter = wake; });
  }

  function keyForCharacter(codePoint) {
    return Module._kazootronKeyForCharacter(codePoint);
  }

  // Called while the game sleeps, so straight through the export rather than ccall, which
  // would take the sleeping game's place.
  function keyForNamedKey(name) {
    const size = Module.lengthBytesUTF8(name) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(name, text, size);
    const key = Module._kazootronKeyForNamedKey(text);
    Module._free(text);
    return key;
  }

  // Typed or pasted text: a line break is Enter (CR LF one Enter), a tab the Tab key, every
  // other character through the code page 437 rules.
  function typeText(text) {
    const characters = [...text];
    for (let i = 0; i < characters.length; ++i) {
      const character = characters[i];
      if (character === "\r" || character === "\n") {
        if (character === "\r" && characters[i + 1] === "\n") ++i;
        pushKey(keyForNamedKey("Enter"));
      } else if (character === "\t") {
        pushKey(keyForNamedKey("Tab"));
      } else {
        pushKey(keyForCharacter(character.codePointAt(0)));
      }
    }
  }

  function onKeyDown(event) {
    // AltGr, which some systems report as Ctrl and Alt together, types characters; otherwise
    // Ctrl, Alt and Meta make the browser's own shortcuts, copy and paste among them.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if (event.isComposing || (!altGraph && (event.ctrlKey || event.metaKey || event.altKey))) {
      return;
    }
    if (!view.started) {
      if (!view.ready) return;
      event.preventDefault();
      start();
      return;
    }
    if ([...event.key].length === 1) {
      event.preventDefault();
      pushKey(keyForCharacter(event.key.codePointAt(0)));
      return;
    }
    const key = keyForNamedKey(event.key);
    if (key >= 0) {
      event.preventDefault();
      pushKey(key);
    }
  }

  // The on-screen keyboard of a phone types into the hidden text area rather than sending keys.
  function onKeyboardInput(event) {
    if (event.inputType === "deleteContentBackward") pushKey(keyForNamedKey("Backspace"));
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      pushKey(keyForNamedKey("Enter"));
    } else if (event.data) typeText(event.data);
    keyboard.value = "";
  }

  function onPaste(event) {
    event.preventDefault();
    if (view.started) typeText(event.clipboardData.getData("text/plain"));
  }

  function onPointerDown(event) {
    keyboard.focus({ preventScroll: true });
    if (!view.started && view.ready) {
      event.preventDefault();
      start();
    }
  }

  // ---- Sound ----

  const sound = {
    enabled: localStorage.getItem(kSoundSetting) !== "off",
    context: null,
    held: false,
    runs: [null, null],  // per target: the audio frame of the run's sample 0
    offline: null,
    sources: new Set(),
    lastEndTime: 0,
    flushTimer: null,
    restTimer: null,

    sampleRateHz() {
      return kSampleRateHz;
    },
    openContext() {
      if (this.context || !this.enabled) return;
      try {
        this.context = new AudioContext({ sampleRate: kSampleRateHz, latencyHint: "interactive" });
      } catch (error) {
        setStatus(`No sound: ${error.message}`);
      }
    },
    beginRun(target, originMs) {
      if (target === 1) {
        this.runs[1] = 0;
        return;
      }
      const context = this.context;
      if (!context || !this.enabled) {
        this.runs[0] = null;
        return;
      }
      clearTimeout(this.restTimer);
      // Even a running context may have a rest on its way; a resume after it undoes it.
      if (!this.held) context.resume();
      const lead = (originMs - clock.now()) / 1000;
      this.runs[0] = Math.round((context.currentTime + kSoundLatencySeconds + lead) * kSampleRateHz);
    },
    playSamples(target, firstSample, samples) {
      const anchor = this.runs[target];
      const context = target === 1 ? this.offline : this.context;
      if (anchor === null || !context) return;
      const buffer = context.createBuffer(1, samples.length, kSampleRateHz);
      buffer.copyToChannel(samples, 0);
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      const frame = anchor + firstSample;
      source.start(frame / kSampleRateHz);
      if (target === 0) {
        if (frame / kSampleRateHz < context.currentTime) ++view.lateSoundBuffers;
        this.sources.add(source);
        source.onended = () => this.sources.delete(source);
        this.lastEndTime = Math.max(this.lastEndTime, (frame + samples.length) / kSampleRateHz);
      }
    },
    stopAt(target, sample) {
      const anchor = this.runs[target];
      const context = target === 1 ? this.offline : this.context;
      if (anchor === null || !context || target === 1) return;
      const when = Math.max((anchor + sample) / kSampleRateHz, context.currentTime);
      for (const source of this.sources) source.stop(when);
    },
    // One timer after each tone: if no tone has joined it by then, the last edges are rendered
    // and, once they have played, the audio device rests.
    flushAt(clockMs) {
      clearTimeout(this.flushTimer);
      this.flushTimer = setTimeout(() => {
        this.flushTimer = null;
        Module._kazootronFlushSound();
        this.restWhenPlayed();
      }, Math.max(0, Math.ceil(clockMs - clock.now())));
    },
    restWhenPlayed() {
      const context = this.context;
      if (!context) return;
      clearTimeout(this.restTimer);
      const left = Math.max(0, this.lastEndTime - context.currentTime) + 0.25;
      this.restTimer = setTimeout(() => {
        if (this.flushTimer === null && context.state === "running") context.suspend();
      }, left * 1000);
    },
    hold() {
      this.held = true;
      if (this.context && this.context.state === "running") this.context.suspend();
    },
    release() {
      this.held = false;
      if (this.context && this.lastEndTime > this.context.currentTime) this.context.resume();
    },
    setEnabled(enabled) {
      this.enabled = enabled;
      localStorage.setItem(kSoundSetting, enabled ? "on" : "off");
      if (!enabled) {
        for (const source of this.sources) source.stop();
        this.runs[0] = null;
        if (this.context && this.context.state === "running") this.context.suspend();
      } else if (view.started) {
        this.openContext();
      }
      soundButton.textContent = enabled ? "Sound: on" : "Sound: off";
      soundButton.setAttribute("aria-pressed", String(enabled));
    },
  };

  // The page's own sound path, rendered offline: one steady tone in buffers of at most the
  // given length, for measuring its aliases.
  view.renderToneOffline = async (frequencyHz, durationSubTicks, largestBufferSamples = 0) => {
    const frames = Math.ceil((durationSubTicks / 400) * kSampleRateHz) + kSampleRateHz / 10;
    sound.offline = new OfflineAudioContext(1, frames, kSampleRateHz);
    Module._kazootronRenderToneOffline(frequencyHz, durationSubTicks, kSampleRateHz,
                                       largestBufferSamples);
    const rendered = await sound.offline.startRendering();
    sound.offline = null;
    return { sampleRateHz: kSampleRateHz, samples: Array.from(rendered.getChannelData(0)) };
  };

  // ---- The game ----

  function start() {
    view.started = true;
    view.startedAt = performance.now();
    view.startedClockMs = clock.now();
    sound.openContext();
    try {
      Module.callMain([]);
    } catch (error) {
      gameFailed(String(error && error.message ? error.message : error));
    }
  }

  function gameEnded() {
    view.ended = true;
    setStatus("The game has ended. Reload the page to start a new one.");
  }

  function gameFailed(message) {
    if (view.ended) return;
    view.ended = true;
    view.failure = message;
    setStatus(`The game stopped: ${message}. Reload the page to start a new one.`);
  }

  window.addEventListener("error", (event) => gameFailed(event.message || "a fault in the page"));
  window.addEventListener("unhandledrejection", (event) =>
    gameFailed(String(event.reason && event.reason.message ? event.reason.message : event.reason)));

  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
      clock.hold();
      sound.hold();
    } else {
      sound.release();
      clock.release();
    }
  });

  window.addEventListener("keydown", onKeyDown);
  document.addEventListener("paste", onPaste);
  keyboard.addEventListener("input", onKeyboardInput);
  document.getElementById("frame").addEventListener("pointerdown", onPointerDown);
  soundButton.addEventListener("click", (event) => {
    event.stopPropagation();
    sound.setEnabled(!sound.enabled);
  });
  soundButton.addEventListener("keydown", (event) => event.stopPropagation());
  window.addEventListener("resize", fitToWindow);
  fitToWindow();
  sound.setEnabled(sound.enabled);
  draw.imageSmoothingEnabled = false;

  const fontLoaded = fetch("cp437-8x16.font")
    .then((response) => {
      if (!response.ok) throw new Error(`the font did not load (${response.status})`);
      return response.arrayBuffer();
    })
    .then((bytes) => new Uint8Array(bytes));
  let runtimeReady;
  const runtimeLoaded = new Promise((resolve) => { runtimeReady = resolve; });

  window.Module = {
    noInitialRun: true,
    page: {
      clock,
      sound,
      nextKey,
      setTables(glyphTable, palette) {
        unicodeOfCode = glyphTable;
        paletteCss = [];
        for (let colour = 0; colour < 16; ++colour) {
          paletteCss.push(`rgb(${palette[colour * 3]},${palette[colour * 3 + 1]},` +
                          `${palette[colour * 3 + 2]})`);
        }
        view.palette = Array.from(palette);
        this.rgbPalette = palette;
      },
      drawCells(cells) {
        for (const cell of cells) {
          setCell(cell & 0x7ff, (cell >> 11) & 0xff, (cell >> 19) & 31, (cell >> 24) & 15);
        }
        keepBlinking();
        ++view.framesDrawn;
        if (view.firstGameFrameAt === null) view.firstGameFrameAt = performance.now();
      },
      showCursor(row, column, visible) {
        const before = cursorIndex();
        Object.assign(cursor, { row, column, visible });
        if (before >= 0) drawCell(before);
        if (cursorIndex() >= 0) drawCell(cursorIndex());
      },
      gameEnded,
      gameFailed,
    },
    onRuntimeInitialized() {
      runtimeReady();
    },
    onAbort(what) {
      gameFailed(String(what));
    },
  };

  Promise.all([fontLoaded, runtimeLoaded])
    .then(([glyphBits]) => {
      Module._kazootronSendTables();
      buildAtlases(glyphBits, Module.page.rgbPalette);
      showStartScreen();
    })
    .catch((error) => gameFailed(error.message));

  const game = document.createElement("script");
  game.src = "kazootron.js";
  game.onerror = () => gameFailed("the game's script did not load");
  document.body.appendChild(game);
})();
