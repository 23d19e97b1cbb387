// The page around the game: where its saves live, its sound starting on the first touch, the
// fullscreen button, and the few settings a page address may choose.
'use strict';

const kSaveFolder = '/save';

function showStatus(text) {
  const status = document.getElementById('status');
  status.textContent = text;
  status.hidden = !text;
}

// The address may pick the random seed (?seed=7), so a test plays as the kept scripts do.
function gameArguments() {
  const args = ['--data-dir', kSaveFolder];
  const seed = new URLSearchParams(location.search).get('seed');
  if (seed !== null && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  return args;
}

// The save folder is the browser's storage (IndexedDB), read before the game starts. The game
// tells the page after each frame in which it wrote there; one copy at a time goes back, and a
// change during a copy makes one more.
const saves = { copying: false, again: false, copies: 0 };
function copySavesToStorage() {
  if (saves.copying) {
    saves.again = true;
    return;
  }
  saves.copying = true;
  FS.syncfs(false, (error) => {
    saves.copying = false;
    if (error) console.error('rubble: the saves could not be stored: ' + error);
    else saves.copies++;
    if (saves.again) {
      saves.again = false;
      copySavesToStorage();
    }
  });
}

function loadSavesFromStorage() {
  FS.mkdir(kSaveFolder);
  FS.mount(IDBFS, {}, kSaveFolder);
  Module.addRunDependency('saves');
  FS.syncfs(true, (error) => {
    if (error) console.error('rubble: the saves could not be read: ' + error);
    Module.removeRunDependency('saves');
  });
}

// Browsers start sound only from a touch or a key: the first one wakes the game's audio.
function resumeSoundOnFirstTouch() {
  const kinds = ['touchstart', 'touchend', 'pointerdown', 'keydown'];
  const resume = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'suspended') kinds.forEach((kind) => document.removeEventListener(kind, resume, true));
  };
  kinds.forEach((kind) => document.addEventListener(kind, resume, true));
}

function offerFullscreen() {
  const button = document.getElementById('fullscreen');
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  // Started from the home screen the page is already the whole screen.
  const standalone = matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
  if (!request || standalone) return;
  const update = () => { button.hidden = !!(document.fullscreenElement || document.webkitFullscreenElement); };
  button.addEventListener('click', () => {
    const asked = request.call(root, { navigationUI: 'hide' });
    if (asked && asked.catch) asked.catch(() => {});
    // Phones held upright play upright; where the browser cannot lock the turn, nothing changes.
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
  });
  document.addEventListener('fullscreenchange', update);
  document.addEventListener('webkitfullscreenchange', update);
  update();
}

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: gameArguments(),
  preRun: [loadSavesFromStorage],
  onRuntimeInitialized: () => showStatus(''),
  rubbleSaveChanged: copySavesToStorage,
  rubbleSaves: saves,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (text) showStatus(text); },
  onAbort: (what) => showStatus('The game stopped: ' + what),
};

resumeSoundOnFirstTouch();
offerFullscreen();
// A tab closed or sent away right after a save still keeps it.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden' && Module.calledRun) copySavesToStorage();
});
