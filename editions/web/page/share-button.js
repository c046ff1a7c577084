// The page's Share button: the game as a link (#game=…) to send, offered from the end screen of
// a game on, and on a replay. The game itself (in the WebAssembly) makes the link, and says why
// in one line when the game is too long for one.
import { pageButton } from "./page-button.js";
import { copyLink, gameLinkFor } from "./recordings.js";

// `view` is the page's view for tests (shareOffered, sharedLink, sharedLinkCopied).
export function createShareButton({ view, setStatus, afterClick }) {
  const button = pageButton("Share", { id: "share", title: "Copies a link that plays this game again" });
  button.disabled = true;
  button.addEventListener("click", async (event) => {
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
    view.sharedLinkCopied = await copyLink(link);
    setStatus(view.sharedLinkCopied ? `The link to this game is copied: ${link}`
                                    : `The link to this game: ${link}`);
  });
  return {
    element: button,
    offer() {
      button.disabled = false;
      view.shareOffered = true;
    },
  };
}
