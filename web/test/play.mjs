// Plays the web build in headless Chromium like a player: opens the page,
// checks the game takes the page's shape and follows a resize, taps Play, opens the flags
// category, spells the first answer letter by letter, sees the win popup, then
// reloads and finds the progress kept. The promotion list and its pictures come
// from tools/promo-server, another origin, through the page's fetch; the
// engine's requests meet a table of answers and faults; three tasks of the
// pixel mode are played and kept over a reload. Then the progress in the
// browser's storage: two tabs in both orders, a stale tab, no IndexedDB, an
// IndexedDB that refuses, a full storage quota; and the page as an app: the
// manifest, the service worker starting it offline, the loading bar, a still
// screen drawing nothing. Last, the nine-language build of the desktop tests
// in a tab of its own: its language popup, an Arabic task solved, and Arabic
// and Devanagari words shaped as on the desktop (HarfBuzz inside SDL_ttf).
// Also checks the page's packed size, that its loading screen paints before
// the game's files start downloading, that no audio is made before the first
// tap, and reports the time from page load to a menu that takes taps. Every server is on a free
// port of 127.0.0.1, Chromium resolves no other host, and nothing the test
// taps opens a link.
// Screenshots of each step go to SHOTS_DIR (default: BUILD_DIR/../web-test).
// Usage: node web/test/play.mjs BUILD_DIR [SHOTS_DIR]
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { types } from '../serve.mjs';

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
  '/net/languages-build.json': (res) => res.writeHead(200, { 'Content-Type': 'application/json' })
    .end(JSON.stringify(filesUnder(languagesBuild))),
};
// The nine-language build of the desktop tests, played in a tab of its own.
const languagesBuild = join(root, 'tests', 'fixtures', 'languages');
// Every file under a folder, by its path there, in base64.
function filesUnder(folder, prefix = '') {
  const files = {};
  for (const entry of readdirSync(join(folder, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) Object.assign(files, filesUnder(folder, name));
    else if (entry.isFile()) files[name] = readFileSync(join(folder, name)).toString('base64');
  }
  return files;
}
const stalled = [];
const answer = (req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  if (net[name]) return net[name](res);
  const file = normalize(join(dir, name === '/' ? 'index.html' : name));
  if (!file.startsWith(normalize(dir) + sep) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  res.end(readFileSync(file));
};
const server = createServer(answer);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
// The same page at another origin, with storage of its own, for the full quota.
const small = createServer(answer);
await new Promise((resolve) => small.listen(0, '127.0.0.1', resolve));
const smallUrl = `http://127.0.0.1:${small.address().port}/`;
// And another for the nine-language build, whose progress stays apart from the sample build's.
const languages = createServer(answer);
await new Promise((resolve) => languages.listen(0, '127.0.0.1', resolve));
const languagesUrl = `http://127.0.0.1:${languages.address().port}/`;

// Another origin that does not let pages read its answers, and a port nobody listens on.
const listen = async (s) => { await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve)); return s.address().port; };
const bare = createServer((req, res) => res.writeHead(200, { 'Content-Type': 'text/plain' }).end('not for pages'));
const bareUrl = `http://127.0.0.1:${await listen(bare)}/secret`;
const gone = createServer();
const refusedUrl = `http://127.0.0.1:${await listen(gone)}/refused`;
await new Promise((resolve) => gone.close(resolve));

