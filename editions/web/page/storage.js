// The page's storage, which a browser may refuse: with cookies and site data blocked, even
// reading window.localStorage throws a SecurityError. The page then plays all the same and
// only forgets its settings; nothing here ever throws from a read.

function open(kind) {
  try {
    const storage = window[kind];
    // Some browsers hand out the object and refuse only its use.
    storage.getItem("kazootron.probe");
    return { storage, refusal: null };
  } catch (error) {
    return { storage: null, refusal: error };
  }
}

// A Storage-shaped view: reads give null when refused; a write that cannot be kept throws, so
// that a caller that needs it can say why.
function guarded(kind) {
  let opened = null;
  const get = () => (opened ??= open(kind));
  return {
    getItem(key) {
      try {
        return get().storage?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    setItem(key, value) {
      const { storage, refusal } = get();
      if (!storage) throw refusal;
      storage.setItem(key, value);
    },
    removeItem(key) {
      try {
        get().storage?.removeItem(key);
      } catch {
        // Nothing kept, nothing to take away.
      }
    },
  };
}

export const kept = guarded("localStorage");
export const tabKept = guarded("sessionStorage");

// A setting kept for the next visit, or null where none is kept.
export function readSetting(key) {
  return kept.getItem(key);
}

// Kept where the browser allows it; otherwise the setting lasts as long as the page.
export function writeSetting(key, value) {
  try {
    kept.setItem(key, value);
  } catch {
    // Site data is blocked or full: the choice still holds until the page is closed.
  }
}

// Room for what is too large for session storage (a few MB in every browser): the page's
// IndexedDB database, whose quota is a share of the disk. Each call opens it afresh and rejects,
// never throws, where the browser refuses it (site data blocked, a private window).
const kDatabase = "kazootron";
const kStore = "kept";

function request(what) {
  return new Promise((resolve, reject) => {
    what.onsuccess = () => resolve(what.result);
    what.onerror = () => reject(what.error ?? new Error("IndexedDB refused the request"));
  });
}

async function inStore(mode, use) {
  const database = await new Promise((resolve, reject) => {
    const opening = window.indexedDB.open(kDatabase, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(kStore);
    opening.onsuccess = () => resolve(opening.result);
    opening.onerror = () => reject(opening.error ?? new Error("IndexedDB cannot be opened"));
    opening.onblocked = () => reject(new Error("IndexedDB is held by another tab"));
  });
  try {
    const transaction = database.transaction(kStore, mode);
    const done = new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error ?? new Error("IndexedDB gave up the transaction"));
    });
    const result = await use(transaction.objectStore(kStore));
    await done;
    return result;
  } finally {
    database.close();
  }
}

// Entries are named for the moment they were kept, so that old ones go by their names alone.
const keyAt = (ms) => String(Math.max(0, Math.floor(ms))).padStart(16, "0");

export const largeKept = {
  // Keeps `value`, and gives back the name to take it by. Entries older than `keptForMs` (a tab
  // closed before it took what it kept) go then, so that nothing is left behind for long.
  async put(value, now = Date.now(), keptForMs = 60 * 60 * 1000) {
    const key = `${keyAt(now)}-${Math.random().toString(36).slice(2)}`;
    await inStore("readwrite", (store) => {
      store.delete(IDBKeyRange.upperBound(keyAt(now - keptForMs)));
      store.put(value, key);
    });
    return key;
  },
  // What was kept under `key`, taken away with it; undefined if nothing was.
  take(key) {
    return inStore("readwrite", async (store) => {
      const value = await request(store.get(key));
      store.delete(key);
      return value;
    });
  },
};
