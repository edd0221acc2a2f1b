// The page against the real deflect-server (a private cluster, as the server's own tests start
// it), the page served from another origin that the server lists: the stage select signs in and
// submits the kept survival best, the Rank button shows the rank of the day, and another player
// reading the leaderboard sees that score. With the server stopped, a backup fails and the game
// plays on. A link naming a server elsewhere does not start.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './support/browser.js';
import {startGameServer} from './support/game_server.js';
import {servePage} from './support/server.js';
import {fields, gameReady, openGame, settings, tapUntil, tapUntilScene, waitFor} from './support/game.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageFolder = process.env.DEFLECT_WEB_BUILD || path.join(root, 'build-web');
const kLeaderboard = 'CgkIkP3v4dQLEAIQBw';  // the survival leaderboard, the game's default id
let site;
let gameServer;
let browser;

before(async () => {
  site = await servePage(pageFolder);
  gameServer = await startGameServer(new URL(site.url).origin);
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
  await gameServer.close();
  await site.close();
});

async function until(what, test, timeout = 20000) {
  for (const end = Date.now() + timeout; !(await test());) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const count = async (rows) => Number((await gameServer.query(`SELECT count(*) FROM ${rows}`))[0][0]);
const label = (state, name) => fields(state, name, 'Text').text;

// A player of the server's own, through its interface, as another game would be.
async function anotherPlayer() {
  const call = async (method, route, token, body) => {
    const answer = await fetch(gameServer.url + route, {
      method, body: body && JSON.stringify(body),
      headers: {'Content-Type': 'application/json', ...(token ? {Authorization: `Bearer ${token}`} : {})},
    });
    assert.ok(answer.ok, `${method} ${route}: ${answer.status}`);
    return answer.json();
  };
  const {token} = await call('POST', '/v1/players', null, {name: 'Joon'});
  return {
    topOfTheDay: () => call('GET', `/v1/leaderboards/${kLeaderboard}/scores?span=daily&start=top&rows=25`, token),
  };
}

test('the page signs in, submits its survival best, shows its rank, and another player sees the score; a stopped server fails a backup and the game plays on', async () => {
  const context = await browser.createBrowserContext();
  const query = `?scene=StageSelectScene&server=${encodeURIComponent(gameServer.url)}`;
  try {
    const page = await openGame(browser, site, {page: await context.newPage(), query});
    await gameReady(page);
    // The first sign-in makes the account; the stage select's first submission (its best, 0)
    // waits for the sign-in's answer, which the page keeps (the settings write below waits for
    // everything kept so far to be in IndexedDB).
    await until('the first submission', async () => await count('best_scores') > 0);
    assert.equal(await count('players'), 1);
    // A new account cannot hold a large survival score yet: this one was made long ago.
    await gameServer.query("UPDATE players SET created_at = now() - interval '100 years'");
    const set = await settings(page, 'set', 'BestSurvivalModeScore', 'int', '3400');
    assert.equal(set.status, 0, set.err);

    await openGame(browser, site, {page, query});
    await gameReady(page);
    await until('the kept best submitted', async () => await count('best_scores WHERE score = 3400') > 0);
    const ranked = await tapUntil(page, 'BtLoadAndShowUserRankOfGlobalRankingLeaderBoardOnSurvivalModePanel',
      (state) => label(state, 'GlobalRankingGPGSTextOnSurvivalModePanel') === '1', 'the rank of the day');
    assert.equal(label(ranked, 'GlobalRankingSuffix'), 'st');

    const {rows} = await (await anotherPlayer()).topOfTheDay();
    assert.deepEqual(rows.map((row) => [row.rank, row.score]), [[1, 3400]]);

    await gameServer.stop();
    await tapUntilScene(page, 'BtGoToOptionScene', 'Page_Options');
    await tapUntil(page, 'BtOpenPanelCautionBeforeBackUp',
      (state) => state.panels.includes('PanelCautionBeforeBackUp'), 'the backup\'s caution');
    await tapUntil(page, 'BtPlayGameCloudDataSave',
      (state) => state.panels.includes('PanelSavingDataToCloudIsFailed'), 'the failed backup');
    await tapUntil(page, 'BtClosePanelSavingDataToCloudIsFailed',
      (state) => !state.panels.includes('PanelSavingDataToCloudIsFailed'), 'the failed panel closed');
    await tapUntilScene(page, 'BtGoToTitleScreenScene', 'TitleScreenScene');
    assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('failed')),
                 false, 'the page shows no failure');
  } finally {
    await context.close();
  }
});

test('a link naming a server of another origin than the page\'s or this machine\'s does not start', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(browser, site, {
      page: await context.newPage(), query: '?server=https://scores.example.org'});
    await assert.rejects(gameReady(page),
                         /server: 'https:\/\/scores.example.org' is neither this page's origin nor this machine/);
  } finally {
    await context.close();
  }
});
