// Pictures of the page at a phone's size for docs/screenshots/, from headless chromium:
//   scripts/screenshots-web.sh, or node tests/web/screenshots.js [BUILD-DIR] (default build-web)
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './support/browser.js';
import {servePage} from './support/server.js';
import {
  closeHowToPlay, drag, fields, gameReady, object, openGame, tap, waitFor, waitForScene,
} from './support/game.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const out = path.join(root, 'docs/screenshots');
const site = await servePage(process.argv[2] || path.join(root, 'build-web'));
const browser = await launchBrowser();
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function shot(name, viewport, query, prepare) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // Before the page stores anything, for a preparation that sets a quota.
  if (prepare.beforeOpen) await prepare.beforeOpen(page);
  await openGame(browser, site, {query, viewport, page});
  await gameReady(page);
  // A preparation may give another tab to take.
  const shown = (await prepare(page, context)) || page;
  await shown.screenshot({path: path.join(out, `${name}.png`)});
  console.log(`wrote docs/screenshots/${name}.png`);
  await context.close();
}

const title = async (page) => {
  await waitForScene(page, 'TitleScreenScene');
  await settle(1500);
};
// A phone's own density, 3 device pixels to the CSS pixel: the canvas draws every one.
await shot('web-phone-landscape', {width: 844, height: 390, deviceScaleFactor: 3}, '', title);
await shot('web-phone-portrait', {width: 390, height: 844, deviceScaleFactor: 3}, '', title);
await shot('web-stage-select', {width: 844, height: 390}, '', async (page) => {
  const state = await waitForScene(page, 'TitleScreenScene');
  await settle(500);
  const [x, y] = object(state, 'BtGoToStageSelectScene').position;
  await tap(page, x, y);
  await waitForScene(page, 'StageSelectScene');
  await settle(1500);
});
// The first level opens with how to play, its film running.
await shot('web-how-to-play', {width: 844, height: 390}, '?scene=Level_1', async (page) => {
  await waitFor(page, (state) => state.panels.includes('PanelHowToPlay'));
  await settle(1600);
});
// A plate laid in the first level, the ball on its way back up.
await shot('web-level', {width: 844, height: 390}, '?scene=Level_1&platform=desktop', async (page) => {
  await closeHowToPlay(page);
  await waitFor(page, (state) => fields(state, 'Player', 'Player').isGravityExistent);
  await settle(300);
  await drag(page, {x: 640, y: 400}, {x: 660, y: 300});
  await settle(250);
});

// A second tab of the game, waiting for the player to play there.
await shot('web-other-tab', {width: 844, height: 390}, '', async (page, context) => {
  await waitForScene(page, 'TitleScreenScene');
  const second = await openGame(browser, site, {page: await context.newPage()});
  await second.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
  return second;
});
// The browser's storage full, in a level: the notice along the bottom.
const fullStorage = async (page) => {
  await closeHowToPlay(page);
  await page.evaluate(() => window.deflect.settings('set', 'PlayLogs', 'string', 'x'.repeat(1500000)));
  await page.waitForFunction(() => getComputedStyle(document.getElementById('notice')).display !== 'none');
  await settle(300);
};
fullStorage.beforeOpen = async (page) => {
  await page.goto(site.url + 'page.css');
  const protocol = await page.createCDPSession();
  await protocol.send('Storage.overrideQuotaForOrigin', {origin: new URL(site.url).origin, quotaSize: 1000000});
};
await shot('web-storage-notice', {width: 844, height: 390}, '?scene=Level_1', fullStorage);

await browser.close();
await site.close();
