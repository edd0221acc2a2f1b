// Links into the game: a value the game cannot take is the link's fault, said so with the way to
// the game itself; a link opens only what the stage select would.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {gameReady, openGame, settings, startSite, waitForScene} from './support/game.js';

let site;
let browser;
let close;
before(async () => ({site, browser, close} = await startSite()));
after(() => close());

// What the page shows in place of the game, once it shows something: {failure, plain link} or
// null when the game runs.
async function outcome(page) {
  await page.waitForFunction(() => (window.deflect && window.deflect.ready()) ||
                                   document.getElementById('loading').classList.contains('failed'));
  return page.evaluate(() => {
    if (!document.getElementById('loading').classList.contains('failed')) return null;
    const plain = document.getElementById('loading-plain');
    return {text: document.getElementById('loading-text').textContent,
            plain: plain && new URL(plain.href).search === '' ? plain.textContent : null};
  });
}

const kBadLinks = [
  ['?seed=abc', "This link does not open the game (seed: 'abc' is not a seed from 0 to 2^64-1)."],
  ['?clock=noon', /^This link does not open the game \(clock: 'noon' is not a local time like .*\)\.$/],
  ['?platform=ios', /^This link does not open the game \(platform: .*ios.*\)\.$/],
  ['?scene=../../data/x', "This link does not open the game (scene: '../../data/x' is not the name of a scene)."],
  ['?scene=Level_2', 'This link does not open the game (scene: Level_2 is not open yet; the stage select shows which are).'],
  ['?scene=SurvivalMode_0', 'This link does not open the game (scene: SurvivalMode_0 is not open yet; the stage select shows which are).'],
  ['?scene=Prototype1', 'This link does not open the game (scene: Prototype1 is not open yet; the stage select shows which are).'],
  ['?script=../x.script', "This link does not open the game (script: a path inside the game's data, without '..')."],
  ['?seed=1&scene=--help', "This link does not open the game (scene: '--help' is not the name of a scene)."],
];

test('a bad link says it is the link, and leads to the game', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    for (const [query, expected] of kBadLinks) {
      await openGame(browser, site, {page, query});
      const shown = await outcome(page);
      assert.ok(shown, `${query} opened the game`);
      if (expected instanceof RegExp) {
        assert.match(shown.text, expected, query);
      } else {
        assert.equal(shown.text, expected, query);
      }
      assert.equal(shown.plain, 'Play deflect', query);
    }
  } finally {
    await context.close();
  }
});

test('a link opens the levels the record opened, survival after a clear, and the front end', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(browser, site, {page: await context.newPage()});
    await gameReady(page);
    assert.equal((await settings(page, 'set', 'SaveData', 'string', '_1:B_2:F_3:F')).status, 0);
    assert.equal((await settings(page, 'set', 'SkippedLevels', 'string', '4')).status, 0);
    for (const scene of ['Level_1', 'Level_2', 'Level_5', 'SurvivalMode_0', 'StageSelectScene']) {
      await openGame(browser, site, {page, query: `?scene=${scene}`});
      assert.equal(await outcome(page), null, scene);
      await waitForScene(page, scene);
    }
    await openGame(browser, site, {page, query: '?scene=Level_3'});
    assert.ok(await outcome(page), 'Level_3 stays closed: Level_2 is not cleared');
  } finally {
    await context.close();
  }
});
