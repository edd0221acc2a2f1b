// Figures of the built page in headless chromium on this machine: the download's size, load to
// first drawn frame (fresh profiles, and again from the service worker's copy), the cost of a
// frame in play, and memory after visiting every level.
//   node bench/web/page_figures.js [BUILD-DIR] [--cpu N] [--link MBITS,MS] [--scale N]
//                                  [--only SECTIONS]
// BUILD-DIR defaults to build-web (served by scripts/web/serve_page.py, as scripts/serve-web.sh
// serves it); --cpu slows the page's CPU N times (DevTools' throttling), --link gives it a link of
// MBITS Mbit/s down with MS ms of latency, --scale a screen of N device pixels per CSS pixel; SECTIONS, comma-separated, of download, load, frames,
// memory (all by default). Needs tests/web's npm ci.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from '../../tests/web/support/browser.js';
import {servePage} from '../../tests/web/support/server.js';
import {
  closeHowToPlay, fields, gameReady, kPhone, openGame, settings, waitFor,
} from '../../tests/web/support/game.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const words = process.argv.slice(2);
const option = (name) => {
  const at = words.indexOf(name);
  if (at < 0) return null;
  const [value] = words.splice(at, 2).slice(1);
  return value;
};
const cpu = Number(option('--cpu') || 1);
const link = option('--link');
const scale = Number(option('--scale') || 1);
const sections = (option('--only') || 'download,load,frames,memory').split(',');
const folder = words[0] || path.join(root, 'build-web');
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const kPageFiles = ['deflect.wasm', 'deflect.data', 'deflect.js', 'index.html', 'page.js', 'page.css'];

function sizes() {
  const total = {plain: 0, gzip: 0, br: 0};
  for (const file of kPageFiles) {
    const bytes = fs.readFileSync(path.join(folder, file));
    const copy = (suffix, make) => (fs.existsSync(path.join(folder, file + suffix))
      ? fs.statSync(path.join(folder, file + suffix)).size : make(bytes).length);
    const gzip = copy('.gz', (b) => zlib.gzipSync(b, {level: 9}));
    const br = copy('.br', (b) => zlib.brotliCompressSync(b));
    total.plain += bytes.length;
    total.gzip += gzip;
    total.br += br;
    console.log(`  ${file.padEnd(13)} ${kib(bytes.length).padStart(9)}, gzip ${kib(gzip).padStart(9)}, brotli ${kib(br).padStart(9)}`);
  }
  console.log(`  all: ${mib(total.plain)}, gzip ${mib(total.gzip)}, brotli ${mib(total.br)}`);
}

const site = await servePage(folder);
const browser = await launchBrowser();

// The page's conditions: the CPU slowed, the link narrowed.
async function throttle(page) {
  const protocol = await page.createCDPSession();
  if (cpu !== 1) await protocol.send('Emulation.setCPUThrottlingRate', {rate: cpu});
  await protocol.send('Network.enable');
  if (link) {
    const [mbits, latency] = link.split(',').map(Number);
    await protocol.send('Network.emulateNetworkConditions', {
      offline: false, latency, downloadThroughput: mbits * 1e6 / 8, uploadThroughput: mbits * 1e6 / 8});
  }
  // What came over the wire, compressed as it was sent.
  page.wireBytes = 0;
  protocol.on('Network.loadingFinished', (event) => { page.wireBytes += event.encodedDataLength; });
  return protocol;
}

async function fresh(query = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await throttle(page);
  // Every animation-frame callback timed: the game's tick is one of them.
  await page.evaluateOnNewDocument(() => {
    window.frameCosts = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      window.frameCosts.push(performance.now() - start);
    });
  });
  await openGame(browser, site, {query, page, viewport: {...kPhone, deviceScaleFactor: scale}});
  await gameReady(page, 120000);
  return {context, page};
}

const describeTimes = (times) => {
  times.sort((a, b) => a - b);
  return `median ${quantile(times, 0.5).toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms`;
};

// From a fresh profile each time; then, in one profile, again once its service worker keeps the
// files.
async function loadTimes(runs) {
  const times = [];
  const wire = [];
  for (let i = 0; i < runs; ++i) {
    const {context, page} = await fresh();
    times.push(await page.evaluate(() => window.deflect.firstFrameAt()));
    wire.push(page.wireBytes);
    await context.close();
  }
  console.log(`  navigation to first drawn frame, ${runs} fresh profiles: ${describeTimes(times)}; ` +
              `${mib(Math.max(...wire))} over the wire`);
  if (!fs.existsSync(path.join(folder, 'service-worker.js'))) return;
  const {context, page} = await fresh();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 120000});
  const kept = [];
  for (let i = 0; i < runs; ++i) {
    page.wireBytes = 0;
    await openGame(browser, site, {page});
    await gameReady(page, 120000);
    kept.push(await page.evaluate(() => window.deflect.firstFrameAt()));
  }
  console.log(`  from the service worker's copy, ${runs} loads: ${describeTimes(kept)}; ` +
              `${kib(page.wireBytes)} over the wire`);
  await context.close();
}

