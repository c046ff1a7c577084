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
