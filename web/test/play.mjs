// Plays the web build in headless Chromium like a player: opens the page,
// checks it fills the window and follows a resize, taps Play, opens the flags
// category, spells the first answer letter by letter, sees the win popup, then
// reloads and finds the progress kept. Also checks the page's packed size and
// reports the time from page load to a menu that takes taps.
// Screenshots of each step go to SHOTS_DIR (default: BUILD_DIR/../web-test).
// Usage: node web/test/play.mjs BUILD_DIR [SHOTS_DIR]
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const dir = process.argv[2];
if (!dir || !existsSync(join(dir, 'index.html'))) {
  console.error('usage: node web/test/play.mjs BUILD_DIR (with index.html in it)');
  process.exit(2);
}
const shots = process.argv[3] || join(dir, '..', 'web-test');
mkdirSync(shots, { recursive: true });
const sizeGoalBytes = 8 * 1024 * 1024;
const startGoalMs = 2000;
const patienceMs = 60000;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// ---- the page, served from the build folder ------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  const file = normalize(join(dir, name === '/' ? 'index.html' : name));
  if (!file.startsWith(normalize(dir) + sep) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// ---- Chromium over the DevTools protocol, on a pipe --------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'pq-chromium-'));
const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
  '--no-default-browser-check', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader', '--window-size=540,960', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
const browser = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => {
  const lines = String(d).split('\n').filter((l) => l && !l.includes('dbus'));
  if (lines.length) browserLog = (browserLog + lines.join('\n') + '\n').slice(-4000);
});
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const pending = new Map();
const listeners = [];
let buffered = '';
fromBrowser.on('data', (chunk) => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
    } else {
      for (const l of listeners) l(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

let session;
const pageErrors = [];
listeners.push((m) => {
  if (m.sessionId !== session) return;
  if (m.method === 'Runtime.exceptionThrown') pageErrors.push(m.params.exceptionDetails.exception?.description
    || m.params.exceptionDetails.text);
  if (m.method === 'Runtime.consoleAPICalled' && process.env.PQ_WEB_VERBOSE)
    console.log('page:', m.params.args.map((a) => a.value ?? a.description).join(' '));
});
const page = (method, params) => send(method, params, session);

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Waits, frame by frame in the page, until the game's state satisfies test (a
// JavaScript expression over `s`); resolves with performance.now() at that frame.
function waitFor(test, what) {
  return evaluate(`new Promise((resolve, reject) => {
    const start = performance.now();
    (function poll() {
      let s = null;
      try { if (Module.calledRun) s = JSON.parse(Module.ccall('pq_hook_state', 'string', [], [])); } catch (e) {}
      if (s && (${test})) return resolve(performance.now());
      if (performance.now() - start > ${patienceMs}) return reject(new Error('timed out waiting for ${what}'));
      requestAnimationFrame(poll);
    })();
  })`);
}

// Where a device pixel (top-left origin) of the game's screen is on the page:
// the screen is letterboxed into the canvas, keeping its shape.
async function pageSpot(device) {
  return evaluate(`(() => {
    const s = JSON.parse(Module.ccall('pq_hook_state', 'string', [], []));
    const r = Module.canvas.getBoundingClientRect();
    const k = Math.min(r.width / s.width, r.height / s.height);
    return { x: r.left + (r.width - s.width * k) / 2 + ${device.x} * k,
             y: r.top + (r.height - s.height * k) / 2 + ${device.y} * k };
  })()`);
}

async function objectAt(path) {
  return evaluate(`JSON.parse(Module.ccall('pq_hook_point', 'string', ['string'], [${JSON.stringify(path)}]))`);
}

async function click(device) {
  const p = await pageSpot(device);
  await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
  await page('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  await frames(2);
  await page('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  await frames(2);
}

async function touch(device) {
  const p = await pageSpot(device);
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await frames(2);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(2);
}

const frames = (n) => evaluate(`new Promise((resolve) => {
  let left = ${n};
  (function next() { if (--left < 0) resolve(); else requestAnimationFrame(next); })();
})`);

async function shot(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(shots, `${name}.png`), Buffer.from(data, 'base64'));
}

async function tapObject(path, how = click) {
  const o = await objectAt(path);
  if (!o) throw new Error(`nothing to tap at ${path}`);
  await how(o);
}

// On a first start the game asks for a language: English, as a player picks it.
async function chooseLanguage() {
  await frames(5);
  const list = await objectAt('Canvas/LanguagePopup/Card/Languages');
  if (!list) return false;
  const english = list.children.find((c) => c.texts.includes('ENGLISH'));
  if (!english) throw new Error('the language list has no ENGLISH');
  await click(english);
  await frames(5);
  return true;
}

async function open() {
  await page('Page.navigate', { url });
  return waitFor('s.menu', 'the main menu');
}

async function openFlags() {
  await tapObject('Canvas/Buttons/Play', touch);
  await waitFor('s.browser', 'the category browser');
  await frames(5);
  if (await objectAt('Content/Group World')) {
    await tapObject('Content/Group World');
    await frames(5);
  }
}

let exitCode = 1;
try {
  const { targetInfos } = await send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true }));
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });

  // Size of what the page downloads, compressed as a web server would send it.
  let packed = 0;
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data'])
    packed += gzipSync(readFileSync(join(dir, f)), { level: 9 }).length;
  check(packed <= sizeGoalBytes, `page packed size ${(packed / 1048576).toFixed(2)} MB gzipped (goal 8 MB)`);

  const readyMs = await open();
  // A figure, not a check: the machine's load decides it as much as the page.
  const t = await evaluate('Module.pqTimes');
  console.log(`time page load to interactive menu ${Math.round(readyMs)} ms (goal ${startGoalMs} ms; ` +
    `files unpacked at ${Math.round(t.preRun)} ms, saved data read at ${Math.round(t.dataLoaded)} ms)`);

  // Answers split into what a reader sees as one letter, as on the desktop: a
  // letter with an accent that has no composed form, a flag of two regional
  // indicators, a family joined by zero-width joiners. Without the packed break
  // rules each code point would stand alone.
  const graphemes = await evaluate(`JSON.parse(Module.ccall('pq_hook_graphemes', 'string', ['string'],
    ['\u044B\u0301\u{1F1EB}\u{1F1F7}\u{1F468}\u200D\u{1F469}\u200D\u{1F467}ab']))`);
  check(JSON.stringify(graphemes) === JSON.stringify(['\u044B\u0301', '\u{1F1EB}\u{1F1F7}',
    '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}', 'a', 'b']),
    `letters split by the packed break rules (${graphemes.length} letters)`);

  // The canvas covers the page and its drawing buffer follows the page's size.
  const fills = () => evaluate(`(() => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, bw: c.width, bh: c.height, vw: innerWidth, vh: innerHeight };
  })()`);
  await frames(5);
  await shot('1-menu');
  let f = await fills();
  check(f.w === f.vw && f.h === f.vh && f.bw === f.vw && f.bh === f.vh,
    `canvas fills the page (${f.bw}x${f.bh} on ${f.vw}x${f.vh})`);
  await page('Emulation.setDeviceMetricsOverride', { width: 900, height: 700, deviceScaleFactor: 1, mobile: false });
  await frames(10);
  f = await fills();
  check(f.bw === 900 && f.bh === 700, `canvas follows a resize to 900x700 (${f.bw}x${f.bh})`);
  await shot('2-menu-resized');

  const audioState = () => evaluate(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`);
  // A browser may hold audio until the player's first gesture; suspend it as
  // such a browser would, and see the first tap wake it.
  const before = await evaluate(`(async () => {
    const c = Module.SDL2 && Module.SDL2.audioContext;
    if (!c) return 'none';
    await c.suspend();
    return c.state;
  })()`);
  check(before === 'suspended', `the game has opened its audio, held until a gesture (audio ${before})`);

  // Taps on the letterboxed, resized screen land where the game drew the buttons.
  check(await chooseLanguage(), 'a first start asks for the language');
  await openFlags();
  const after = await audioState();
  check(after === 'running', `sound starts at the first tap (audio ${after})`);
  await shot('3-browser');
  const card = await objectAt('Content/flags');
  check(card !== null, 'the flags card is on the browser');
  await page('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  await frames(10);
  await tapObject('Content/flags');
  await waitFor('s.scene === 1 && s.playing', 'the flags level');

  const points = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  check(Array.isArray(points) && points.length > 0, `the pool spells the answer (${points?.length} letters)`);
  await frames(30);
  await shot('4-level');
  for (const p of points || []) await click(p);
  await waitFor('s.win', 'the win popup');
  check(true, 'the win popup shows after the last letter');
  await frames(60);
  await shot('5-win');

  // The save reaches the browser's storage before the page goes.
  await evaluate(`new Promise((resolve) => {
    (function poll() { if (!Module.pqSyncing && !Module.pqSyncAgain) resolve(); else setTimeout(poll, 20); })();
  })`);
  const loaded = new Promise((resolve) => listeners.push((m) => {
    if (m.sessionId === session && m.method === 'Page.loadEventFired') resolve();
  }));
  await page('Page.reload', { ignoreCache: false });
  await loaded;
  await waitFor('s.menu', 'the main menu after a reload');
  check(!(await chooseLanguage()), 'the language chosen is kept after a reload');
  await openFlags();
  await shot('6-browser-after-reload');
  const kept = await objectAt('Content/flags');
  const progress = kept?.texts?.find((t) => /^\d+\/\d+$/.test(t));
  check(progress?.startsWith('1/') === true, `progress is kept after a reload (flags card shows ${progress})`);

  // The tab dies just as the next task's save is being stored: a new tab
  // finds the save as it was before or after it, and starts cleanly.
  await tapObject('Content/flags');
  await waitFor('s.scene === 1 && s.playing', 'the second flags level');
  const second = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  for (const p of second || []) await click(p);
  await waitFor('s.win', 'the second win popup');
  page('Page.crash').catch(() => {});
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  await send('Target.closeTarget', { targetId: target.targetId }).catch(() => {});
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId, flatten: true }));
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  await open();
  await chooseLanguage();
  await openFlags();
  const afterCrash = (await objectAt('Content/flags'))?.texts?.find((t) => /^\d+\/\d+$/.test(t));
  check(afterCrash?.startsWith('1/') === true || afterCrash?.startsWith('2/') === true,
    `a tab closed mid-save leaves the old or the new progress (flags card shows ${afterCrash})`);

  check(pageErrors.length === 0, `no script errors${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
  exitCode = failures ? 1 : 0;
} catch (e) {
  console.error(`FAIL ${e.message}`);
  if (pageErrors.length) console.error(`page errors: ${pageErrors.join('; ')}`);
  if (browserLog) console.error(`chromium said:\n${browserLog}`);
} finally {
  const exited = new Promise((resolve) => browser.once('exit', resolve));
  browser.kill();
  await exited;
  server.close();
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}
console.log(exitCode ? 'web test failed' : 'web test passed');
process.exit(exitCode);
