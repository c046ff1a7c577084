// Chromium and WebKit load no module scripts from a page opened from disk (file://), so this
// folder's page would say "Loading…" for ever there: it says why instead, and where to go. (The
// one-page edition, made for that, has its scripts inside it, and Firefox loads a page's modules
// from its own folder.) Over the web, a page whose scripts did not come says so too. A classic
// script of its own, which every browser loads from disk, as the page's policy allows no script
// inside it; its tag names the one-page edition's file.
const onePage = document.currentScript?.dataset.onePage ?? "the one-page edition";
window.addEventListener("error", (event) => {
  if (!(event.target instanceof HTMLScriptElement) || event.target.type !== "module") return;
  for (const id of ["frame", "flash-notice", "controls"]) document.getElementById(id).style.display = "none";
  document.getElementById("status").textContent = location.protocol === "file:"
    ? `KAZOOTRON cannot play from a page opened from disk, as this browser loads its scripts only from ` +
      `a web server: open ${onePage}, the one-page edition made to play from disk, ` +
      "or put this folder on a web server (HOSTING.txt says how)."
    : "The page's scripts did not load: reload the page to try again.";
}, true);
