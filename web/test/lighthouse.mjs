// Scores the page as players' browsers judge it: one Lighthouse run (its
// default mobile profile, simulated throttling) against the dist folder served
// compressed on a free port of 127.0.0.1, in the system's Chromium.
// Accessibility, best practices and SEO must score at least 90; performance
// is reported as a figure beside its goal of 90, as its blocking time follows
// the machine's load as much as the page (on a shared machine one run's score
// varies by 30 points). Nothing leaves 127.0.0.1: every other
// host name resolves to nothing, and neither Lighthouse nor Chromium reports
// anywhere. The report goes to BUILD_DIR/../web-test/lighthouse.json.
// Usage: node web/test/lighthouse.mjs DIST_DIR
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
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
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const figures = new Set(['performance']);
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

const started = performance.now();
const code = await new Promise((resolve) => {
  run = spawn(process.execPath, [cli, url, '--quiet', '--output=json', `--output-path=${report}`,
    `--only-categories=${categories.join(',')}`, '--no-enable-error-reporting', `--chrome-flags=${flags.join(' ')}`,
    '--max-wait-for-load=60000'], {
    stdio: ['ignore', 'inherit', 'inherit'],
    detached: true,
    env: { ...process.env, CHROME_PATH: process.env.CHROMIUM_PATH || '/usr/bin/chromium', TMPDIR: temp, CI: '1' },
  });
  run.once('exit', (c) => resolve(c));
});
const seconds = ((performance.now() - started) / 1000).toFixed(1);

if (code !== 0 || !existsSync(report)) {
  console.log(`FAIL Lighthouse ended with ${code} (${seconds} s)`);
  failures++;
} else {
  const result = JSON.parse(readFileSync(report, 'utf8'));
  if (result.runtimeError) console.log(`     Lighthouse: ${result.runtimeError.code} ${result.runtimeError.message}`);
  for (const name of categories) {
    const score = Math.round(100 * (result.categories[name]?.score ?? 0));
    const ok = score >= goal;
    const missed = ok ? '' : ': ' + result.categories[name].auditRefs
      .filter((r) => r.weight > 0 && (result.audits[r.id].score ?? 1) < 0.9)
      .map((r) => `${r.id} ${result.audits[r.id].displayValue || result.audits[r.id].score}`).join(', ');
    if (figures.has(name)) {
      console.log(`     Lighthouse ${name} ${score} (goal ${goal}, a figure)${missed}`);
      continue;
    }
    if (!ok) failures++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} Lighthouse ${name} ${score} (goal ${goal})${missed}`);
  }
  const a = result.audits;
  console.log(`     first contentful paint ${a['first-contentful-paint'].displayValue}, largest ${a['largest-contentful-paint'].displayValue || '-'}, ` +
    `speed index ${a['speed-index'].displayValue || '-'}, blocking ${a['total-blocking-time'].displayValue || '-'}, ` +
    `sent ${a['total-byte-weight'].displayValue}; the run took ${seconds} s`);
}
cleanUp();
console.log(failures ? 'lighthouse test failed' : 'lighthouse test passed');
process.exit(failures ? 1 : 0);
