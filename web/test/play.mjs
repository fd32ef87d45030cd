// Plays the web build in headless Chromium like a player: opens the page,
// checks it fills the window and follows a resize, taps Play, opens the flags
// category, spells the first answer letter by letter, sees the win popup, then
// reloads and finds the progress kept. The promotion list and its pictures come
// from tools/promo-server, another origin, through the page's fetch; the
// engine's requests meet a table of answers and faults; three tasks of the
// pixel mode are played and kept over a reload. Also checks the page's packed
// size and reports the time from page load to a menu that takes taps.
// Screenshots of each step go to SHOTS_DIR (default: BUILD_DIR/../web-test).
// Usage: node web/test/play.mjs BUILD_DIR [SHOTS_DIR]
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const dir = process.argv[2];
if (!dir || !existsSync(join(dir, 'index.html'))) {
  console.error('usage: node web/test/play.mjs BUILD_DIR (with index.html in it)');
  process.exit(2);
}
const root = fileURLToPath(new URL('../..', import.meta.url));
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
// Beside the page, /net/ answers the engine's requests of the request table:
// bodies, a redirect, an error status, bodies over the limit with and without a
// declared length, a server that never answers, pictures and bytes that are none.
const limitBytes = 1 << 20;
const net = {
  '/net/text': (res) => res.writeHead(200, { 'Content-Type': 'text/plain' }).end('three\nshort\nlines'),
  '/net/moved': (res) => res.writeHead(302, { Location: '/net/text' }).end(),
  '/net/missing': (res) => res.writeHead(404, { 'Content-Type': 'text/plain' }).end('missing'),
  '/net/huge': (res) => res.writeHead(200, { 'Content-Length': 2 * limitBytes }).end(Buffer.alloc(2 * limitBytes)),
  '/net/huge-chunked': (res) => {
    res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    for (let k = 0; k < 32; ++k) res.write(Buffer.alloc(limitBytes / 16));
    res.end();
  },
  '/net/stall': (res) => stalled.push(res),
  '/net/picture.png': (res) => res.writeHead(200, { 'Content-Type': 'image/png' })
    .end(readFileSync(join(root, 'assets', 'Resources', 'flags', '1.png'))),
  '/net/photo.jpg': (res) => res.writeHead(200, { 'Content-Type': 'image/jpeg' })
    .end(readFileSync(join(root, 'tests', 'fuzz', 'corpus', 'picture', 'progressive.jpg'))),
  '/net/not-a-picture.png': (res) => res.writeHead(200, { 'Content-Type': 'image/png' }).end('just text'),
};
const stalled = [];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  if (net[name]) return net[name](res);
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

// Another origin that does not let pages read its answers, and a port nobody listens on.
const listen = async (s) => { await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve)); return s.address().port; };
const bare = createServer((req, res) => res.writeHead(200, { 'Content-Type': 'text/plain' }).end('not for pages'));
const bareUrl = `http://127.0.0.1:${await listen(bare)}/secret`;
const gone = createServer();
const refusedUrl = `http://127.0.0.1:${await listen(gone)}/refused`;
await new Promise((resolve) => gone.close(resolve));

// ---- the promotion server, where the packed settings point -------------------------------
const promoAddress = new URL(JSON.parse(readFileSync(join(root, 'assets', 'settings.json'), 'utf8')).moreGamesTxtFileUrl);
const promoServer = spawn(process.execPath, [join(root, 'tools', 'promo-server'), '--port', promoAddress.port],
  { stdio: ['ignore', 'pipe', 'pipe'] });
let promoLog = '';
const promoReady = new Promise((resolve, reject) => {
  promoServer.stdout.on('data', (d) => { promoLog += d; if (promoLog.includes('Promotion list with')) resolve(); });
  promoServer.stderr.on('data', (d) => { promoLog += d; });
  promoServer.once('exit', () => reject(new Error(`tools/promo-server did not start on port ${promoAddress.port}:\n${promoLog}`)));
});
const promoExited = new Promise((resolve) => promoServer.once('exit', resolve));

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

// In the page: a hook's answer, parsed.
const hook = `const hook = (name, ...args) => JSON.parse(Module.ccall(name, 'string', args.map((a) =>
  typeof a === 'number' ? 'number' : 'string'), args));`;

