// NOTE: a browser takes a while to open a site's first database; opened now, as the program's
// file system would open it, it is ready when the program mounts the counters' folder.
// Resolves to the database, or null where there is none to be had.
export function openStorageDatabase(storage) {
  return new Promise((resolve) => {
    if (!storage || typeof indexedDB !== "object" || !indexedDB) return resolve(null);
    try {
      const request = indexedDB.open(storage.name, storage.version);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(storage.store)
          ? request.transaction.objectStore(storage.store) : db.createObjectStore(storage.store);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        event.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
}
