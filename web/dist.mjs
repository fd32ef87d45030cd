// `make web-dist`: the built page as a folder for any static host, each large
// file with a precompressed .gz and .br copy beside it, and a zip of the folder.
// Usage: node web/dist.mjs BUILD_DIR DIST_DIR
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const [from, to] = process.argv.slice(2);
const smallest = 1024;
const gzipped = promisify(gzip), brotlied = promisify(brotliCompress);
rmSync(to, { recursive: true, force: true });
mkdirSync(to, { recursive: true });
let plain = 0;
const packed = [];
for (const name of readdirSync(from).sort()) {
  const file = join(from, name);
  if (!statSync(file).isFile() || /\.(gz|br)$/.test(name)) continue;
  cpSync(file, join(to, name), { preserveTimestamps: true });
  const bytes = readFileSync(file);
  plain += bytes.length;
  // Pictures are compressed already; small files gain nothing.
  if (bytes.length < smallest || /\.(png|zip)$/.test(name)) {
    packed.push([bytes.length, bytes.length]);
    continue;
  }
  // The files are compressed side by side, on the machine's cores.
  packed.push(Promise.all([
    gzipped(bytes, { level: 9 }),
    brotlied(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
  ]).then(([z, b]) => {
    writeFileSync(join(to, `${name}.gz`), z);
    writeFileSync(join(to, `${name}.br`), b);
    return [z.length, b.length];
  }));
}
const sizes = await Promise.all(packed);
const mb = (n) => (n / 1048576).toFixed(2);
const sum = (k) => sizes.reduce((t, s) => t + s[k], 0);
console.log(`web-dist: ${to}: ${mb(plain)} MB, ${mb(sum(0))} MB with gzip, ${mb(sum(1))} MB with brotli`);