// ---- the promotion server ---------------------------------------------------------------
// On a free port: the page still asks where the packed settings point, and
// Chromium sends those requests to this port instead (the page cannot tell).
const promoAddress = new URL(JSON.parse(readFileSync(join(root, 'assets', 'settings.json'), 'utf8')).moreGamesTxtFileUrl);
const freePort = async () => {
  const probe = createServer();
  const port = await listen(probe);
  await new Promise((resolve) => probe.close(resolve));
  return port;
};
let promoServer, promoReady, promoExited, promoPort;
for (let attempt = 1; ; ++attempt) {
  promoPort = await freePort();
  promoServer = spawn(process.execPath, [join(root, 'tools', 'promo-server'), '--port', String(promoPort)],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let promoLog = '';
  promoReady = new Promise((resolve, reject) => {
    promoServer.stdout.on('data', (d) => { promoLog += d; if (promoLog.includes('Promotion list with')) resolve(); });
    promoServer.stderr.on('data', (d) => { promoLog += d; });
    promoServer.once('exit', () => reject(new Error(`tools/promo-server did not start on port ${promoPort}:\n${promoLog}`)));
  });
  promoExited = new Promise((resolve) => promoServer.once('exit', resolve));
  // Another program may take the port between the probe and the start: another one then.
  try {
    await promoReady;
    break;
  } catch (e) {
    if (attempt === 3) throw e;
  }
}
const promoOrigin = `${promoAddress.protocol}//${promoAddress.host}`;
const promoMoved = (address) => address.replace(promoOrigin, `http://127.0.0.1:${promoPort}`);

// ---- Chromium over the DevTools protocol, on a pipe --------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'pq-chromium-'));
// Nothing leaves 127.0.0.1: every other host name resolves to nothing, and the
// browser's own services (updates, safe browsing, metrics) are off.
const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
  '--no-default-browser-check', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader', '--window-size=540,960', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--disable-background-networking', '--disable-component-update', '--disable-domain-reliability', '--disable-sync',
  '--disable-client-side-phishing-detection', '--disable-default-apps', '--metrics-recording-only',
  '--disable-features=Translate,OptimizationHints,MediaRouter', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
// In a process group of its own, so its helper processes go with it.
const browser = spawn(process.env.CHROMIUM || 'chromium', args,
  { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
let browserLog = '';
browser.stderr.on('data', (d) => {
  const lines = String(d).split('\n').filter((l) => l && !l.includes('dbus'));
  if (lines.length) browserLog = (browserLog + lines.join('\n') + '\n').slice(-4000);
});
// Whatever ends the test (a failure, Ctrl-C, a signal), the browser, the
// servers and the browser's profile go with it.
let cleaned = false;
async function cleanUp() {
  if (cleaned) return;
  cleaned = true;
  if (browser.exitCode === null && browser.signalCode === null) {
    const exited = new Promise((resolve) => browser.once('exit', resolve));
    browser.kill();
    await exited;
  }
  try { process.kill(-browser.pid, 'SIGKILL'); } catch {}
  if (promoServer.exitCode === null && promoServer.signalCode === null) {
    promoServer.kill();
    await promoExited;
  }
  for (const res of stalled) res.destroy();
  for (const s of [server, small, languages]) {
    s.closeAllConnections?.();
    s.close();
  }
  bare.close();
  // A helper process that was still writing may leave a file behind for a moment.
  for (let k = 0; k < 20; ++k) {
    try {
      rmSync(profile, { recursive: true, force: true });
      break;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
  process.once(signal, () => cleanUp().finally(() => process.exit(130)));
process.once('exit', () => {
  if (cleaned) return;
  try { process.kill(-browser.pid, 'SIGKILL'); } catch {}
  try { promoServer.kill('SIGKILL'); } catch {}
  try { rmSync(profile, { recursive: true, force: true }); } catch {}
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
// A command the browser does not answer (its page stuck) fails the test instead of holding it.
function send(method, params = {}, sessionId) {
  const id = nextId++;
  const timer = setTimeout(() => {
    const waiting = pending.get(id);
    if (!waiting) return;
    pending.delete(id);
    waiting.reject(new Error(`the browser did not answer ${method} ${JSON.stringify(params).slice(0, 300)}`));
  }, patienceMs + 20000);
  timer.unref();
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

let session;
const sessions = new Set();
const pageErrors = [];
// What the page wrote to the console, by level ('log', 'warning', 'error'...).
const consoleLines = [];
// Pages the browser opened at an address outside 127.0.0.1 (a link the test must never follow).
const leftHome = [];
const home = (address) => !/^(https?|wss?|ftp):/.test(address || '') || /^(https?|wss?):\/\/127\.0\.0\.1[:/]/.test(address);
listeners.push((m) => {
  if (m.method === 'Fetch.requestPaused') {
    send('Fetch.continueRequest', { requestId: m.params.requestId, url: promoMoved(m.params.request.url) }, m.sessionId)
      .catch(() => {});
    return;
  }
  if ((m.method === 'Target.targetCreated' || m.method === 'Target.targetInfoChanged') && !home(m.params.targetInfo.url))
    leftHome.push(m.params.targetInfo.url);
  if (!sessions.has(m.sessionId)) return;
  if (m.method === 'Runtime.exceptionThrown') pageErrors.push(m.params.exceptionDetails.exception?.description
    || m.params.exceptionDetails.text);
  if (m.method === 'Runtime.consoleAPICalled') {
    const text = m.params.args.map((a) => a.value ?? a.description).join(' ');
    consoleLines.push({ type: m.params.type, text });
    if (process.env.PQ_WEB_VERBOSE) console.log(`page ${m.params.type}:`, text);
  }
});
const page = (method, params) => send(method, params, session);

// Attaches to a tab as the one the test drives: its page, console, the
// promotion server's requests moved to its port, a 540x960 window.
async function attach(targetId, width = 540, height = 960) {
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId, flatten: true }));
  sessions.add(session);
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Fetch.enable', { patterns: [{ urlPattern: `${promoOrigin}/*`, requestStage: 'Request' }] });
  await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  return { targetId, session };
}

// A new tab, driven from now on; before: a script run in it before the page's own.
async function newTab(before) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const tab = await attach(targetId);
  await page('Page.bringToFront');
  if (before) await page('Page.addScriptToEvaluateOnNewDocument', { source: before });
  return tab;
}
// Drives a tab, in front (a tab behind gets no animation frames).
async function drive(tab) {
  session = tab.session;
  await page('Page.bringToFront');
}

// A page that stops answering (its script stuck) fails the test instead of holding it.
async function evaluate(expression) {
  let timer;
  const stuck = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not answer: ${expression.slice(0, 200)}`)), patienceMs + 15000);
  });
  const r = await Promise.race([page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }), stuck])
    .finally(() => clearTimeout(timer));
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

// The promotion panel's twelve buttons, each with a downloaded picture (square, decoded to the
// size its button shows) and a link to open.
// A start may open the panel twice a frame apart (the client and the menu each
// ask once); it is looked at once both had their turn.
// The panel opens only over a menu with nothing else open: the promotion
// framework's consent card of a first start is accepted, and the single-app
// promotion some starts show is closed, as a player would.
async function promotionPanelShown() {
  const grid = 'Canvas/MoreGamesPanel/Card/Grid', accept = 'Canvas/Buttons/DevGdprPanel/Card/Accept';
  const single = 'Canvas/PromotionPanel/Card/Close';
  for (let k = 0; k < 3; ++k) {
    await waitUntil(`at(${JSON.stringify(grid)}) || at(${JSON.stringify(accept)}) || at(${JSON.stringify(single)})`,
      'the promotion panel, its consent card or the single-app promotion');
    if (await objectAt(grid)) return;
    if (await objectAt(accept)) await tapObject(accept);
    else {
      const card = await objectAt('Canvas/PromotionPanel/Card');
      console.log(`     (a start with the single-app promotion: ${card.texts.filter((t) => t).join(', ')})`);
      await tapObject(single);
    }
    await frames(5);
  }
  await waitForObject(grid);
}

async function checkPromotionPanel(how) {
  await promotionPanelShown();
  await frames(60);
  const grid = await objectAt('Canvas/MoreGamesPanel/Card/Grid');
  const filled = grid.children.filter((c) => c.interactable && c.picture?.[0] > 0 && c.picture[0] === c.picture[1]);
  check(grid.children.length === 12 && filled.length === 12,
    `the promotion panel shows its pictures ${how} (${filled.length} of ${grid.children.length}` +
    `${filled.length < 12 ? ', pictures ' + grid.children.map((c) => JSON.stringify(c.picture)).join(' ') : ''})`);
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
const stored = () => evaluate(`Promise.race([Module.pqStored(), new Promise((resolve, reject) =>
  setTimeout(() => reject(new Error('timed out waiting for the saves to be stored')), ${patienceMs}))])`);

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

// ---- progress in the browser's storage ----------------------------------------------------
// Counts the page's WebGL draws, for the still screen.
const countDraws = `(() => {
  window.pqGlDraws = 0;
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean))
    for (const name of ['drawArrays', 'drawElements']) {
      const draw = gl.prototype[name];
      gl.prototype[name] = function (...args) { ++window.pqGlDraws; return draw.apply(this, args); };
    }
})();`;

// The files the store and /data do not hold alike: none when each holds
// every file of the other with the same bytes (the log aside).
const storeDiffers = () => evaluate(`new Promise((resolve) => {
  const ask = indexedDB.open('/data');
  ask.onerror = () => resolve(false);
  ask.onsuccess = () => {
    const stored = {};
    const tx = ask.result.transaction('FILE_DATA', 'readonly');
    tx.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
      const c = e.target.result;
      if (!c) return;
      if (c.value.contents) stored[c.key] = c.value.contents;
      c.continue();
    };
    tx.oncomplete = () => {
      ask.result.close();
      const files = [];
      (function walk(dir) {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = dir + '/' + name, mode = FS.stat(path).mode;
          if (FS.isDir(mode)) walk(path);
          else if (!/\\.(tmp|log(\\.\\d+)?)$/.test(name)) files.push(path);
        }
      })('/data');
      const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
      const differ = files.filter((f) => !stored[f] || !same(stored[f], FS.readFile(f)))
        .concat(Object.keys(stored).filter((k) => !files.includes(k)));
      resolve(files.length ? differ : ['no files']);
    };
  };
})`);

// The page's "another tab plays" cover, once it shows.
const coverShown = (what) => evaluate(`new Promise((resolve, reject) => {
  const start = performance.now();
  (function poll() {
    const cover = document.getElementById('pq-elsewhere');
    if (cover && !cover.hidden) return resolve(cover.querySelector('h1').textContent);
    if (performance.now() - start > ${patienceMs}) return reject(new Error('timed out waiting for ${what}'));
    setTimeout(poll, 50);
  })();
})`);

// A press on an element of the page (not the game's screen).
async function press(selector) {
  await page('Page.bringToFront');
  const p = await evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
  await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y });
  await page('Input.dispatchMouseEvent', { type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  await page('Input.dispatchMouseEvent', { type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
}

// The page's notice, when it shows: its title and its detail.
const noticeShown = () => evaluate(`(() => { const n = document.getElementById('pq-notice');
  return n && !n.hidden ? n.querySelector('.pq-title').textContent + ' / ' + n.querySelector('.pq-detail').textContent : null; })()`);
const waitNotice = (test, what) => evaluate(`new Promise((resolve, reject) => {
  const start = performance.now();
  (function poll() {
    const n = document.getElementById('pq-notice');
    const text = n && !n.hidden ? n.querySelector('.pq-title').textContent + ' / ' + n.querySelector('.pq-detail').textContent : null;
    const v = (${test});
    if (v) return resolve(text);
    if (performance.now() - start > ${patienceMs}) return reject(new Error('timed out waiting for ${what}'));
    setTimeout(poll, 50);
  })();
})`);

// A start of the game in a tab that has progress: the promotion panel each
// such start shows (from the kept pictures) is closed.
async function started(what) {
  await waitFor('s.menu', what);
  await promotionPanelShown();
  await frames(60);
  await closePromotionPanel();
}

const musicSwitch = 'Canvas/Buttons/Settings/Music';

// Back from the category browser (a group, then the groups) to the main menu.
async function toMenu() {
  for (let k = 0; k < 3 && (await objectAt('Canvas/Directories')); ++k) {
    await tapObject('Canvas/Directories/Header/Back');
    await frames(5);
  }
}

// A flags task solved in the tab driven, from the menu, up to its win popup
// and its save; the number of flags tasks solved before.
async function solveFlagsTask() {
  await openFlags();
  await showCard('flags');
  const solved = parseInt(await progressOf('flags'), 10);
  await tapObject('Content/flags');
  await waitFor('s.scene === 1 && s.playing && !s.win', 'a flags task');
  await dismissPointers();
  const letters = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  for (const p of letters || []) await click(p);
  await waitFor('s.win', 'the win popup of a flags task');
  await frames(30);
  await stored();
  return solved;
}

// Two tabs, in both orders: the second waits while the first plays, takes
// over at the player's word (the first stores, stops and says so), and each
// plays on from the other's newest progress. A tab without the tab lock that
// still holds older progress cannot write it over newer progress.
async function checkTabs(a) {
  await drive(a);
  await toMenu();
  const coinsA = (await gameState()).coins;
  const b = await newTab();
  await page('Page.navigate', { url });
  const said = await coverShown('the second tab to wait');
  const waiting = await evaluate('!Module.calledRun');
  check(said === 'The game is open in another tab' && waiting,
    `a second tab says "${said}" and does not start the game while the first plays`);
  await shot('10-second-tab-waits');
  await press('#pq-elsewhere button');
  await started('the game in the second tab');
  await drive(a);
  const stopped = await coverShown('the first tab to stop');
  const before = (await gameState()).presented;
  await evaluate('new Promise((resolve) => setTimeout(resolve, 300))');
  const heldStill = (await gameState()).presented === before;
  check(stopped === 'The game is open in another tab' && heldStill,
    'the first tab stops when the second plays here, and says so');
  await drive(b);
  check((await gameState()).coins === coinsA, `the second tab plays on from the first tab's coins (${coinsA})`);
  const flagsB = (await solveFlagsTask()) + 1;
  const coinsB = (await gameState()).coins;
  check(coinsB > coinsA, `the second tab wins coins (${coinsA} -> ${coinsB})`);

  // The other order: the first tab, older, takes over again.
  await drive(a);
  await press('#pq-elsewhere button');
  await waitFor('s.menu', 'the first tab playing again');
  await started('the first tab playing again');
  await drive(b);
  check((await coverShown('the second tab to stop')) === 'The game is open in another tab',
    'the second tab stops when the first plays here again');
  await drive(a);
  const coinsAgain = (await gameState()).coins;
  await openFlags();
  const flagsAgain = await progressOf('flags');
  check(coinsAgain === coinsB && flagsAgain?.startsWith(`${flagsB}/`) === true,
    `the first tab plays on from the second tab's progress (coins ${coinsAgain}, flags ${flagsAgain})`);
  await toMenu();
  await send('Target.closeTarget', { targetId: b.targetId });

  // A tab without the tab lock (as in a browser without Web Locks), opened
  // while the first plays, saves: the first tab now holds older progress. Its
  // next save is refused and it stops, rather than write over the newer files;
  // played there again, it reads them.
  const unlocked = await newTab(`Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });`);
  await page('Page.navigate', { url });
  await started('the game in a tab without the tab lock');
  await tapObject(musicSwitch);
  await frames(5);
  await stored();
  const newer = await evaluate('Module.pqStore.tab');
  await drive(a);
  await tapObject(musicSwitch);
  const refused = await coverShown('the tab holding older progress to stop');
  const lastWriter = await evaluate(`new Promise((resolve) => {
    const ask = indexedDB.open('/data');
    ask.onsuccess = () => { const get = ask.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data');
      get.onsuccess = () => { resolve(get.result && get.result.pqTab); ask.result.close(); }; };
  })`);
  await drive(unlocked);
  const kept = (await storeDiffers()).length === 0;
  check(refused === 'The game is open in another tab' && lastWriter === newer && kept,
    'a tab holding older progress does not save over newer files: it stops, and the store keeps the newer tab\'s');
  await drive(a);
  await press('#pq-elsewhere button');
  await started('the first tab playing again');
  await drive(unlocked);
  check((await coverShown('the tab without the lock to stop')) === 'The game is open in another tab',
    'a tab without the tab lock stops too when another tab plays here');
  await send('Target.closeTarget', { targetId: unlocked.targetId });
  await drive(a);
}

// No IndexedDB, and an IndexedDB that refuses to open: the game plays and says progress is not kept, and why.
async function checkNoStorage() {
  const cases = [
    { what: 'without IndexedDB', before: `Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });`,
      why: 'IndexedDB' },
    { what: 'with an IndexedDB that refuses to open', why: 'SecurityError',
      before: `IDBFactory.prototype.open = function () { throw new DOMException('access to the storage is denied', 'SecurityError'); };` },
  ];
  for (const c of cases) {
    const tab = await newTab(c.before);
    await page('Page.navigate', { url });
    await waitFor('s.menu', `the menu ${c.what}`);
    const said = await noticeShown();
    const asked = await chooseLanguage();
    check(said?.startsWith('Progress cannot be kept in this browser / ') === true && said.includes(c.why) && asked,
      `${c.what} the game plays and says "${said}"`);
    await shot(`11-no-storage-${c.why}`);
    await press('#pq-notice .pq-close');
    check((await noticeShown()) === null, `${c.what} the notice closes at its button`);
    await send('Target.closeTarget', { targetId: tab.targetId });
  }
}

// A full storage quota (emulated by DevTools at an origin whose storage is
// not in use yet): the save is reported on screen and tried again, later saves
// are not held behind it, and once there is room everything is stored.
async function checkFullStorage() {
  const origin = smallUrl.replace(/\/$/, '');
  const tab = await newTab();
  await page('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await page('Page.navigate', { url: smallUrl });
  await waitFor('s.menu', 'the menu with a full storage');
  await chooseLanguage();
  const said = await waitNotice('text && text.startsWith("Progress could not be saved")', 'the notice of a full storage');
  const failed = () => consoleLines.filter((l) => l.text.startsWith('picture-quiz: progress could not be saved')).length;
  const errorsBefore = failed();
  const free = await evaluate('!Module.pqSyncing');
  await confirmConsent();
  await evaluate(`new Promise((resolve) => (function poll() {
    if (Module.pqStore.failing && !Module.pqStore.writing) resolve(); else setTimeout(poll, 20); })())`);
  await frames(2);
  check(said.startsWith('Progress could not be saved: the browser\u2019s storage is full') && free && failed() > errorsBefore,
    `a full storage is said on screen ("${said}"), and a later save is tried at once`);
  await shot('12-storage-full');
  await page('Storage.overrideQuotaForOrigin', { origin });
  await waitNotice('!text', 'the notice to go once the storage has room');
  await stored();
  const differ = await storeDiffers();
  check(differ.length === 0, `once the storage has room the saves are stored and the notice goes${differ.length ? ': not ' + differ.join(', ') : ''}`);
  await send('Target.closeTarget', { targetId: tab.targetId });
}

// Once nothing moves, the page draws nothing.
async function checkStill(a) {
  await drive(a);
  const still = await evaluate(`new Promise((resolve) => {
    let presented = -1, draws = -1, same = 0;
    const start = performance.now();
    (function poll() {
      const s = JSON.parse(Module.ccall('pq_hook_state', 'string', [], []));
      if (s.presented === presented && window.pqGlDraws === draws) ++same;
      else { same = 0; presented = s.presented; draws = window.pqGlDraws; }
      if (same >= 60) return resolve(Math.round(performance.now() - start));
      if (performance.now() - start > ${patienceMs}) return resolve(-1);
      requestAnimationFrame(poll);
    })();
  })`);
  check(still >= 0, `a still menu draws nothing for 60 display frames (still after ${still} ms)`);
}

// The page as an app: a manifest the browser can install from, a favicon,
// the loading bar filled, and the service worker starting the game offline.
async function checkApp(a) {
  await drive(a);
  const manifest = await page('Page.getAppManifest');
  const { installabilityErrors } = await page('Page.getInstallabilityErrors');
  const data = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && data.name === 'Picture Quiz' && data.orientation === 'portrait' &&
    data.theme_color === '#161b30' && installabilityErrors.length === 0,
    `the app manifest installs (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
  const icon = await evaluate(`fetch('favicon.png').then((r) => r.ok && r.headers.get('content-type'))`);
  check(icon === 'image/png', `the page has a favicon (${icon})`);
  const cached = await evaluate(`navigator.serviceWorker.ready.then(async () => {
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    const names = await caches.keys();
    const cache = await caches.open('picture-quiz-' + pqBuild.hash);
    return { names, files: (await cache.keys()).length };
  })`);
  check(cached.names.length === 1 && cached.files >= 9,
    `the service worker keeps this build's files in its cache (${cached.names.join(', ')}: ${cached.files} files)`);
  await page('Network.enable');
  await page('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await reload();
  const loaded = await evaluate('window.pqLoadedPercent');
  check(true, 'the game starts with no network, from the service worker\'s cache');
  check(loaded === 100, `the loading bar reaches the end (${loaded} %)`);
  await page('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await started('the game started offline');
}

// ---- a build in nine languages ------------------------------------------------------------
// Run before the page's scripts: once the packed files are unpacked, the
// nine-language build's files are written over the sample build's in /assets.
// Its settings, texts and fallback faces replace the sample's; the sample's
// DejaVu Sans and interface pictures stay, standing in for the system's
// DejaVu Sans the build takes its Arabic and Hebrew from on the desktop.
const withLanguagesBuild = `(() => {
  const files = fetch('/net/languages-build.json').then((r) => r.json());
  let module;
  Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
    if (m === module) return;
    module = m;
    let build;
    m.preRun = m.preRun || [];
    m.preRun.push(() => {
      addRunDependency('pq-languages-build');
      files.then((f) => { build = f; removeRunDependency('pq-languages-build'); });
    });
    const started = m.onRuntimeInitialized;
    m.onRuntimeInitialized = function () {
      for (const [name, data] of Object.entries(build)) {
        const path = '/assets/' + name;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
      }
      if (started) started.apply(this, arguments);
    };
  } });
})();`;

// Letters that join (Arabic) and form conjuncts (Devanagari) are shaped as on
// the desktop: a word is narrower than its letters set one by one, each alone
// in its isolated form; without shaping both are as wide. A Latin word, whose
// letters keep their forms, is about as wide as its letters.
const shapedWords = [
  { script: 'Arabic', word: '\u0627\u0644\u0642\u0627\u0647\u0631\u0629', least: 0.5, most: 0.9 },
  { script: 'Devanagari', word: '\u0928\u092e\u0938\u094d\u0924\u0947', least: 0.5, most: 0.9 },
  { script: 'Latin', word: 'Cairo', least: 0.95, most: 1 },
];

// The nine-language build in a tab of its own origin: the language popup
// lists every language by its own name; Arabic chosen, its level shows and is
// solved by taps, and its words are shaped.
async function checkLanguagesBuild() {
  await newTab(withLanguagesBuild);
  await page('Page.navigate', { url: languagesUrl });
  await waitFor('s.menu', 'the menu of the nine-language build');
  const list = await waitForObject('Canvas/LanguagePopup/Card/Languages');
  await frames(30);
  await shot('13-languages-popup');
  const names = list.children.map((c) => c.texts.find((t) => t) || '');
  check(names.length === 9 && names.includes('\u0627\u0644\u0639\u0631\u0628\u064a\u0629') && names.includes('\u65e5\u672c\u8a9e'),
    `the language popup lists the nine languages by their own names (${names.join(', ')})`);
  const arabic = list.children.find((c) => c.texts.includes('\u0627\u0644\u0639\u0631\u0628\u064a\u0629'));
  if (!arabic) throw new Error('the language popup has no Arabic');
  await click(arabic);
  await frames(5);
  await confirmConsent();
  await waitFor('s.menu', 'the menu in Arabic');
  const widths = await evaluate(`(() => {
    const w = (t) => Module.ccall('pq_hook_text_width', 'number', ['string'], [t]);
    return ${JSON.stringify(shapedWords)}.map((c) => ({ joined: w(c.word), apart: [...c.word].reduce((a, l) => a + w(l), 0) }));
  })()`);
  shapedWords.forEach((c, i) => {
    const { joined, apart } = widths[i];
    check(apart > 0 && joined >= apart * c.least && joined <= apart * c.most,
      `${c.script} in the browser: ${c.word} ${joined} px wide, its letters apart ${apart} px`);
  });
  await tapObject('Canvas/Buttons/Play', touch);
  await waitFor('s.browser', 'the category browser of the nine-language build');
  await frames(5);
  await tapObject('Content/words');
  await waitFor('s.scene === 1 && s.playing && !s.win', 'an Arabic task');
  await dismissPointers();
  await frames(30);
  await shot('14-arabic-level');
  const letters = await evaluate(`JSON.parse(Module.ccall('pq_hook_answer_points', 'string', [], []))`);
  check(Array.isArray(letters) && letters.length > 0, `the pool spells the Arabic answer (${letters?.length} letters)`);
  for (const p of letters || []) await click(p);
  await waitFor('s.win', 'the win popup of the Arabic task');
  await frames(60);
  await shot('15-arabic-win');
  check(true, 'the Arabic task is solved by taps');
}

let exitCode = 1;
try {
  await send('Target.setDiscoverTargets', { discover: true });
  const { targetInfos } = await send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  await attach(target.targetId);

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
  // The loading screen paints before the code and data start downloading.
  const order = await evaluate(`(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const starts = performance.getEntriesByType('resource').filter((r) => /index\\.(js|wasm|data)$/.test(r.name))
      .map((r) => r.startTime);
    return { paint: paint ? paint.startTime : null, first: Math.min(...starts), count: starts.length };
  })()`);
  check(order.paint !== null && order.count === 3 && order.paint <= order.first,
    `the loading screen paints (at ${Math.round(order.paint)} ms) before the game's ${order.count} files start ` +
    `downloading (at ${Math.round(order.first)} ms)`);

  // Answers split into what a reader sees as one letter, as on the desktop: a
  // letter with an accent that has no composed form, a flag of two regional
  // indicators, a family joined by zero-width joiners. Without the packed break
  // rules each code point would stand alone.
  const graphemes = await evaluate(`JSON.parse(Module.ccall('pq_hook_graphemes', 'string', ['string'],
    ['\u044B\u0301\u{1F1EB}\u{1F1F7}\u{1F468}\u200D\u{1F469}\u200D\u{1F467}ab']))`);
  check(JSON.stringify(graphemes) === JSON.stringify(['\u044B\u0301', '\u{1F1EB}\u{1F1F7}',
    '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}', 'a', 'b']),
    `letters split by the packed break rules (${graphemes.length} letters)`);

  // The game's screen takes the page's shape between 9:21 and 3:4, its canvas
  // as large as the page allows and its pixels following the canvas's size;
  // beyond those shapes it stands in the middle on the theme's background.
  const fills = () => evaluate(`(() => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    const s = JSON.parse(Module.ccall('pq_hook_state', 'string', [], []));
    return { x: r.left, y: r.top, w: r.width, h: r.height, bw: c.width, bh: c.height, vw: innerWidth, vh: innerHeight,
             sw: s.width, sh: s.height, background: getComputedStyle(document.body).backgroundColor };
  })()`);
  const near = (a, b) => Math.abs(a - b) <= 1;
  const shapes = [
    { what: 'a phone of 540x960', width: 540, height: 960, canvas: [540, 960], screen: [1080, 1920] },
    { what: 'a phone of 390x844', width: 390, height: 844, canvas: [390, 844], screen: [1080, 2337] },
    { what: 'a tall phone of 360x900 (past 9:21)', width: 360, height: 900, canvas: [360, 840], screen: [1080, 2520] },
    { what: 'a landscape window of 900x700', width: 900, height: 700, canvas: [525, 700], screen: [1080, 1440] },
  ];
  await frames(5);
  await shot('1-menu');
  for (const shape of shapes) {
    await page('Emulation.setDeviceMetricsOverride', { width: shape.width, height: shape.height, deviceScaleFactor: 1,
      mobile: false });
    await waitFor(`s.width === ${shape.screen[0]} && s.height === ${shape.screen[1]} && s.menu`, `the screen of ${shape.what}`);
    await frames(5);
    const f = await fills();
    const [cw, ch] = shape.canvas;
    check(near(f.w, cw) && near(f.h, ch) && near(f.bw, cw) && near(f.bh, ch) && near(f.x, (f.vw - cw) / 2) &&
      near(f.y, (f.vh - ch) / 2) && f.sw === shape.screen[0] && f.sh === shape.screen[1],
      `on ${shape.what} the game takes ${f.w}x${f.h} in the middle (pixels ${f.bw}x${f.bh}, screen ${f.sw}x${f.sh})`);
  }
  check((await fills()).background === 'rgb(22, 27, 48)', 'beyond the game the page shows the theme\'s background');
  await shot('2-menu-landscape');
  const audioState = () => evaluate(`(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'`);
  // A browser lets a page's audio start only from a gesture: the page makes its
  // audio at the player's first tap, not before.
  const before = await audioState();
  check(before === 'none', `no audio is made before the player's first gesture (audio ${before})`);

  // Taps on the resized screen in the middle of the page land where the game drew the buttons.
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

  // Back to a phone's shape: the menu is built again for it.
  await page('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: false });
  await waitFor('s.height === 1920 && s.menu', 'the menu at 540x960');
  await frames(5);
  await openFlags();
  const after = await audioState();
  const mixer = await evaluate(`!!(Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode)`);
  check(after === 'running' && mixer, `sound starts at the first tap (audio ${after}, the game's mixer ${mixer ? 'plays through it' : 'is not open'})`);
  await shot('3-browser');
  const card = await objectAt('Content/flags');
  check(card !== null, 'the flags card is on the browser');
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
  const crashed = new Promise((resolve) => listeners.push((m) => {
    if (m.method === 'Target.targetCrashed' && m.params.targetId === target.targetId) resolve();
  }));
  page('Page.crash').catch(() => {});
  await crashed;
  await send('Target.closeTarget', { targetId: target.targetId }).catch(() => {});
  const tabA = await newTab(countDraws);
  await open();
  await chooseLanguage();
  await checkPromotionPanel('in a new tab');
  await closePromotionPanel();
  await openFlags();
  const afterCrash = await progressOf('flags');
  check(afterCrash?.startsWith('1/') === true || afterCrash?.startsWith('2/') === true,
    `a tab closed mid-save leaves the old or the new progress (flags card shows ${afterCrash})`);
  const differ = await storeDiffers();
  check(differ.length === 0,
    `the browser's storage holds every file of the data folder as the game has it${differ.length ? ': not ' + differ.join(', ') : ''}`);

  await checkTabs(tabA);
  await checkNoStorage();
  await checkFullStorage();
  await checkStill(tabA);
  await checkApp(tabA);
  await checkLanguagesBuild();

  const lines = (type, start) => consoleLines.filter((l) => l.type === type && l.text.startsWith(start)).length;
  check(lines('log', '[log]') > 0 && lines('warning', '[log]') === 0 && lines('error', '[log]') === 0 &&
    lines('warning', '[warning]') + lines('log', '[warning]') === consoleLines.filter((l) => l.text.startsWith('[warning]')).length &&
    lines('error', '[error]') === consoleLines.filter((l) => l.text.startsWith('[error]')).length,
    `the game's log lines reach the console at their level (${lines('log', '[log]')} to console.log, ` +
    `${lines('warning', '[warning]')} to console.warn, ${lines('error', '[error]')} to console.error)`);
  check(leftHome.length === 0, `no page left 127.0.0.1${leftHome.length ? ': ' + leftHome.join(', ') : ''}`);

  check(pageErrors.length === 0, `no script errors${pageErrors.length ? ': ' + pageErrors.join('; ') : ''}`);
  exitCode = failures ? 1 : 0;
} catch (e) {
  console.error(`FAIL ${e.message}`);
  await shot('failure').then(() => console.error(`the screen at the failure: ${join(shots, 'failure.png')}`), () => {});
  if (pageErrors.length) console.error(`page errors: ${pageErrors.join('; ')}`);
  if (browserLog) console.error(`chromium said:\n${browserLog}`);
} finally {
  await cleanUp();
}
console.log(exitCode ? 'web test failed' : 'web test passed');
process.exit(exitCode);
