// The page offline and installed: a service worker keeps this release's files for play without
// the network, and the manifest names the game for installing it. The one-file edition, and
// any page opened from a file, has neither and asks for neither.
//
// A new release deployed while the page is open takes over the worker at once, but never this
// page: the game goes on with the files it loaded, and a line under the screen says that a new
// version is ready, with a button that reloads into it. An installed app's window may stay open
// for days, so the page looks at the site for a new release whenever it is shown again.
import { kPackedPage } from "./page-assets.js";
import { pageButton } from "./page-button.js";

// This page's own script, named by its contents: a release that does not have it is another.
function ownScript() {
  const script = document.querySelector("script[type=module][src]");
  return script ? new URL(script.src, location.href).pathname.split("/").pop() : null;
}

function offerNewVersion() {
  if (document.getElementById("new-version")) return;
  const notice = document.createElement("p");
  notice.id = "new-version";
  notice.setAttribute("role", "status");
  notice.append("A new version is ready. ");
  const button = pageButton("Reload to play it");
  button.addEventListener("click", () => location.reload());
  notice.append(button);
  const status = document.getElementById("status");
  if (status) status.before(notice);
  else document.body.append(notice);
}

// The worker's address names the release of the page that registers it: a page of another
// release (a rollback's among them) registers another address, which the browser fetches
// afresh, whatever a cache or a server's dates would say of the one worker file.
const workerOf = (script) => `service-worker.js?release=${encodeURIComponent(script ?? "")}`;

// The page the site has now, past every cache: one that runs another script is a new release.
// A page a worker serves registers that release's worker, which says so once it has kept the
// release's files, so that the reload opens it; any other page is told at once, as its reload
// asks the site.
async function lookForANewRelease(script, container) {
  try {
    const response = await fetch("index.html", { cache: "no-store", credentials: "same-origin" });
    if (!response.ok) return;
    const page = new DOMParser().parseFromString(await response.text(), "text/html");
    const next = page.querySelector("script[type=module][src]")?.getAttribute("src")?.split("/").pop();
    if (!next || next === script) return;
    if (container.controller) await container.register(workerOf(next));
    else offerNewVersion();
  } catch {
    // No network: the release kept is the one to play.
  }
}

export function offerOffline() {
  if (kPackedPage || (location.protocol !== "http:" && location.protocol !== "https:")) return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  let container;
  try {
    container = navigator.serviceWorker;
  } catch {
    return; // Site data is blocked: the page plays, but only with the network.
  }
  if (!container) return;
  const script = ownScript();
  container.addEventListener("message", (event) => {
    const files = event.data?.files;
    if (event.data?.kazootronRelease && Array.isArray(files) && script && !files.includes(script)) {
      offerNewVersion();
    }
  });
  container.startMessages();
  // Once the game's own files are in, so that the worker does not hold them up. A page its
  // worker opened from what it kept has not asked the site: it looks for a new release then,
  // in the background.
  const openedByItsWorker = container.controller !== null;
  window.addEventListener("load", () => {
    container.register(workerOf(script)).catch(() => {});
    if (openedByItsWorker && script) lookForANewRelease(script, container);
  }, { once: true });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible" && script) lookForANewRelease(script, container);
  });
}
