// What the page keeps in IndexedDB (the database "/data", one record a path), read in the page.

// The stored paths.
export async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/data');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const keys = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result);
    };
  }));
}

// Every stored file, as {path: bytes}.
export async function storedContents(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/data');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const store = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const files = {};
      store.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) { resolve(files); return; }
        if (cursor.value.contents) files[cursor.key] = Array.from(cursor.value.contents);
        cursor.continue();
      };
    };
  }));
}

// The page's notice along the bottom: its text and box when shown, else null.
export async function notice(page) {
  return page.$eval('#notice', (element) => getComputedStyle(element).display === 'none' ? null : {
    text: element.textContent, box: element.getBoundingClientRect().toJSON()});
}
