// The player looks away and comes back: a tab hidden behind another, with a level in play, and a
// phone's full screen left and taken again.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {
  closeHowToPlay, fields, kPhone, object, openFreshGame, startSite, tap, waitFor,
} from './support/game.js';

let site;
let browser;
let close;
before(async () => ({site, browser, close} = await startSite()));
after(() => close());

// Notes, for every audio callback, whether the tab was hidden and whether it gave any sound.
function listenToSound(page) {
  return page.evaluate(() => {
    window.soundHeard = [];
    const node = Module.SDL2.audio.scriptProcessorNode;
    const mix = node.onaudioprocess;
    node.onaudioprocess = (event) => {
      mix(event);
      const output = event.outputBuffer;
      let loud = false;
      for (let channel = 0; channel < output.numberOfChannels && !loud; ++channel) {
        loud = output.getChannelData(channel).some((sample) => sample !== 0);
      }
      window.soundHeard.push({hidden: document.visibilityState === 'hidden', loud});
    };
  });
}

test('a hidden tab pauses a level in play and stops the sound; back, the pause panel waits for the player', async () => {
  const {context, page} = await openFreshGame(browser, site, '?scene=Level_1');
  try {
    // Its tap is the touch that lets the browser start the sound.
    await closeHowToPlay(page);
    const inPlay = await waitFor(page, (state) => fields(state, 'Player', 'Player').isGravityExistent,
                                 {what: 'the ball in play'});
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audio && Module.SDL2.audioContext.state === 'running');
    await listenToSound(page);
    await page.waitForFunction(() => window.soundHeard.some((heard) => heard.loud));

    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    const hidden = await waitFor(page, (state) => state.panels.includes('PanelPause'),
                                 {what: 'the pause panel while hidden'});
    assert.equal(hidden.timeScale, 0);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    // A while behind the other tab.
    await other.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const count = () => (++frames === 120 ? resolve() : requestAnimationFrame(count));
      requestAnimationFrame(count);
    }));

    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible');
    const back = await waitFor(page, (state) => state.frame > hidden.frame + 60,
                               {what: 'a second of frames after the return'});
    assert.ok(back.panels.includes('PanelPause'), 'the pause panel is still up');
    assert.ok(object(back, 'CenterPanelOfPanelPause').active &&
              !object(back, 'PanelCircleResumeWaitingOfPanelPause').active, 'no countdown runs');
    assert.equal(back.timeScale, 0);
    assert.deepEqual(object(back, 'Player').position, object(hidden, 'Player').position, 'the ball stays');
    assert.ok(object(hidden, 'Player').position[1] !== object(inPlay, 'Player').position[1] ||
              object(hidden, 'Player').position[0] !== object(inPlay, 'Player').position[0],
              'the ball was moving before');
    const heard = await page.evaluate(() => window.soundHeard);
    assert.ok(!heard.some((h) => h.hidden && h.loud), 'no sound while hidden');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  } finally {
    await context.close();
  }
});

test('a phone turned upright is asked, over the whole game, to turn back, and a level in play pauses beneath', async () => {
  const {context, page} = await openFreshGame(browser, site, '?scene=Level_1');
  try {
    await closeHowToPlay(page);
    await waitFor(page, (state) => fields(state, 'Player', 'Player').isGravityExistent,
                  {what: 'the ball in play'});
    const turn = () => page.$eval('#turn', (element) => {
      const box = element.getBoundingClientRect();
      return getComputedStyle(element).display === 'none' ? null
        : {text: element.textContent, width: box.width, height: box.height};
    });
    assert.equal(await turn(), null, 'held sideways, nothing covers the game');
    await page.setViewport({width: kPhone.height, height: kPhone.width, hasTouch: true, isMobile: true});
    assert.deepEqual(await turn(), {text: 'Turn your phone sideways to play', width: kPhone.height, height: kPhone.width});
    const upright = await waitFor(page, (state) => state.panels.includes('PanelPause'), {what: 'the level paused'});
    await page.setViewport({...kPhone, hasTouch: true, isMobile: true});
    assert.equal(await turn(), null);
    const back = await waitFor(page, (state) => state.frame > upright.frame + 60, {what: 'a second of frames'});
    assert.ok(back.panels.includes('PanelPause'), 'the pause panel waits for the player');
  } finally {
    await context.close();
  }
});

test('a touch after leaving full screen asks for it again', async () => {
  const {context, page} = await openFreshGame(browser, site);
  try {
    const full = () => page.waitForFunction(() => document.fullscreenElement !== null);
    await waitFor(page, (s) => s.scene === 'TitleScreenScene', {what: 'the title'});
    // The backdrop's top left corner, where no button is.
    await tap(page, 60, 680);
    await full();
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
    await tap(page, 60, 680);
    await full();
  } finally {
    await context.close();
  }
});
