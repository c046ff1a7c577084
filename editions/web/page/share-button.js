// The page's Share button: the game as a link (#game=…) to send, offered from the end screen of
// a game on, and on a replay. The game itself (in the WebAssembly) makes the link, and says why
// in one line when the game is too long for one.
// On a phone the link goes to the system's share sheet, where it has one; elsewhere it is
// copied, and shown in any case.
import { pageButton } from "./page-button.js";
import { copyLink, gameLinkFor } from "./recordings.js";

// A phone or a tablet, whose main pointer is a finger, where the link is passed to another app
// rather than pasted into one.
const kTouchScreen = window.matchMedia("(pointer: coarse)").matches;

// How the link went: "shared" to the app the player picked, "put away" if the sheet was closed
// without one, else "copied" or only "shown". A sheet the browser refuses (not allowed here, or
// a link it cannot take) leaves the link to be copied.
async function passOn(link) {
  if (kTouchScreen && navigator.share && navigator.canShare?.({ url: link }) !== false) {
    try {
      await navigator.share({ title: "KAZOOTRON", url: link });
      return "shared";
    } catch (error) {
      if (error?.name === "AbortError") return "put away";
    }
  }
  return (await copyLink(link)) ? "copied" : "shown";
}

// `view` is the page's view for tests (shareOffered, sharedLink, sharedLinkCopied,
// sharedLinkWent); `button`, if given, is the page's own Share button, laid out with the page.
export function createShareButton({ view, setStatus, afterClick, button = null }) {
  const share = button ?? pageButton("Share", { id: "share", title: "Shares a link that plays this game again" });
  share.disabled = true;
  share.addEventListener("click", async (event) => {
    event.stopPropagation();
    afterClick(event);
    const module = window.Module;
    const link = gameLinkFor(module, window.location);
    if (!link) {
      const problem = module.UTF8ToString(module._kazootronGameCodeProblem());
      if (problem) setStatus(problem);
      return;
    }
    view.sharedLink = link;
    const went = await passOn(link);
    view.sharedLinkWent = went;
    view.sharedLinkCopied = went === "copied";
    const how = went === "shared" || went === "copied" ? ` is ${went}` : "";
    setStatus(`The link to this game${how}: ${link}`);
  });
  return {
    element: share,
    offer() {
      share.disabled = false;
      view.shareOffered = true;
    },
  };
}
