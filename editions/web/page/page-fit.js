// Fits the game's 640x400 canvas into its room on the page, on whole device pixels. Where a
// whole multiple of it fills the room well it is shown at that multiple, every text-mode pixel
// a square of whole device pixels. Otherwise it is scaled sharply, as emulators do: first by a
// whole multiple, with no blending, to at least the size wanted, then smoothly down to exactly
// that size, so that only the device pixels on the edge between two text-mode pixels blend.
// The 4:3 shape shows the 400 lines on a screen 3/4 as high as it is wide, as a monitor of the
// text mode's time showed them.
const kWidth = 640;
const kHeight = 400;
// A whole multiple is kept while it is at least this much of the largest size that fits; in
// fullscreen, where the screen is all there is to see, only while it nearly fills the display.
const kWholeFill = 0.8;
const kWholeFillFullscreen = 0.95;

export const kShapes = {
  wide: { name: "16:10", height: kHeight },
  monitor: { name: "4:3", height: (kWidth * 3) / 4 },
};

// The fewest device pixels that come to a whole number of the layout's 1/64 of a CSS pixel,
// so that a place or size in them is laid out exactly (5 at a ratio of 1.25). The browser may
// give the ratio in single precision (1.100000023841858 for 1.1): near enough is whole.
export function deviceStep(ratio) {
  for (let step = 1; step <= 64; ++step) {
    const units = (step / ratio) * 64;
    if (Math.abs(units - Math.round(units)) < 1e-3) return step;
  }
  return 1;
}

// The screen's place and size in device pixels within a room of device pixels [left, right) by
// [top, bottom), and how it is scaled: `whole` (by a whole number) or `sharp`.
export function chooseFit(room, ratio, shape, fullscreen = false) {
  const step = deviceStep(ratio);
  const down = (value) => Math.floor(value / step) * step;
  const up = (value) => Math.ceil(value / step) * step;
  const left = up(room.left);
  const top = up(room.top);
  const width = Math.max(0, down(room.right) - left);
  const height = Math.max(0, down(room.bottom) - top);
  const shownHeight = kShapes[shape].height;
  const largest = Math.min(width / kWidth, height / shownHeight);
  const whole = Math.floor(largest);
  // A whole multiple the layout cannot size exactly (640 device pixels at a ratio of 3, a third
  // of a CSS pixel over) would be drawn a device pixel short: it is scaled sharply instead.
  const exact = (kWidth * whole) % step === 0 && (kHeight * whole) % step === 0;
  let fit;
  if (shape === "wide" && whole >= 1 && exact && whole / largest >= (fullscreen ? kWholeFillFullscreen : kWholeFill)) {
    fit = { scaling: "whole", width: kWidth * whole, height: kHeight * whole };
  } else {
    fit = { scaling: "sharp", width: Math.max(step, down(kWidth * largest)),
            height: Math.max(step, down(shownHeight * largest)) };
  }
  fit.left = left + down((width - fit.width) / 2);
  // At the top of its room, with the controls close under it on a tall phone.
  fit.top = top;
  return fit;
}

// The height the page is to be laid out in, in CSS pixels, where it is less than the window's:
// a browser that keeps the page's size as the phone's keyboard comes up (Safari, or any that
// does not take the page's interactive-widget) shrinks only the part in view, and the page then
// fits itself into that part, the prompt being typed at still on the screen. A pinch zoom
// shrinks that part too, but it is the player's own closer look and is left alone; null where
// the whole window is in view.
export function viewHeightFor(visual, layoutHeight) {
  if (!visual || Math.abs(visual.scale - 1) > 0.01) return null;
  return visual.height < layoutHeight - 1 ? visual.height : null;
}

import { PhoneKeyboard } from "./phone-keyboard.js";

