#pragma once
// The page's kept data: the data folder is a folder of emscripten's file system mirrored in the
// browser's IndexedDB. The page loads it before the game starts (browser_storage.js) and notes
// every write into it; after each frame the frame's writes go on to IndexedDB, so a reload or a
// closed tab loses nothing the game had committed.

namespace deflect {

// Starts a copy into IndexedDB when the folder changed since the last; one at a time, and
// changes made while one runs are copied when it ends.
void WriteStorageThrough();

}  // namespace deflect