// Waits, frame by frame in the page, until value (a JavaScript expression over
// the game's state `s`, the task screen's `l` and `at(path)`, the object at a
// path) is truthy; resolves with it, or with performance.now() at that frame
// when it is just true.
function waitUntil(value, what) {
  return evaluate(`new Promise((resolve, reject) => {
    ${hook}
    const start = performance.now();
    (function poll() {
      let v = null;
      try {
        if (Module.calledRun) {
          const s = hook('pq_hook_state'), l = hook('pq_hook_level'), at = (path) => hook('pq_hook_point', path);
          v = (${value});
        }
      } catch (e) {}
      if (v) return resolve(v === true ? performance.now() : v);
      if (performance.now() - start > ${patienceMs}) return reject(new Error('timed out waiting for ${what}'));
      requestAnimationFrame(poll);
    })();
  })`);
}
const waitFor = (test, what) => waitUntil(`s && (${test})`, what);
const waitForObject = (path) => waitUntil(`at(${JSON.stringify(path)})`, path);
const levelState = () => evaluate(`(() => { ${hook} return hook('pq_hook_level'); })()`);
const gameState = () => evaluate(`(() => { ${hook} return hook('pq_hook_state'); })()`);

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
  const english = list.children.find((c) => c.texts.includes('English'));
  if (!english) throw new Error('the language list has no English');
  await click(english);
  await frames(5);
  return true;
}

// The consent dialog of a first start: the choice in force is confirmed, then
// its second page. True when it was asked.
async function confirmConsent() {
  const confirm = 'Canvas/GDPR_dialog/Card/Confirm';
  if (!(await objectAt(confirm))) return false;
  for (let page = 0; page < 2 && (await objectAt(confirm)); ++page) {
    await tapObject(confirm);
    await frames(20);
  }
  check(!(await objectAt('Canvas/GDPR_dialog')), 'the consent dialog closes once confirmed');
  return true;
}