function describeFrames(costs, wallMs) {
  costs.sort((a, b) => a - b);
  const busy = costs.reduce((sum, cost) => sum + cost, 0);
  return `${costs.length} frames: mean ${(busy / costs.length).toFixed(2)} ms, median ${quantile(costs, 0.5).toFixed(2)} ms, ` +
         `p95 ${quantile(costs, 0.95).toFixed(2)} ms, slowest ${costs[costs.length - 1].toFixed(2)} ms; ` +
         `main thread busy ${(100 * busy / wallMs).toFixed(1)}% of the time`;
}

async function framesFor(page, ms) {
  await page.evaluate(() => { window.frameCosts = []; });
  const started = Date.now();
  await settle(ms);
  return describeFrames(await page.evaluate(() => window.frameCosts), Date.now() - started);
}

// Level_1 played by its shipped solution: the frames of six seconds of play; then three seconds
// of its pause panel.
async function frameCost() {
  const solution = fs.readFileSync(path.join(root, 'scenes/solutions/Level_1.script'), 'utf8');
  const difficulty = /^# difficulty: *(\d+)/m.exec(solution)[1];
  const seed = (/^# seed: *(\d+)/m.exec(solution) || [null, '1'])[1];
  const {context, page} = await fresh();
  await settings(page, 'set', 'Difficulty', 'int', difficulty);
  await openGame(browser, site,
                 {page, query: `?scene=Level_1&seed=${seed}&script=scenes/solutions/Level_1.script`});
  await gameReady(page);
  await waitFor(page, (state) => state.scene === 'Level_1');
  console.log(`  in play, ${await framesFor(page, 6000)}`);
  await context.close();

  // Paused as soon as the ball is in play, before it can fall.
  const paused = await fresh('?scene=Level_1');
  await closeHowToPlay(paused.page);
  await waitFor(paused.page, (state) => fields(state, 'Player', 'Player').isGravityExistent);
  const now = await paused.page.evaluate(() => window.deflect.dump().realTime);
  await paused.page.evaluate((at) => window.deflect.play(`at ${at} click BtPause\n`), (now + 0.05).toFixed(2));
  await waitFor(paused.page, (state) => state.panels.includes('PanelPause'), {what: 'the pause panel'});
  await settle(500);
  console.log(`  paused, ${await framesFor(paused.page, 3000)}`);
  await paused.context.close();
}

// Each renderer process's resident size in kB, by process id.
function rendererResidentKiB() {
  const sizes = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer')) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      sizes.set(pid, Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
    } catch {
      // gone meanwhile
    }
  }
  return sizes;
}

// The window's memory tour (bench/memory_tour_script.sh), its times moved to start from `offset`.
function tourScript(offset) {
  const script = execFileSync(path.join(root, 'bench/memory_tour_script.sh'), {encoding: 'utf8'});
  return script.replace(/^at (\d+(?:\.\d+)?)/gm, (line, at) => `at ${(offset + Number(at)).toFixed(2)}`);
}

async function memoryTour() {
  const before = rendererResidentKiB();
  const {context, page} = await fresh();
  await settings(page, 'set', 'WhetherUserPlayedMoreThanOnce', 'bool', '1');
  await settings(page, 'set', 'Difficulty', 'int', '1');
  const record = execFileSync(path.join(root, 'bench/memory_tour_script.sh'), ['record'],
                              {encoding: 'utf8'}).trim();
  await settings(page, 'set', 'SaveData', 'string', record);
  await openGame(browser, site, {page, query: '?scene=SurvivalMode_0'});
  await gameReady(page);
  const launched = await page.evaluate(() => window.deflect.dump().realTime);
  await page.evaluate((script) => window.deflect.play(script), tourScript(launched));
  const seen = new Set();
  for (const end = Date.now() + 135000; Date.now() < end;) {
    const state = await page.evaluate(() => window.deflect.dump());
    seen.add(state.scene);
    if (state.scene === 'StageSelectScene' && seen.has('Level_30')) break;
    await settle(500);
  }
  await settle(2000);
  const memory = await page.evaluate(() => ({wasm: HEAP8.length, js: performance.memory.usedJSHeapSize}));
  console.log(`  scenes seen: ${seen.size} (${[...seen].filter((s) => s.startsWith('Level_')).length} levels)`);
  // The processes that came with the tour's page are the page's.
  const pages = [...rendererResidentKiB()].filter(([pid]) => !before.has(pid));
  const resident = pages.map(([, size]) => mib(size * 1024)).join(' + ');
  console.log(`  wasm memory ${mib(memory.wasm)}, JS heap in use ${mib(memory.js)}, ` +
              `the page's renderer process resident: ${resident || 'not found'}`);
  await context.close();
}

console.log(`CPU ${cpu}x slower${link ? `, a link of ${link.replace(',', ' Mbit/s, ')} ms` : ''}, ` +
            `${scale} device pixels per CSS pixel`);
if (sections.includes('download')) {
  console.log('download:');
  sizes();
}
if (sections.includes('load')) {
  console.log('load:');
  await loadTimes(5);
}
if (sections.includes('frames')) {
  console.log('frame cost (Level_1, its solution):');
  await frameCost();
}
if (sections.includes('memory')) {
  console.log('memory after every level (about 130 s):');
  await memoryTour();
}
await browser.close();
await site.close();
