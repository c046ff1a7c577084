// The game's clock in the page: performance.now, held while the tab is hidden, so that the game
// stands still as a terminal holds it on Ctrl-Z and goes on from where it stood.
export class PageClock {
  constructor() {
    this.heldAt = null;
    this.heldFor = 0;
    this.releaseWaiters = [];
  }

  now() {
    return this.heldAt !== null ? this.heldAt : performance.now() - this.heldFor;
  }

  hold() {
    if (this.heldAt === null) this.heldAt = this.now();
  }

  release() {
    if (this.heldAt === null) return;
    this.heldFor = performance.now() - this.heldAt;
    this.heldAt = null;
    for (const wake of this.releaseWaiters.splice(0)) wake();
  }

  // One timer to the deadline, or none at all while held: never a polling loop.
  async sleepUntil(deadline) {
    while (this.now() < deadline) {
      if (this.heldAt !== null) {
        await new Promise((wake) => this.releaseWaiters.push(wake));
      } else {
        await new Promise((wake) => setTimeout(wake, Math.ceil(deadline - this.now())));
      }
    }
  }
}
