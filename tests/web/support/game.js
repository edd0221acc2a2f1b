// The game in a page of its own: opened at a phone's size with touch, read through the page's
// test hook (window.deflect: the same state dump as the desktop's --dump), touched in the game's
// reference pixels (1280x720, y up), which the page letterboxes as the window does.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './browser.js';
import {servePage} from './server.js';

export const kRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const kPhone = {width: 844, height: 390};
const kReference = {width: 1280, height: 720};

// A page opened again keeps its size and density unless given others.
// The built page served (DEFLECT_WEB_BUILD, default build-web) and a browser for a test file:
// resolves to {site, browser, close()}.
export async function startSite(browserOptions) {
  const site = await servePage(process.env.DEFLECT_WEB_BUILD || path.join(kRoot, 'build-web'));
  const browser = await launchBrowser(browserOptions);
  return {site, browser, close: async () => {
    await browser.close();
    await site.close();
  }};
}

export async function openGame(browser, site, {query = '', viewport = null, page = null} = {}) {
  const tab = page || await browser.newPage();
  if (!tab.deflectLog) {
    tab.deflectLog = [];
    tab.on('console', (message) => tab.deflectLog.push(message.text()));
    tab.on('pageerror', (error) => tab.deflectLog.push('page error: ' + error.message));
  }
  tab.deflectViewport = viewport || tab.deflectViewport || kPhone;
  await tab.setViewport({...tab.deflectViewport, hasTouch: true, isMobile: true});
  await tab.goto(site.url + query);
  return tab;
}

// The game in a profile of its own, so its IndexedDB starts empty; resolves at its first frame.
export async function openFreshGame(browser, site, query = '') {
  const context = await browser.createBrowserContext();
  const page = await openGame(browser, site, {query, page: await context.newPage()});
  await gameReady(page);
  return {context, page};
}

// Resolves once the first frame is drawn; throws with the page's words if the game failed.
export async function gameReady(page, timeout = 20000) {
  await page.waitForFunction(
    () => window.deflect && (window.deflect.ready() || document.getElementById('loading').classList.contains('failed')),
    {timeout});
  const failure = await page.evaluate(() =>
    document.getElementById('loading').classList.contains('failed')
      ? document.getElementById('loading-text').textContent : null);
  if (failure) throw new Error(`the game did not start: ${failure}\n${page.deflectLog.join('\n')}`);
}

export const dump = (page) => page.evaluate(() => window.deflect.dump());

export async function waitFor(page, test, {timeout = 20000, what = 'the game'} = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const state = await dump(page);
    if (state && test(state)) return state;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; at ${state && state.scene}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export const waitForScene = (page, scene, timeout) =>
  waitFor(page, (state) => state.scene === scene, {timeout, what: `scene ${scene}`});

export function object(state, name) {
  const found = state.objects.find((entry) => entry.name === name);
  if (!found) throw new Error(`no object ${name} in ${state.scene}`);
  return found;
}

export function fields(state, name, type) {
  const found = object(state, name).components.find((component) => component.type === type);
  if (!found) throw new Error(`${name} has no ${type}`);
  return found.fields;
}

// A point of the reference surface in the page's CSS pixels.
export function onScreen(viewport, x, y) {
  const scale = Math.min(viewport.width / kReference.width, viewport.height / kReference.height);
  const left = (viewport.width - kReference.width * scale) / 2;
  const top = (viewport.height - kReference.height * scale) / 2;
  return {x: left + x * scale, y: top + (kReference.height - y) * scale};
}

const frame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

export async function tap(page, x, y) {
  const at = onScreen(page.viewport(), x, y);
  await page.touchscreen.touchStart(at.x, at.y);
  await frame(page);
  await page.touchscreen.touchEnd();
}

// Taps the middle of a button, again until `done` holds for the state (a screen takes no touch
// while it fades in); resolves to that state.
export async function tapUntil(page, button, done, what) {
  for (let tries = 0; ; ++tries) {
    const state = await dump(page);
    if (done(state)) return state;
    if (tries === 20) throw new Error(`tapping ${button} never brought ${what}`);
    const [x, y] = object(state, button).position;
    await tap(page, x, y);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

export const tapUntilScene = (page, button, scene) =>
  tapUntil(page, button, (state) => state.scene === scene, `scene ${scene}`);

// One finger from one point to another, a frame between each step, as a player drags.
export async function drag(page, from, to, steps = 3) {
  const start = onScreen(page.viewport(), from.x, from.y);
  const end = onScreen(page.viewport(), to.x, to.y);
  await page.touchscreen.touchStart(start.x, start.y);
  for (let step = 1; step <= steps; ++step) {
    await frame(page);
    await page.touchscreen.touchMove(start.x + (end.x - start.x) * step / steps,
                                     start.y + (end.y - start.y) * step / steps);
  }
  await frame(page);
  await page.touchscreen.touchEnd();
}

// A level played by its shipped solution (scenes/solutions/), at the difficulty and seed it
// names, from a reload of the page; resolves to the state at its clear panel.
export async function playSolution(browser, site, page, level = 'Level_1') {
  const solution = fs.readFileSync(path.join(kRoot, `scenes/solutions/${level}.script`), 'utf8');
  const difficulty = /^# difficulty: *(\d+)/m.exec(solution)[1];
  const seed = (/^# seed: *(\d+)/m.exec(solution) || [null, '1'])[1];
  const set = await settings(page, 'set', 'Difficulty', 'int', difficulty);
  if (set.status !== 0) throw new Error(set.err);
  await openGame(browser, site,
                 {page, query: `?scene=${level}&seed=${seed}&script=scenes/solutions/${level}.script`});
  await gameReady(page);
  return waitFor(page, (state) => state.panels.includes('PanelClear'),
                 {what: 'the clear panel', timeout: 30000});
}

// `deflect settings WORDS...` on the page's kept data, then written through to IndexedDB.
export async function settings(page, ...words) {
  const result = await page.evaluate((list) => window.deflect.settings(...list), words);
  await page.evaluate(() => window.deflect.stored());
  return result;
}

// The first level may open with the how-to-play panel, which holds the ball until its OK: waits
// for the panel or the ball in play, and closes the panel.
export async function closeHowToPlay(page) {
  const state = await waitFor(page, (s) => s.scene.startsWith('Level_') &&
    (s.panels.includes('PanelHowToPlay') || fields(s, 'Player', 'Player').isGravityExistent),
  {what: 'the how-to-play panel or the ball in play'});
  if (!state.panels.includes('PanelHowToPlay')) return;
  const [x, y] = object(state, 'BtOnOffPanelHowToPlay').position;
  await tap(page, x, y);
  await waitFor(page, (s) => !s.panels.includes('PanelHowToPlay'), {what: 'the how-to-play panel closed'});
}
