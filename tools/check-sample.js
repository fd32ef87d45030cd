#!/usr/bin/env node
// The sample build's own rules, on top of what `picture-quiz check` checks for
// every build: each picture drawn from a picture package is a 512×512 PNG, and
// LICENSES.md names every picture, font, sound and music file the folder ships.
// Prints every problem it finds and exits with 1 when there is one.
//
// Usage: node check-sample.js [ASSETS_DIR]
'use strict';

const fs = require('fs');
const path = require('path');

const assetsDir = path.resolve(process.argv[2] || path.join(__dirname, '..', 'assets'));
const licensesFile = path.join(assetsDir, 'LICENSES.md');
const problems = [];

function problem(where, text) {
  problems.push(`${where}: ${text}`);
}

// Every file under dir, as paths relative to the assets folder with "/".
function filesUnder(dir) {
  const full = path.join(assetsDir, dir);
  if (!fs.existsSync(full)) return [];
  const out = [];
  for (const entry of fs.readdirSync(full, { withFileTypes: true })) {
    const rel = `${dir}/${entry.name}`;
    if (entry.isDirectory()) out.push(...filesUnder(rel));
    else out.push(rel);
  }
  return out.sort();
}

// Width and height of a PNG from its header, or null when it is not a PNG.
function pngSize(file) {
  const head = Buffer.alloc(24);
  const fd = fs.openSync(file, 'r');
  const n = fs.readSync(fd, head, 0, 24, 0);
  fs.closeSync(fd);
  if (n < 24 || head.readUInt32BE(0) !== 0x89504e47 || head.toString('ascii', 12, 16) !== 'IHDR') return null;
  return [head.readUInt32BE(16), head.readUInt32BE(20)];
}

// The generator lists each picture it drew from a package as a table row:
// | `Resources/flags/1.png` | flag-icons, flag "fr" |
function packagePictures(licenses) {
  const rows = [];
  for (const match of licenses.matchAll(/^\| `([^`]+\.png)` \| ([^|]+) \|$/gm)) rows.push(match[1]);
  return rows;
}

function checkPictureSizes(licenses) {
  const listed = packagePictures(licenses);
  if (listed.length === 0) problem('LICENSES.md', 'lists no picture drawn from a picture package');
  for (const rel of listed) {
    const file = path.join(assetsDir, rel);
    if (!fs.existsSync(file)) {
      problem('LICENSES.md', `lists ${rel}, which is not in the build`);
      continue;
    }
    const size = pngSize(file);
    if (!size) problem(rel, 'is not a PNG');
    else if (size[0] !== 512 || size[1] !== 512) problem(rel, `is ${size[0]}x${size[1]}, not 512x512`);
  }
}

// A file is named by its own path or by its folder's ("Resources/Sounds/").
function checkLicences(licenses) {
  const named = (rel) => licenses.includes(`\`${rel}\``) || licenses.includes(`\`${path.posix.dirname(rel)}/\``);
  const shipped = [...filesUnder('Resources'), ...filesUnder('fonts')];
  for (const rel of shipped) if (!named(rel)) problem('LICENSES.md', `does not name ${rel}`);
}

function main() {
  if (!fs.existsSync(licensesFile)) {
    problem('LICENSES.md', 'missing');
  } else {
    const licenses = fs.readFileSync(licensesFile, 'utf8');
    checkPictureSizes(licenses);
    checkLicences(licenses);
  }
  if (problems.length > 0) {
    for (const p of problems) console.error(p);
    console.error(`check-sample: ${problems.length} problem(s) in ${assetsDir}`);
    process.exit(1);
  }
  console.log(`check-sample: ${assetsDir}: pictures and licences are fine`);
}

main();
