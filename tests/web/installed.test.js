// The page as a phone keeps it: served compressed, installable (the browser accepts its
// manifest and icons), and, once its service worker holds the files, started and played with the
// server gone, the record kept.
import assert from 'node:assert/strict';
import http from 'node:http';
import {after, before, test} from 'node:test';

import {gameReady, openGame, playSolution, startSite, waitForScene} from './support/game.js';

// A profile of its own, not a private one: a private window installs nothing.
let site;
let browser;
let close;
before(async () => ({site, browser, close} = await startSite()));
after(() => close());

// The headers and size of one file, as the server sends it to a browser taking `encodings`.
function fetchHead(url, encodings) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: {'Accept-Encoding': encodings}}, (answer) => {
      let bytes = 0;
      answer.on('data', (chunk) => { bytes += chunk.length; });
      answer.on('end', () => resolve({status: answer.statusCode, headers: answer.headers, bytes}));
    }).on('error', reject);
  });
}

test('the server sends the brotli or gzip copy a browser takes, with the file\'s own type', async () => {
  const cases = [
    ['deflect.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
    ['deflect.wasm', 'gzip', 'gzip', 'application/wasm'],
    ['deflect.wasm', 'identity', undefined, 'application/wasm'],
    ['deflect.data', 'br', 'br', 'application/octet-stream'],
    ['deflect.js', 'br', 'br', 'text/javascript; charset=utf-8'],
    ['', 'br', 'br', 'text/html; charset=utf-8'],
    ['manifest.webmanifest', 'gzip', 'gzip', 'application/manifest+json'],
    ['icon-512.png', 'br', undefined, 'image/png'],
  ];
  const plain = (await fetchHead(site.url + 'deflect.wasm', 'identity')).bytes;
  for (const [file, encodings, encoding, type] of cases) {
    const answer = await fetchHead(site.url + file, encodings);
    assert.equal(answer.status, 200, file);
    assert.equal(answer.headers['content-encoding'], encoding, `${file} for ${encodings}`);
    assert.equal(answer.headers['content-type'], type, file);
    assert.equal(answer.headers.vary, 'Accept-Encoding', file);
    assert.equal(Number(answer.headers['content-length']), answer.bytes, file);
  }
  assert.ok((await fetchHead(site.url + 'deflect.wasm', 'br')).bytes < plain / 2, 'the copy is smaller');
  assert.equal((await fetchHead(site.url + 'no-such-file.wasm', 'br')).status, 404);
});

test('installed, then offline: the game starts from the kept files, clears the first level, and keeps the record', async () => {
  const page = await openGame(browser, site);
  try {
    await gameReady(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const protocol = await page.createCDPSession();
    const {installabilityErrors} = await protocol.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await protocol.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);

    await site.close();
    await openGame(browser, site, {page});
    await gameReady(page);
    const cleared = await playSolution(browser, site, page);
    const record = cleared.settings.SaveData.string;
    assert.match(record, /_1:[ABC]_2:F/);
    await page.evaluate(() => window.deflect.stored());
    await openGame(browser, site, {page});
    await gameReady(page);
    const reloaded = await waitForScene(page, 'TitleScreenScene');
    assert.equal(reloaded.settings.SaveData.string, record);
  } finally {
    await page.close();
  }
});
