// Debian's chromium, headless, through puppeteer-core: found on PATH, or named by
// DEFLECT_CHROMIUM. Each browser gets a new empty profile, so its IndexedDB starts empty.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

function findChromium() {
  if (process.env.DEFLECT_CHROMIUM) return process.env.DEFLECT_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH; set DEFLECT_CHROMIUM to one');
}

// blockSiteData: the profile lets no page keep data, as a player's setting can.
export async function launchBrowser({blockSiteData = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'deflect-chromium-'));
  if (blockSiteData) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default/Preferences'),
                     JSON.stringify({profile: {default_content_setting_values: {cookies: 2}}}));
  }
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
    // A tab behind another would be slowed down.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}
