// What the page keeps, where browsers get in the way: a second tab of the game, a full storage
// quota (a real one, set through the DevTools protocol), site data blocked by the player's
// settings, and a private window.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {launchBrowser} from './support/browser.js';
import {notice, storedContents} from './support/stored.js';
import {
  dump, fields, gameReady, object, onScreen, openFreshGame, openGame, playSolution, settings,
  startSite, waitFor, waitForScene,
} from './support/game.js';

let site;
let browser;
let close;
before(async () => ({site, browser, close} = await startSite()));
after(() => close());

// The cover a tab shows while another has the game: its first line, or null when not shown.
async function elsewhere(page) {
  return page.$eval('#elsewhere', (element) => getComputedStyle(element).display === 'none'
    ? null : document.getElementById('elsewhere-text').textContent);
}

const waitForElsewhere = (page) => page.waitForFunction(
  () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');

test('a second tab waits for the player to play there, the first then stops, and nothing either committed is lost', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(browser, site, {page: await context.newPage()});
    await gameReady(first);
    await waitForScene(first, 'TitleScreenScene');

    const second = await openGame(browser, site, {page: await context.newPage()});
    await waitForElsewhere(second);
    assert.equal(await elsewhere(second), 'deflect is open in another tab.');
    assert.equal(await second.evaluate(() => window.deflect.ready()), false, 'its game waits');

    await second.click('#elsewhere-play');
    await gameReady(second);
    await waitForElsewhere(first);
    assert.equal(await elsewhere(first), 'deflect is now open in another tab.');
    const cleared = await playSolution(browser, site, second);
    await second.evaluate(() => window.deflect.stored());
    const kept = await storedContents(second);

    // The first tab, still at its old state, neither plays on nor writes.
    const stoppedAt = await first.evaluate(() => window.deflect.dump().frame);
    assert.equal((await first.evaluate(() => window.deflect.settings('set', 'Difficulty', 'int', '0'))).status, 0);
    await first.evaluate(() => window.deflect.stored());
    assert.equal(await first.evaluate(() => window.deflect.dump().frame), stoppedAt, 'the first tab stopped');
    assert.deepEqual(await storedContents(second), kept, 'the first tab wrote nothing');

    // Taken back, the first tab plays on from what the second kept.
    await first.bringToFront();
    await first.click('#elsewhere-play');
    await gameReady(first);
    const back = await waitForScene(first, 'TitleScreenScene');
    assert.equal(back.settings.SaveData.string, cleared.settings.SaveData.string);
    assert.deepEqual(back.settings.Difficulty, cleared.settings.Difficulty);
    await waitForElsewhere(second);
  } finally {
    await context.close();
  }
});

test('a tab waiting for another starts by itself once the other is closed, and a reload never waits for itself', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await openGame(browser, site, {page: await context.newPage()});
    await gameReady(first);
    const second = await openGame(browser, site, {page: await context.newPage()});
    await waitForElsewhere(second);
    await first.close();
    await gameReady(second);
    assert.equal(await elsewhere(second), null, 'the cover is gone');
    for (let reload = 0; reload < 3; ++reload) {
      await openGame(browser, site, {page: second});
      await gameReady(second);
    }
  } finally {
    await context.close();
  }
});

test('a full storage quota: the player is told once, along the bottom, the last whole copy stays, and saving goes on once there is room', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    // A real quota of 1 MB, which the browser takes only while the origin is open and has stored
    // nothing yet.
    await page.goto(site.url + 'page.css');
    const protocol = await page.createCDPSession();
    const origin = new URL(site.url).origin;
    await protocol.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1000000});
    await openGame(browser, site, {page, query: '?scene=Level_1'});
    await gameReady(page);
    await page.evaluate(() => window.deflect.stored());
    const before = await storedContents(page);
    assert.ok(before['/data/deflect/settings.sqlite3'], 'the first copy fits');

    // A play log too long for the room left: the copy that holds it is refused whole.
    assert.equal((await settings(page, 'set', 'PlayLogs', 'string', 'x'.repeat(1500000))).status, 0);
    const said = await notice(page);
    assert.equal(said && said.text, 'Your progress is not being saved: this browser has no room left for it.',
                 page.deflectLog.join('\n'));
    assert.deepEqual(await storedContents(page), before, 'the last whole copy stays');
    const state = await dump(page);
    const viewport = page.viewport();
    for (const name of ['TextTimeLeft', 'BtPause']) {
      const [, height] = fields(state, name, 'UiRect').size;
      const lowest = onScreen(viewport, object(state, name).position[0], object(state, name).position[1] - height / 2).y;
      assert.ok(lowest <= said.box.top, `the notice (${JSON.stringify(said.box)}) covers ${name}`);
    }
    assert.ok(said.box.bottom <= viewport.height, 'on screen');
    // Refused again: still tried, not said again.
    assert.equal((await settings(page, 'set', 'Difficulty', 'int', '1')).status, 0);
    const log = page.deflectLog;
    assert.ok(log.filter((line) => /progress could not be kept: QuotaExceededError/.test(line)).length >= 2, log.join('\n'));
    assert.equal(log.filter((line) => /deflect: Your progress is not being saved/.test(line)).length, 1, log.join('\n'));

    await protocol.send('Storage.overrideQuotaForOrigin', {origin});
    assert.equal((await settings(page, 'set', 'PlayLogs', 'string', 'room again')).status, 0);
    await openGame(browser, site, {page});
    await gameReady(page);
    const reloaded = await waitForScene(page, 'TitleScreenScene');
    assert.equal(reloaded.settings.PlayLogs.string, 'room again');
    assert.deepEqual(reloaded.settings.Difficulty, {int: 1}, 'the refused change, kept at last');
  } finally {
    await context.close();
  }
});

test('site data blocked: the page says once that progress is not kept, the quit panel says the same, and the game plays', async () => {
  const blocking = await launchBrowser({blockSiteData: true});
  try {
    const page = await openGame(blocking, site);
    await gameReady(page);
    const state = await waitForScene(page, 'TitleScreenScene');
    const said = await notice(page);
    assert.equal(said && said.text, 'This browser does not let the game keep your progress: it is lost when you leave.');
    assert.equal(fields(state, 'TextOfPanelQuit', 'Text').text, 'This browser does not keep your progress.');
    assert.ok(!page.deflectLog.some((line) => /TypeError/.test(line)), page.deflectLog.join('\n'));
    const frame = state.frame;
    await waitFor(page, (s) => s.frame > frame + 30, {what: 'the game going on'});
  } finally {
    await blocking.close();
  }
});

test('a private window: the quit panel does not promise the progress to this device', async () => {
  const {context, page} = await openFreshGame(browser, site);
  try {
    const state = await waitFor(page, (s) => s.scene === 'TitleScreenScene' &&
      fields(s, 'TextOfPanelQuit', 'Text').text !== 'Your progress is kept on this device.',
    {what: 'the page\'s words on the quit panel'});
    assert.equal(fields(state, 'TextOfPanelQuit', 'Text').text,
                 'Your progress is kept in this browser, but a private window forgets it.');
    assert.equal(await notice(page), null, 'nothing said until something goes wrong');
  } finally {
    await context.close();
  }
});
