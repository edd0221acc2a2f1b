// The page in headless chromium at a phone's size, with touch: the title, taps into a level, a
// drag that lays a plate, the first level cleared by its shipped solution, the record and the
// difficulty kept across a reload, what is kept sealed, a damaged stored database set aside (as
// on the desktop: in IndexedDB too, and the game starts afresh and says so in its log), a
// failing script line, and the browser's back gesture.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {storedContents, storedFiles} from './support/stored.js';
import {
  closeHowToPlay, drag, fields, gameReady, kPhone, object, openFreshGame, openGame, playSolution,
  settings, startSite, tapUntilScene, waitFor, waitForScene,
} from './support/game.js';

let site;
let browser;
let close;
before(async () => ({site, browser, close} = await startSite()));
after(() => close());

const freshGame = (query) => openFreshGame(browser, site, query);

test('the title screen appears, and taps reach the first level through the stage select', async () => {
  const {context, page} = await freshGame();
  try {
    await waitForScene(page, 'TitleScreenScene');
    await tapUntilScene(page, 'BtGoToStageSelectScene', 'StageSelectScene');
    await tapUntilScene(page, 'BtGoTo:Level_1', 'Level_1');
  } finally {
    await context.close();
  }
});

test('at a phone\'s density the canvas has a pixel for each of the screen\'s, and taps land as before', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(browser, site,
                                {page: await context.newPage(), viewport: {...kPhone, deviceScaleFactor: 3}});
    await gameReady(page);
    const canvas = await page.evaluate(() => ({width: Module.canvas.width, height: Module.canvas.height}));
    assert.deepEqual(canvas, {width: kPhone.width * 3, height: kPhone.height * 3});
    await waitForScene(page, 'TitleScreenScene');
    await tapUntilScene(page, 'BtGoToStageSelectScene', 'StageSelectScene');
  } finally {
    await context.close();
  }
});

test('a touch drag lays a plate beside the ball, across the drag', async () => {
  const {context, page} = await freshGame('?scene=Level_1');
  try {
    await closeHowToPlay(page);
    await waitFor(page, (state) => fields(state, 'Player', 'Player').isGravityExistent,
                  {what: 'the ball in play'});
    await drag(page, {x: 640, y: 420}, {x: 740, y: 420});
    const state = await waitFor(page, (s) => fields(s, 'PlatePerp', 'BlockDurations').isOn,
                                {what: 'a plate laid'});
    const ball = fields(state, 'Player', 'Player');
    const dragged = ball.dragVector;
    assert.ok(Math.abs(dragged[0] - 100) < 1 && Math.abs(dragged[1]) < 1,
              `the drag in reference pixels: ${dragged}`);
    const plate = object(state, 'PlatePerp');
    assert.ok(Math.abs(plate.rotation - 90) < 1e-3, 'upright, across a drag to the right');
    const ballAt = object(state, 'Player').position;
    assert.ok(Math.abs(plate.position[1] - ballAt[1]) < 1,
              `beside the ball: plate at ${plate.position}, ball at ${ballAt}`);
  } finally {
    await context.close();
  }
});

test('the shipped solution clears the first level, its ghost is kept, and a reload keeps the record and the difficulty', async () => {
  const {context, page} = await freshGame();
  try {
    const cleared = await playSolution(browser, site, page);
    const record = cleared.settings.SaveData.string;
    assert.match(record, /_1:[ABC]_2:F/, 'the clear is in the progress record');
    await page.evaluate(() => window.deflect.stored());
    assert.ok((await storedFiles(page)).includes('/data/deflect/ghosts/Level_1.ghost'),
              'the clear\'s ghost is kept too');

    await openGame(browser, site, {page});
    await gameReady(page);
    const reloaded = await waitForScene(page, 'TitleScreenScene');
    assert.equal(reloaded.settings.SaveData.string, record);
    assert.deepEqual(reloaded.settings.Difficulty, cleared.settings.Difficulty);
  } finally {
    await context.close();
  }
});