export class PageFit {
  // `room` is the element the screen is centred in; `screen` the TextScreen and its canvas.
  constructor(room, screen) {
    this.room = room;
    this.screen = screen;
    this.canvas = screen.canvas;
    this.shape = "wide";
    this.fit = null;
    // The sharp scaling's two steps: the whole multiple, and the canvas shown.
    this.multiple = document.createElement("canvas");
    this.shown = document.createElement("canvas");
    this.shown.id = "screen-scaled";
    this.shown.setAttribute("aria-hidden", "true");
    this.canvas.after(this.shown);
    this.presentQueued = false;
    this.refitQueued = false;
    // What the last fit was laid out for, so that the same room is not laid out again.
    this.laidOutFor = null;
    screen.onCanvasChange = () => this.queuePresent();
    // The room in device pixels changes with its size and with the pixel ratio: a window moved
    // to another display, or zoomed. The new fit is laid out in the next frame, not inside the
    // observer, whose own resizes would be observed again in this frame and, on a slow page,
    // loop until the browser gives up on them with an error.
    const observer = new ResizeObserver(() => this.queueRefit());
    try {
      observer.observe(room, { box: "device-pixel-content-box" });
    } catch {
      observer.observe(room);
    }
    window.addEventListener("resize", () => this.queueRefit());
    window.visualViewport?.addEventListener("resize", () => this.followView());
    window.visualViewport?.addEventListener("scroll", () => this.followView());
    this.phoneKeyboard = new PhoneKeyboard(room.querySelector("textarea"), () => this.queueRefit());
    this.followView();
    this.watchRatio();
    this.refit();
  }

  // Not every browser tells the observer of a new pixel ratio; every one tells this query.
  watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
      this.refit();
      this.watchRatio();
    }, { once: true });
  }

  followView() {
    const height = viewHeightFor(window.visualViewport, document.documentElement.clientHeight);
    const style = document.documentElement.style;
    if (height === null) {
      style.removeProperty("--view-height");
      style.removeProperty("--view-top");
    } else {
      // The part in view may be scrolled down the page (to the text being typed, the browser
      // thinks): the page goes with it.
      style.setProperty("--view-height", `${height}px`);
      style.setProperty("--view-top", `${window.visualViewport.offsetTop}px`);
    }
    this.queueRefit();
  }

  setShape(shape) {
    this.shape = shape;
    this.room.style.setProperty("--screen-shape", String(kShapes[shape].height / kWidth));
    this.refit();
  }

  queueRefit() {
    if (this.refitQueued) return;
    this.refitQueued = true;
    requestAnimationFrame(() => {
      this.refitQueued = false;
      this.refit();
    });
  }

  // Lays the screen out in its room as the page now stands; `fit.fullscreen` says whether that
  // was the fullscreen layout (the controls gone), the sign for anyone who waits for it.
  refit() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.room.getBoundingClientRect();
    const fullscreen = document.documentElement.classList.contains("fullscreen");
    const fit = chooseFit({ left: box.left * ratio, top: box.top * ratio, right: box.right * ratio,
                            bottom: box.bottom * ratio }, ratio, this.shape, fullscreen);
    const laidOutFor = JSON.stringify([fit, ratio, box.left, box.top, box.width, box.height]);
    this.fit = { ...fit, ratio, fullscreen, keyboardUp: this.phoneKeyboard.up,
                 room: { width: box.width, height: box.height } };
    // The same room again (a resize that came to nothing): the layout stands as it is.
    if (laidOutFor === this.laidOutFor) return;
    this.laidOutFor = laidOutFor;
    const element = fit.scaling === "whole" ? this.canvas : this.shown;
    const other = fit.scaling === "whole" ? this.shown : this.canvas;
    // In the layout's own unit, 1/64 of a CSS pixel, which the device step makes exact.
    const css = (devicePixels) => `${Math.round((devicePixels / ratio) * 64) / 64}px`;
    Object.assign(element.style, {
      left: css(fit.left - box.left * ratio),
      top: css(fit.top - box.top * ratio),
      width: css(fit.width),
      height: css(fit.height),
    });
    element.style.visibility = "visible";
    other.style.visibility = "hidden";
    if (fit.scaling === "sharp") {
      this.shown.width = fit.width;
      this.shown.height = fit.height;
      this.multiple.width = kWidth * Math.ceil(fit.width / kWidth);
      this.multiple.height = kHeight * Math.ceil(fit.height / kHeight);
      this.present();
    }
  }

  queuePresent() {
    if (this.presentQueued || !this.fit || this.fit.scaling !== "sharp") return;
    this.presentQueued = true;
    requestAnimationFrame(() => {
      this.presentQueued = false;
      this.present();
    });
  }

  present() {
    if (this.fit.scaling !== "sharp") return;
    const multiple = this.multiple.getContext("2d", { alpha: false });
    multiple.imageSmoothingEnabled = false;
    multiple.drawImage(this.canvas, 0, 0, this.multiple.width, this.multiple.height);
    const shown = this.shown.getContext("2d", { alpha: false });
    shown.imageSmoothingEnabled = true;
    shown.imageSmoothingQuality = "low";
    shown.drawImage(this.multiple, 0, 0, this.shown.width, this.shown.height);
  }
}
