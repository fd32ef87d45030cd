// After the link: writes the build's hash and the size of each file the page
// downloads into index.html (its loading bar counts them), and puts beside it
// the service worker of this build, the app manifest, the icons and robots.txt.
// Usage: node web/finish.mjs OUT_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const out = process.argv[2];
const web = dirname(fileURLToPath(import.meta.url));
const code = ['index.js', 'index.wasm', 'index.data'];
const statics = ['manifest.webmanifest', 'favicon.png', 'icon-192.png', 'icon-512.png', 'robots.txt'];

const html = readFileSync(join(out, 'index.html'), 'utf8');
const hash = createHash('sha256');
hash.update(html);
const sizes = {};
for (const f of code) {
  const bytes = readFileSync(join(out, f));
  hash.update(bytes);
  sizes[f.split('.')[1]] = bytes.length;
}
for (const f of statics) hash.update(readFileSync(join(web, f)));
const build = hash.digest('hex').slice(0, 16);

if (!html.includes('@PQ_SIZES@') || !html.includes('@PQ_BUILD@')) throw new Error('index.html: the shell lost its build fields');
writeFileSync(join(out, 'index.html'), html.replace('@PQ_SIZES@', JSON.stringify(sizes)).replaceAll('@PQ_BUILD@', build));
const files = ['./', 'index.html', ...code, ...statics.filter((f) => f !== 'robots.txt')];
writeFileSync(join(out, 'sw.js'), readFileSync(join(web, 'sw.js'), 'utf8')
  .replace('@PQ_BUILD@', build).replace('@PQ_FILES@', JSON.stringify(files)));
for (const f of statics) copyFileSync(join(web, f), join(out, f));
console.log(`web: build ${build}`);