// The stored database in IndexedDB (the file and its write-ahead log, where a running game
// keeps its latest writes), overwritten with bytes that are no database.
async function damageStoredDatabase(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/data');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const damaged = [];
      store.openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        if (/settings\.sqlite3(-wal)?$/.test(cursor.key)) {
          cursor.update({...cursor.value, contents: new TextEncoder().encode('garbage'.repeat(100)),
                         timestamp: new Date()});
          damaged.push(cursor.key);
        }
        cursor.continue();
      };
      transaction.oncomplete = () => damaged.length ? resolve(damaged) : reject(new Error('no database stored'));
      transaction.onerror = () => reject(transaction.error);
    };
  }));
}

test('what the page keeps in IndexedDB is sealed as on the desktop: no key or value in the clear', async () => {
  const {context, page} = await freshGame();
  try {
    assert.equal((await settings(page, 'set', 'PlayLogs', 'string', 'a-plain-marker-text')).status, 0);
    const files = await storedContents(page);
    assert.equal(files['/data/deflect/settings.key'].length, 32, 'a 256-bit key file');
    const everything = Buffer.from(Object.values(files).flat()).toString('latin1');
    for (const clear of ['PlayLogs', 'a-plain-marker-text']) {
      assert.ok(!everything.includes(clear), `'${clear}' is stored in the clear`);
    }
    const read = await settings(page, 'get', 'PlayLogs');
    assert.equal(read.out.trim(), 'PlayLogs\tstring\ta-plain-marker-text', 'and reads back through the key');
  } finally {
    await context.close();
  }
});

test('a damaged stored database is set aside and the game starts afresh, as on the desktop', async () => {
  const {context, page} = await freshGame();
  try {
    assert.equal((await settings(page, 'set', 'Difficulty', 'int', '1')).status, 0);
    await damageStoredDatabase(page);
    await openGame(browser, site, {page});
    await gameReady(page);
    const state = await waitForScene(page, 'TitleScreenScene');
    assert.ok(state.log.some((line) => /^settings: .* moved it to \/data\/deflect\/settings-unreadable-\d{8}T\d{6}\.sqlite3 and started afresh/.test(line)),
              state.log.join('\n'));
    assert.deepEqual(state.settings.Difficulty, {int: 2}, 'the fresh store\'s difficulty');
    await page.evaluate(() => window.deflect.stored());
    const files = await storedFiles(page);
    assert.ok(files.some((file) => /settings-unreadable-.*\.sqlite3$/.test(file)), files.join(', '));
    assert.ok(files.includes('/data/deflect/settings.sqlite3'), files.join(', '));
  } finally {
    await context.close();
  }
});

test('a script line that cannot be carried out ends the page with the desktop\'s message', async () => {
  const {context, page} = await freshGame('?scene=Level_1');
  try {
    await page.evaluate(() => window.deflect.play('at 0.5 click NoSuchButton\n'));
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'));
    const message = await page.evaluate(() => document.getElementById('loading-text').textContent);
    assert.match(message, /^deflect: the page's script:1: no active interactable button NoSuchButton$/);
  } finally {
    await context.close();
  }
});

test('the browser\'s back gesture is the back key: it pauses a level', async () => {
  const {context, page} = await freshGame('?scene=Level_1');
  try {
    await closeHowToPlay(page);
    await waitFor(page, (state) => fields(state, 'Player', 'Player').isGravityExistent,
                  {what: 'the ball in play'});
    await page.goBack();
    const paused = await waitFor(page, (state) => state.panels.includes('PanelPause'),
                                 {what: 'the pause panel'});
    assert.equal(paused.timeScale, 0);
    assert.equal(new URL(page.url()).search, '?scene=Level_1', 'the page stays where it is');
  } finally {
    await context.close();
  }
});
