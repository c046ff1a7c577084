// The browser tests' look into the page, put into every tab the tests open before any of the
// page's scripts run (browser.mjs): the page hands its parts to whoever listens as it starts,
// and this makes of them window.kazootron, what the tests read (the screen, the game's state,
// a few figures) and the few things they do inside the page (render tones offline, make the
// game's next resumption fail). The page itself ships without it. Put in after the page has
// started (a page from disk, which WebKit's tests cannot reach before it runs), it asks the page
// for its parts.
(() => {
  const kSampleRateHz = 48000;
  if (window.kazootronHooked) return;
  window.kazootronHooked = true;
  // A fault the test put in, kept from the page as a browser that reports no failed promise
  // would keep it (a listener of the tests', in before the page's).
  const unreported = new Set();
  window.addEventListener("unhandledrejection", (event) => {
    if (!unreported.has(event.reason)) return;
    event.stopImmediatePropagation();
    event.preventDefault();
  });
  window.addEventListener("kazootron:page-parts", ({ detail: parts }) => {
    const { lifecycle, screen, keyboard, sound, clock, announcer, ending, replay, share, start, figures,
            options, playerInput, watchdog } = parts;
    const renderOffline = async (lastEndSubTicks, render) => {
      const frames = Math.ceil((lastEndSubTicks / 400) * kSampleRateHz) + kSampleRateHz / 10;
      const samples = await sound.renderOffline(frames, render);
      return { sampleRateHz: kSampleRateHz, samples: Array.from(samples) };
    };
    window.kazootron = {
      get state() { return lifecycle.state; },
      // Started by the player, whether or not the game's code was in yet.
      get started() { return lifecycle.started; },
      // The start screen is up and the game's code is in: a key starts the game at once.
      get ready() { return start.shownAt !== null && start.gameCodeArrived; },
      get startShown() { return start.shownAt !== null; },
      get gameCodeArrived() { return start.gameCodeArrived; },
      get ended() { return lifecycle.over; },
      get failure() { return ending.failure; },
      get replaying() { return replay.replaying; },
      get replayEnded() { return replay.ended; },
      get replayRefused() { return replay.refused; },
      get watchState() { return replay.watchState; },
      get watchingTheEnd() { return replay.watchingTheEnd; },
      get shareOffered() { return share.shareOffered; },
      get sharedLink() { return share.sharedLink; },
      get sharedLinkCopied() { return share.sharedLinkCopied; },
      get sharedLinkWent() { return share.sharedLinkWent; },
      get cellLayout() { return figures.cellLayout; },
      get largestRecordingBytes() { return replay.largestRecordingBytes; },
      get startShownAt() { return start.shownAt; },
      get startedAt() { return figures.startedAt; },
      get startedClockMs() { return figures.startedClockMs; },
      get firstGameFrameAt() { return figures.firstGameFrameAt; },
      get firstGameFrameClockMs() { return figures.firstGameFrameClockMs; },
      get keyWaitClockMs() { return figures.keyWaitClockMs; },
      get lastKeyAt() { return playerInput.lastKeyAt; },
      get framesDrawn() { return figures.framesDrawn; },
      // When the game last drew, waited or read its clock, on the page's time line.
      get lastSignOfLifeAt() { return watchdog.lastSignAt; },
      // Whether the fault failNextResume() put in has been thrown.
      resumeFailed: false,
      touchScreen: parts.touchScreen,
      get cellsDrawn() { return screen.cellsDrawn; },
      get palette() { return screen.palette; },
      get waitingForKey() { return keyboard.waiting; },
      // Sound buffers that reached the audio output after their time had come, and began late.
      get lateSoundBuffers() { return sound.lateBuffers; },
      get reducingFlashes() { return options.reducingFlashes; },
      screenFit: () => options.screenFit(),
      // The game's clock, which stands still while the tab is hidden.
      gameClockMs: () => clock.now(),
      screen: () => screen.view(),
      // What the live region has said, oldest first.
      announcements: () => [...announcer.history],
      // One tone through the same path the live sound takes, rendered offline.
      renderToneOffline: (frequencyHz, durationSubTicks, largestBufferSamples = 0) =>
        renderOffline(durationSubTicks, () => window.Module._kazootronRenderToneOffline(
          frequencyHz, durationSubTicks, kSampleRateHz, largestBufferSamples)),
      // Tones as [frequency Hz, start, duration in sub-ticks], rendered offline: what the page
      // would play for them, for tests to compare.
      async renderTonesOffline(tones) {
        const module = window.Module;
        const lastEnd = Math.max(0, ...tones.map(([, startSubTicks, durationSubTicks]) => startSubTicks + durationSubTicks));
        const pointer = module._malloc(Math.max(1, tones.length * 3 * 4));
        new Int32Array(module.HEAPU8.buffer, pointer, tones.length * 3).set(tones.flat());
        try {
          return await renderOffline(lastEnd, () => module._kazootronRenderTonesOffline(pointer, tones.length, kSampleRateHz));
        } finally {
          module._free(pointer);
        }
      },
      // The next time the game resumes from its wait for a key, its first call into the page
      // throws this RuntimeError inside the WebAssembly, as a trap there would: the exception
      // leaves the game in the promise callback that resumed it. `unreported`: the page is not
      // told of the failed promise.
      failNextResume(message, { unreported: keptFromThePage = false } = {}) {
        const hooks = this;
        const module = window.Module;
        const calls = module.page;
        const arm = () => {
          let thrown = false;
          module.page = new Proxy(calls, {
            get(target, name) {
              if (thrown) return target[name];
              thrown = true;
              module.page = calls;
              hooks.resumeFailed = true;
              const fault = new WebAssembly.RuntimeError(message);
              if (keptFromThePage) unreported.add(fault);
              throw fault;
            },
          });
        };
        // Armed as the key wakes the game, which resumes a moment later, in a promise's callback.
        const wakeFor = (wake) => () => {
          wake();
          arm();
        };
        if (keyboard.waiter) {
          keyboard.waiter = wakeFor(keyboard.waiter);
          return;
        }
        const original = keyboard.keyTyped.bind(keyboard);
        keyboard.keyTyped = () => {
          keyboard.keyTyped = original;
          const waiting = original();
          keyboard.waiter = wakeFor(keyboard.waiter);
          return waiting;
        };
      },
    };
  });
  window.dispatchEvent(new Event("kazootron:ask-for-parts"));
})();
