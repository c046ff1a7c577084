// The page offline and installed: a service worker keeps this release's files for play without
// the network, and the manifest names the game for installing it. A page opened from a file
// (the one-file edition) has neither, and asks for neither.
export function offerOffline() {
  if (location.protocol !== "http:" && location.protocol !== "https:") return;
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
