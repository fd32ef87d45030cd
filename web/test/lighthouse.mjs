// Scores the page as players' browsers judge it: Lighthouse (its default
// mobile profile, simulated throttling) against the dist folder served
// compressed on a free port of 127.0.0.1, in the system's Chromium, three runs.
// Each of performance, accessibility, best practices and SEO must score at
// least 90 in the median run: performance follows the machine's load (its
// blocking time is the page's tasks times four), so one run on a busy machine
// proves little. Every run's scores are printed. Nothing leaves 127.0.0.1:
// every other host name resolves to nothing, and neither Lighthouse nor
// Chromium reports anywhere. The reports go to BUILD_DIR/../web-test/
// lighthouse-N.json, the median performance run's also to lighthouse.json.
// Usage: node web/test/lighthouse.mjs DIST_DIR
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';

const dir = process.argv[2];
if (!dir || !existsSync(join(dir, 'index.html'))) {
  console.error('usage: node web/test/lighthouse.mjs DIST_DIR (with index.html in it)');
  process.exit(2);
}
const root = fileURLToPath(new URL('../..', import.meta.url));
const cli = join(root, 'build', 'web-tools', 'node_modules', 'lighthouse', 'cli', 'index.js');
if (!existsSync(cli)) {
  console.error(`FAIL Lighthouse is not installed at ${cli}: run scripts/deps.sh web-test`);
  process.exit(1);
}
const goal = 90;
const runs = 3;
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const shots = join(dir, '..', 'web-test');
mkdirSync(shots, { recursive: true });
const report = join(shots, 'lighthouse.json');

// Chromium's profile and Lighthouse's own temporary files live here and go at the end.
const temp = mkdtempSync(join(tmpdir(), 'pq-lighthouse-'));
const server = await serve(dir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const flags = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--disable-background-networking',
  '--disable-component-update', '--disable-domain-reliability', '--disable-sync', '--disable-default-apps',
  '--disable-client-side-phishing-detection', '--metrics-recording-only', '--no-first-run',
  '--disable-features=Translate,OptimizationHints,MediaRouter'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The server sends the precompressed copy a browser takes, with its type, and the plain file to one that takes none.
const fetched = (path, accept) => new Promise((resolve, reject) => {
  get(url + path, { headers: accept ? { 'Accept-Encoding': accept } : {} }, (res) => {
    const parts = [];
    res.on('data', (d) => parts.push(d));
    res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
  }).on('error', reject);
});
const wasm = readFileSync(join(dir, 'index.wasm'));
for (const [accept, coding, unpack] of [['gzip, deflate, br', 'br', brotliDecompressSync], ['gzip', 'gzip', gunzipSync],
  ['', undefined, (b) => b]]) {
  const r = await fetched('index.wasm', accept);
  check(r.headers['content-encoding'] === coding && r.headers['content-type'] === 'application/wasm' &&
    unpack(r.body).equals(wasm), `the server sends index.wasm as ${coding || 'plain'} bytes (${r.body.length}) ` +
    `to a browser taking ${accept || 'no encoding'}`);
}

let run = null;
let cleaned = false;
function cleanUp() {
  if (cleaned) return;
  cleaned = true;
  if (run && run.exitCode === null) {
    try { process.kill(-run.pid, 'SIGKILL'); } catch {}
  }
  server.closeAllConnections?.();
  server.close();
  try { rmSync(temp, { recursive: true, force: true, maxRetries: 5 }); } catch {}
}
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
  process.once(signal, () => { cleanUp(); process.exit(130); });
process.once('exit', cleanUp);

// One Lighthouse run into its own report: its scores (printed with the figures behind
// performance), or null when it did not end with a report.
async function score(n) {
  const output = join(shots, `lighthouse-${n}.json`);
  rmSync(output, { force: true });
  const started = performance.now();
  const code = await new Promise((resolve) => {
    run = spawn(process.execPath, [cli, url, '--quiet', '--output=json', `--output-path=${output}`,
      `--only-categories=${categories.join(',')}`, '--no-enable-error-reporting', `--chrome-flags=${flags.join(' ')}`,
      '--max-wait-for-load=60000'], {
      stdio: ['ignore', 'inherit', 'inherit'],
      detached: true,
      env: { ...process.env, CHROME_PATH: process.env.CHROMIUM_PATH || '/usr/bin/chromium', TMPDIR: temp, CI: '1' },
    });
    run.once('exit', (c) => resolve(c));
  });
  const seconds = ((performance.now() - started) / 1000).toFixed(1);
  if (code !== 0 || !existsSync(output)) {
    console.log(`     run ${n}: Lighthouse ended with ${code} (${seconds} s)`);
    return null;
  }
  const result = JSON.parse(readFileSync(output, 'utf8'));
  if (result.runtimeError) console.log(`     run ${n}: Lighthouse: ${result.runtimeError.code} ${result.runtimeError.message}`);
  const scores = Object.fromEntries(categories.map((name) => [name, Math.round(100 * (result.categories[name]?.score ?? 0))]));
  const a = result.audits;
  console.log(`     run ${n}: ${categories.map((name) => `${name} ${scores[name]}`).join(', ')}; ` +
    `first contentful paint ${a['first-contentful-paint'].displayValue}, largest ${a['largest-contentful-paint'].displayValue || '-'}, ` +
    `speed index ${a['speed-index'].displayValue || '-'}, blocking ${a['total-blocking-time'].displayValue || '-'}, ` +
    `sent ${a['total-byte-weight'].displayValue}; ${seconds} s`);
  return { n, output, result, scores };
}

const results = [];
for (let n = 1; n <= runs; ++n) results.push(await score(n));
const scored = results.filter(Boolean);
check(scored.length === runs, `Lighthouse scored the page in ${scored.length} of ${runs} runs`);
if (scored.length) {
  // The run in the middle for a category; the median performance run stands for
  // the page (its report is lighthouse.json). A shortfall names its audits.
  const middle = (name) => scored.slice().sort((x, y) => x.scores[name] - y.scores[name])[Math.floor((scored.length - 1) / 2)];
  copyFileSync(middle('performance').output, report);
  for (const name of categories) {
    const { result, scores } = middle(name);
    const ok = scores[name] >= goal;
    const missed = ok ? '' : ': ' + result.categories[name].auditRefs
      .filter((r) => r.weight > 0 && (result.audits[r.id].score ?? 1) < 0.9)
      .map((r) => `${r.id} ${result.audits[r.id].displayValue || result.audits[r.id].score}`).join(', ');
    check(ok, `Lighthouse ${name} ${scores[name]} in the median run (goal ${goal}; runs ${scored.map((r) => r.scores[name]).join(', ')})${missed}`);
  }
}
cleanUp();
console.log(failures ? 'lighthouse test failed' : 'lighthouse test passed');
process.exit(failures ? 1 : 0);
