// The page offline and installed: a service worker keeps this release's files for play without
// the network, and the manifest names the game for installing it. The one-file edition, and
// any page opened from a file, has neither and asks for neither.
import { kPackedPage } from "./page-assets.js";

export function offerOffline() {
  if (kPackedPage || (location.protocol !== "http:" && location.protocol !== "https:")) return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  // Once the game's own files are in, so that the worker does not hold them up.
  window.addEventListener("load", () => {
    try {
      navigator.serviceWorker?.register("service-worker.js").catch(() => {});
    } catch {
      // Site data is blocked: the page plays, but only with the network.
    }
  }, { once: true });
}
