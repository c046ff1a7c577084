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
  sleepUntil(deadline) {
    return new Promise((wake) => this.alarm(deadline, wake));
  }

  // Calls `ring` once the clock has reached the deadline, with one timer to it, or none at all
  // while held; the function it returns takes the alarm back, its timer with it.
  alarm(deadline, ring) {
    let timer = null;
    let taken = false;
    const look = () => {
      timer = null;
      if (taken) return;
      if (this.now() >= deadline) {
        ring();
      } else if (this.heldAt !== null) {
        this.releaseWaiters.push(look);
      } else {
        timer = setTimeout(look, Math.ceil(deadline - this.now()));
      }
    };
    look();
    return () => {
      taken = true;
      if (timer !== null) clearTimeout(timer);
    };
  }
}
