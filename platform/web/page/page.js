// The page around the game: the run's options from the address, the loading bar, the back
// gesture, and the hooks tests use (window.deflect).
'use strict';

// Query keys the page passes on as command-line words; paths are inside the page's own data.
// A link's value never becomes a word of its own ("--seed=VALUE"), so no link names another
// option.
const kOptions = ['scene', 'platform', 'seed', 'clock'];
const kDataPaths = ['script', 'config'];

// A link the game cannot open: said as the link's fault, with the way to the game itself.
class BadLink extends Error {}

// The game-services server gets the player's account token, and any link can carry a query: the
// page names only a server of its own origin or of this machine. The game then checks it as the
// desktop's --server (plain http only to this machine).
function serverWords(address) {
  let url;
  try {
    url = new URL(address);
  } catch (error) {
    throw new BadLink(`server: '${address}' is not an address`);
  }
  const loopback = url.hostname === 'localhost' || url.hostname === '[::1]' ||
                   /^127\.\d+\.\d+\.\d+$/.test(url.hostname);
  if (url.origin !== location.origin && !loopback) {
    throw new BadLink(`server: '${address}' is neither this page's origin nor this machine`);
  }
  return ['--server=' + address];
}

function runArguments(query) {
  // A player's page is the phone the game was made for: every path of it plays.
  const words = query.has('platform') ? [] : ['--platform', 'android'];
  for (const key of kOptions) {
    if (query.has(key)) words.push(`--${key}=${query.get(key)}`);
  }
  // A scene is a name, never a path.
  if (query.has('scene') && !/^[A-Za-z0-9_]+$/.test(query.get('scene'))) {
    throw new BadLink(`scene: '${query.get('scene')}' is not the name of a scene`);
  }
  if (query.has('server')) words.push(...serverWords(query.get('server')));
  for (const key of kDataPaths) {
    if (!query.has(key)) continue;
    const path = query.get(key);
    if (path.split('/').includes('..') || path.startsWith('/')) {
      throw new BadLink(`${key}: a path inside the game's data, without '..'`);
    }
    words.push(`--${key}=/game/${path}`);
  }
  return words;
}

const loading = document.getElementById('loading');
const errorLines = [];

function showFailure(text) {
  loading.style.display = '';
  loading.classList.add('failed');
  document.getElementById('loading-text').textContent = text;
}

function showBadLink(problem) {
  showFailure(`This link does not open the game (${problem}).`);
  const plain = document.createElement('a');
  plain.href = location.pathname;
  plain.textContent = 'Play deflect';
  plain.id = 'loading-plain';
  loading.appendChild(plain);
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: [],
  print: (text) => console.log(text),
  printErr: (text) => {
    console.error(text);
    errorLines.push(text);
  },
  // Emscripten reports the data download as "Downloading data... (done/total)".
  setStatus: (text) => {
    const progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (progress) {
      const share = Number(progress[1]) / Math.max(Number(progress[2]), 1);
      document.getElementById('loading-fill').style.width = `${Math.round(share * 100)}%`;
    }
    if (text) document.getElementById('loading-text').textContent = progress ? 'Loading' : text;
  },
  onRuntimeInitialized: () => {
    document.getElementById('loading-fill').style.width = '100%';
  },
  // The first frame is drawn: the game takes the screen.
  deflectPage: {
    firstFrame: null,
    shown() {
      if (this.firstFrame !== null) return;
      this.firstFrame = performance.now();
      loading.style.display = 'none';
      followPresence();
      // The files kept for offline play, once the game runs: its own download comes first.
      if (navigator.serviceWorker) {
        navigator.serviceWorker.register('service-worker.js')
          .catch((error) => console.error('deflect: no offline copy: ' + error));
      }
    },
    // A word of the link that the game refused (a seed that is no number, a locked level).
    badLink(problem) {
      showBadLink(problem.replace(/^--/, ''));
    },
    failed() {
      if (loading.classList.contains('failed')) return;
      showFailure(errorLines.filter((line) => line.startsWith('deflect:')).join('\n') ||
                  'The game could not go on.');
    },
    // A problem the game plays on through (the browser does not keep the data), said once, at
    // the bottom of the screen where no button is, for a while.
    warn(text) {
      console.error('deflect: ' + text);
      const notice = document.getElementById('notice');
      notice.textContent = text;
      notice.classList.add('shown');
      clearTimeout(this.noticeTimer);
      this.noticeTimer = setTimeout(() => notice.classList.remove('shown'), 8000);
    },
    // Another tab keeps the game's data: this one waits for the player to play here. A tab the
    // game was taken from stops where it is.
    openElsewhere(takenFromHere, playHere) {
      if (takenFromHere) {
        if (Module.pauseMainLoop) Module.pauseMainLoop();
        if (Module._deflect_leave) Module._deflect_leave();
      }
      document.getElementById('elsewhere-text').textContent = takenFromHere
        ? 'deflect is now open in another tab.' : 'deflect is open in another tab.';
      document.getElementById('elsewhere').classList.add('shown');
      document.getElementById('elsewhere-play').onclick = playHere;
    },
    // This tab holds the game's data (again).
    playingHere() {
      document.getElementById('elsewhere').classList.remove('shown');
    },
    ended() {
      loading.style.display = '';
      document.getElementById('loading-bar').style.display = 'none';
      document.getElementById('loading-text').textContent = 'The game has ended. Reload the page to play again.';
    },
  },
  onAbort: (what) => showFailure('The game stopped: ' + what),
};