// A tutorial pointer over the task goes at the first key after its first
// second, as for a player at a desk (shift: a key the level does not use).
async function dismissPointers() {
  const l = await levelState();
  if (!l.pointers) return;
  await waitUntil('l.pointersReady', 'the tutorial pointer to take a key');
  for (const type of ['rawKeyDown', 'keyUp'])
    await page('Input.dispatchKeyEvent', { type, key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16 });
  await frames(5);
  check((await levelState()).pointers === 0, 'the tutorial pointer goes at a key');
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

// From the browser, shows the card of a category: back to the groups if a
// group is open, then into the group that holds it.
async function showCard(name) {
  if (await objectAt(`Content/${name}`)) return;
  if (!(await objectAt('Content/Group World')) && (await objectAt('Canvas/Directories/Header/Back'))) {
    await tapObject('Canvas/Directories/Header/Back');
    await frames(5);
  }
  const groups = ((await objectAt('Content'))?.children || []).filter((c) => c.name.startsWith('Group '));
  for (const group of groups) {
    await tapObject(`Content/${group.name}`);
    await frames(5);
    if (await objectAt(`Content/${name}`)) return;
    await tapObject('Canvas/Directories/Header/Back');
    await frames(5);
  }
  throw new Error(`no group of the browser holds ${name}`);
}

const progressOf = async (name) => (await objectAt(`Content/${name}`))?.texts?.find((t) => /^\d+\/\d+$/.test(t));

// The promotion panel's twelve buttons, each with a downloaded 512x512 picture and a link to open.
// A start may open the panel twice a frame apart (the client and the menu each
// ask once); it is looked at once both had their turn.
async function checkPromotionPanel(how) {
  await waitForObject('Canvas/MoreGamesPanel/Card/Grid');
  await frames(60);
  const grid = await objectAt('Canvas/MoreGamesPanel/Card/Grid');
  const filled = grid.children.filter((c) => c.interactable && c.picture?.[0] === 512 && c.picture?.[1] === 512);
  check(grid.children.length === 12 && filled.length === 12,
    `the promotion panel shows its pictures ${how} (${filled.length} of ${grid.children.length})`);
}

async function closePromotionPanel() {
  // Some starts of the install also show the single-app promotion over it: a player closes that first.
  const single = await objectAt('Canvas/PromotionPanel/Card');
  if (single) {
    console.log(`     (a start with the single-app promotion: ${single.texts.filter((t) => t).join(', ')})`);
    await tapObject('Canvas/PromotionPanel/Card/Close');
    await frames(5);
    check(!(await objectAt('Canvas/PromotionPanel')), 'the single-app promotion closes');
  }
  await tapObject('Canvas/MoreGamesPanel/Card/Close');
  await frames(5);
  check(!(await objectAt('Canvas/MoreGamesPanel')), 'the promotion panel closes');
}

// The page saved its last state in the browser's storage.
const stored = () => evaluate(`new Promise((resolve) => {
  (function poll() { if (!Module.pqSyncing && !Module.pqSyncAgain) resolve(); else setTimeout(poll, 20); })();
})`);

async function reload() {
  await stored();
  const loaded = new Promise((resolve) => listeners.push((m) => {
    if (m.sessionId === session && m.method === 'Page.loadEventFired') resolve();
  }));
  await page('Page.reload', { ignoreCache: false });
  await loaded;
  await waitFor('s.menu', 'the main menu after a reload');
}

// The engine's requests over the page's fetch, each case sent at once and
// collected as the frames run: what it asks and how it must end.
const requestCases = [
  { what: 'a text', url: `${url}net/text`, result: 'Success', status: 200, bytes: 17 },
  { what: 'a redirect, followed', url: `${url}net/moved`, result: 'Success', status: 200, bytes: 17 },
  { what: 'an error status', url: `${url}net/missing`, result: 'ProtocolError', status: 404, error: 'HTTP 404 Not Found' },
  { what: 'a declared length over the limit', url: `${url}net/huge`, result: 'ConnectionError', bytes: 0,
    error: `Response larger than the limit of ${limitBytes} bytes` },
  { what: 'a streamed body over the limit', url: `${url}net/huge-chunked`, result: 'ConnectionError', bytes: 0,
    error: `Response larger than the limit of ${limitBytes} bytes` },
  { what: 'a server that never answers', url: `${url}net/stall`, timeoutMs: 300, result: 'ConnectionError',
    error: 'Connection timed out after 300 milliseconds' },
  { what: 'a PNG picture', url: `${url}net/picture.png`, texture: true, result: 'Success', picture: [512, 512] },
  { what: 'a JPEG picture', url: `${url}net/photo.jpg`, texture: true, result: 'Success', picture: [24, 24] },
  { what: 'bytes that are no picture', url: `${url}net/not-a-picture.png`, texture: true,
    result: 'DataProcessingError', errorStart: 'The picture could not be decoded' },
  { what: 'a port nobody listens on', url: refusedUrl, result: 'ConnectionError', status: 0 },
  { what: 'another origin that does not allow the page', url: bareUrl, result: 'ConnectionError', bytes: 0 },
  { what: 'an address that is not the web', url: 'file:///etc/passwd', result: 'ConnectionError',
    error: 'Address refused: only http and https are requested' },
];

async function checkRequests() {
  const results = await evaluate(`new Promise((resolve, reject) => {
    ${hook}
    const ids = ${JSON.stringify(requestCases)}.map((c) => Module.ccall('pq_hook_request', 'number',
      ['string', 'number', 'number', 'number'], [c.url, c.texture ? 1 : 0, ${limitBytes}, c.timeoutMs || 10000]));
    const results = ids.map(() => null);
    const start = performance.now();
    (function poll() {
      ids.forEach((id, i) => { if (!results[i]) results[i] = hook('pq_hook_request_result', id); });
      if (results.every((r) => r)) return resolve(results);
      if (performance.now() - start > ${patienceMs}) return reject(new Error('timed out waiting for the requests'));
      requestAnimationFrame(poll);
    })();
  })`);
  requestCases.forEach((c, i) => {
    const r = results[i];
    const ok = r.result === c.result && (c.status === undefined || r.status === c.status) &&
      (c.bytes === undefined || r.bytes === c.bytes) && (c.error === undefined || r.error === c.error) &&
      (c.errorStart === undefined || r.error.startsWith(c.errorStart)) &&
      (c.picture === undefined || JSON.stringify(r.picture) === JSON.stringify(c.picture));
    check(ok, `request for ${c.what}: ${r.result} ${r.status}${r.error ? ' "' + r.error + '"' : ''}, ${r.bytes} bytes` +
      (r.picture ? `, picture ${r.picture.join('x')}` : ''));
  });
}

// Solves the task on the screen by tapping its letters and goes on to the next
// task from the win popup; the first task of the pixel mode is sharpened first.
async function solvePixelTask(task) {
  await waitUntil(`s.scene === 1 && s.playing && !s.win && l.task === ${task}`, `pixel task ${task}`);
  await dismissPointers();
  const l = await levelState();
  check(l.pixel, `task ${task} of fruit_food is the pixel mode`);
  if (task === 1) {
    const coins = (await gameState()).coins;
    check(l.sharpen !== null, 'the pixel mode offers its sharpen button');
    await click(l.sharpen);
    const after = await waitUntil(`l.stage > ${l.stage} && l`, 'the sharper picture');
    const spent = coins - (await gameState()).coins;
    check(spent > 0, `sharpening goes one stage on (stage ${l.stage} -> ${after.stage}) for ${spent} coins`);
    await frames(30);
    await shot('8-pixel-sharpened');
  }
  const points = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  if (!Array.isArray(points) || !points.length) throw new Error(`the pool cannot spell pixel task ${task}`);
  for (const p of points) await click(p);
  await waitFor('s.win', `the win popup of pixel task ${task}`);
  await frames(30);
  const go = (await objectAt('Main/WinPopup/Buttons/Continue')) ? 'Main/WinPopup/Buttons/Continue'
    : 'SimpleWinPopup/Card/Buttons/Continue';
  await tapObject(go);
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
  await frames(5);
  check(await confirmConsent(), 'a first start asks for consent after the language');

  // The promotion list and its thirteen pictures arrive from the promotion
  // server, through the page's fetch across origins; the pictures are decoded
  // and kept in the data folder's cache. (The panel fills on the next start:
  // the language choice started the menu again.)
  await promoReady;
  const promo = await waitUntil(`(() => { const p = hook('pq_hook_promotions');
    return p.records > 0 && p.cached >= p.records && p; })()`, 'the promotion pictures in the cache');
  const cachedFiles = await evaluate(`FS.readdir('/data/data/Images').filter((n) => /^Image\\d+\\.png$/.test(n)).length`);
  check(promo.records === 13 && promo.downloaded === 13 && cachedFiles === 13,
    `the promotion list arrives over the page's fetch (${promo.records} records, ${promo.downloaded} pictures, ` +
    `${cachedFiles} cached)`);

  await checkRequests();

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
  await dismissPointers();

  const points = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  check(Array.isArray(points) && points.length > 0, `the pool spells the answer (${points?.length} letters)`);
  await frames(30);
  await shot('4-level');
  for (const p of points || []) await click(p);
  await waitFor('s.win', 'the win popup');
  check(true, 'the win popup shows after the last letter');
  await frames(60);
  await shot('5-win');

  // The save reaches the browser's storage before the page goes; the
  // promotion server goes too, so the panel can only come from the cache.
  promoServer.kill();
  await promoExited;
  await reload();
  check(!(await chooseLanguage()), 'the language chosen is kept after a reload');
  check(!(await confirmConsent()), 'the consent given is kept after a reload');
  await checkPromotionPanel('from the cache the browser kept, the server gone');
  await shot('6-promotions-from-cache');
  await closePromotionPanel();
  await openFlags();
  await shot('7-browser-after-reload');
  const progress = await progressOf('flags');
  check(progress?.startsWith('1/') === true, `progress is kept after a reload (flags card shows ${progress})`);

  // Another mode: three tasks of the pixel category, one sharpened, then a
  // reload finds them solved and the coins as they were.
  await showCard('fruit_food');
  check((await progressOf('fruit_food')) === '0/14', 'the pixel category starts at 0/14');
  await tapObject('Content/fruit_food');
  for (let task = 1; task <= 3; ++task) await solvePixelTask(task);
  await waitUntil('s.scene === 1 && s.playing && l.task === 4', 'pixel task 4');
  const coinsBefore = (await gameState()).coins;
  await reload();
  await checkPromotionPanel('from the cache again');
  await closePromotionPanel();
  const coinsAfter = (await gameState()).coins;
  check(coinsAfter === coinsBefore, `coins are kept after a reload (${coinsBefore} before, ${coinsAfter} after)`);
  await openFlags();
  await showCard('fruit_food');
  await shot('9-pixel-after-reload');
  const pixelProgress = await progressOf('fruit_food');
  check(pixelProgress === '3/14', `pixel mode progress is kept after a reload (fruit_food card shows ${pixelProgress})`);
  await showCard('flags');

  // The tab dies just as the next task's save is being stored: a new tab
  // finds the save as it was before or after it, and starts cleanly.
  await tapObject('Content/flags');
  await waitFor('s.scene === 1 && s.playing', 'the second flags level');
  await dismissPointers();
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
  await checkPromotionPanel('in a new tab');
  await closePromotionPanel();
  await openFlags();
  const afterCrash = await progressOf('flags');
  check(afterCrash?.startsWith('1/') === true || afterCrash?.startsWith('2/') === true,
    `a tab closed mid-save leaves the old or the new progress (flags card shows ${afterCrash})`);

  check(pageErrors.length === 0, `no script errors${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
  exitCode = failures ? 1 : 0;
} catch (e) {
  console.error(`FAIL ${e.message}`);
  await shot('failure').then(() => console.error(`the screen at the failure: ${join(shots, 'failure.png')}`), () => {});
  if (pageErrors.length) console.error(`page errors: ${pageErrors.join('; ')}`);
  if (browserLog) console.error(`chromium said:\n${browserLog}`);
} finally {
  const exited = new Promise((resolve) => browser.once('exit', resolve));
  browser.kill();
  await exited;
  if (promoServer.exitCode === null && promoServer.signalCode === null) {
    promoServer.kill();
    await promoExited;
  }
  for (const res of stalled) res.destroy();
  server.close();
  bare.close();
  rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}
console.log(exitCode ? 'web test failed' : 'web test passed');
process.exit(exitCode);