try {
  Module.arguments = runArguments(new URLSearchParams(location.search));
  const game = document.createElement('script');
  game.src = 'deflect.js';
  game.async = true;
  document.body.appendChild(game);
} catch (error) {
  if (error instanceof BadLink) {
    showBadLink(error.message);
  } else {
    showFailure(String(error.message));
  }
}

// On a phone a touch also takes the whole screen, turned to landscape where the browser allows
// it (Android's do, in full screen): the first touch, and the first after each time the player
// left full screen. A refusal leaves the page as it is.
if (matchMedia('(pointer: coarse)').matches) {
  addEventListener('touchend', () => {
    const screenElement = document.documentElement;
    if (document.fullscreenElement || !screenElement.requestFullscreen) return;
    screenElement.requestFullscreen({navigationUI: 'hide'})
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  });
}

// A player who looks away (another tab, another app, the phone turned upright under the request
// to turn it) finds a running level paused and the sound stopped; on return the pause panel
// waits for them.
const upright = matchMedia('(orientation: portrait) and (pointer: coarse)');
function followPresence() {
  if (Module.deflectStorage.state === 'elsewhere') return;
  const away = document.visibilityState === 'hidden' || upright.matches;
  if (away && Module._deflect_leave) Module._deflect_leave();
  if (!away && Module._deflect_return) Module._deflect_return();
}
document.addEventListener('visibilitychange', followPresence);
upright.addEventListener('change', followPresence);

// The browser's back gesture (or button) is the game's back key; the page stays where it is.
history.pushState({deflect: true}, '');
addEventListener('popstate', () => {
  history.pushState({deflect: true}, '');
  if (Module._deflect_back) Module._deflect_back();
});

// Texts go in on the heap: ccall's own copies go on the stack, which a long one overflows.
function callText(name, ...args) {
  const texts = args.map((text) => Module.allocateUTF8(text));
  try {
    return Module.ccall(name, 'string', texts.map(() => 'number'), texts);
  } finally {
    texts.forEach((text) => Module._free(text));
  }
}

// Hooks for tests: the same state dump as the desktop's --dump, `deflect settings ...` on the
// page's data folder, and a promise for the kept data being in IndexedDB.
window.deflect = {
  ready: () => Module.deflectPage.firstFrame !== null,
  firstFrameAt: () => Module.deflectPage.firstFrame,
  dump: () => {
    const text = callText('deflect_dump');
    return text ? JSON.parse(text) : null;
  },
  settings: (...words) => JSON.parse(callText('deflect_settings', JSON.stringify(words))),
  // Script lines as a --script file holds them; throws with the problem of a bad one.
  play: (script) => {
    const problem = callText('deflect_play', script);
    if (problem) throw new Error(problem);
  },
  stored: () => Module.deflectStorage.idle,
  errors: () => errorLines.slice(),
};
