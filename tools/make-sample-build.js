#!/usr/bin/env node
// Writes the generated part of the sample build: the content file of every
// language, every picture, the sound effects, the music loop, the fonts and
// LICENSES.md. settings.json and README.md in the assets folder are written by
// hand and left alone.
//
// Usage: node make-sample-build.js NODE_MODULES ASSETS_DIR TEMP_DIR
// NODE_MODULES holds flag-icons and @twemoji/svg (make-sample-build.sh installs them).
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [modulesDir, assetsDir, tempDir] = process.argv.slice(2);
if (!modulesDir || !assetsDir || !tempDir) {
  console.error('usage: make-sample-build.js NODE_MODULES ASSETS_DIR TEMP_DIR');
  process.exit(2);
}

const content = JSON.parse(fs.readFileSync(path.join(__dirname, 'sample-content.json'), 'utf8'));
const resourcesDir = path.join(assetsDir, 'Resources');
const streamingDir = path.join(assetsDir, 'StreamingAssets');
const fontsDir = path.join(assetsDir, 'fonts');

// Pictures of tasks sit on a warm paper colour, so that white flags and pale
// emoji keep their edges on any panel and every mode covers a full square.
const PAPER = '#F4F1EA';
const SIZE = 512;
// No timestamps and no text chunks: a rebuild must give the same bytes.
const PNG_OUT = ['-strip', '-define', 'png:exclude-chunks=date,time,tEXt,zTXt,iTXt',
  '-define', 'png:compression-level=9'];

// Runs one tool; TRACE=1 in the environment prints each command first.
function run(tool, args) {
  if (process.env.TRACE) console.error(tool, args.join(' '));
  execFileSync(tool, args, { stdio: ['ignore', 'ignore', 'inherit'] });
}

function resetDir(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
}

function ensureParent(file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
}

// ---------------------------------------------------------------- content files

function buildLanguage(lang) {
  const tasksData = content.categories.map((cat) => ({
    name: cat.name,
    localizedName: cat.localizedName[lang],
    gameType: cat.gameType,
    orderNumber: cat.orderNumber,
    Levels: cat.tasks.map((task, i) => ({
      number: i + 1,
      rightAnswer: task[lang].answer,
      imageText: task[lang].text || '',
      imageDescription: task[lang].description,
      wrongAnswers: task[lang].wrong || [],
      cost: task.cost,
    })),
  }));
  const gameItems = content.ui.map((item) => ({ key: item.key, value: item[lang] }));
  const subCategories = content.groups.map((group) => ({
    iconName: group.iconName,
    localizedTitle: group.localizedTitle[lang],
    subcategories: group.subcategories,
  }));
  const randomLetters = Array.from(content.fillerLetters[lang]);
  return { tasksData, gameItems, subCategories, randomLetters };
}

function writeContentFiles() {
  resetDir(streamingDir);
  for (const lang of content.languages) {
    const file = path.join(streamingDir, `${lang}.json`);
    fs.writeFileSync(file, JSON.stringify(buildLanguage(lang), null, 2) + '\n');
  }
}

// ---------------------------------------------------------------- pictures

function svgOf(picture) {
  const [kind, id] = picture.split(':');
  if (kind === 'flag') return path.join(modulesDir, 'flag-icons', 'flags', '4x3', `${id}.svg`);
  if (kind === 'emoji') return path.join(modulesDir, '@twemoji', 'svg', `${id}.svg`);
  throw new Error(`unknown picture kind in "${picture}"`);
}

let rasterCount = 0;
function rasterise(picture, width, height) {
  const out = path.join(tempDir, `raster${rasterCount++}.png`);
  run('rsvg-convert', ['-w', String(width), '-h', String(height), '-o', out, svgOf(picture)]);
  return out;
}

// Flags keep their 4:3 shape with a thin frame; emoji get a margin.
function drawnPicture(picture) {
  if (picture.startsWith('flag:')) {
    const raw = rasterise(picture, 480, 360);
    return [raw, '-bordercolor', '#00000040', '-border', '2'];
  }
  return [rasterise(picture, 432, 432)];
}

// Which source every picture was drawn from, for LICENSES.md.
const credits = [];

function credit(picture, dest) {
  const [kind, id] = picture.split(':');
  const source = kind === 'flag' ? `flag-icons, flag "${id}"` : `Twemoji, emoji ${id}`;
  credits.push([path.relative(assetsDir, dest).split(path.sep).join('/'), source]);
}

// A task picture: opaque square on paper, reduced to a palette.
function taskPicture(picture, dest) {
  ensureParent(dest);
  credit(picture, dest);
  run('convert', [...drawnPicture(picture), '-background', PAPER, '-gravity', 'center',
    '-extent', `${SIZE}x${SIZE}`, '-flatten', '-colors', '256', ...PNG_OUT, `PNG8:${dest}`]);
}

// An icon, character or language flag: transparent square.
function clearPicture(picture, dest) {
  ensureParent(dest);
  credit(picture, dest);
  const drawn = picture.startsWith('flag:') ? drawnPicture(picture) : [rasterise(picture, 448, 448)];
  run('convert', [...drawn, '-background', 'none', '-gravity', 'center',
    '-extent', `${SIZE}x${SIZE}`, ...PNG_OUT, `PNG32:${dest}`]);
}

function writePictures() {
  resetDir(resourcesDir);
  for (const cat of content.categories) {
    cat.tasks.forEach((task, i) => {
      const n = i + 1;
      task.pictures.forEach((picture, k) => {
        const name = k === 0 ? `${n}` : `${n}_${k + 1}`;
        taskPicture(picture, path.join(resourcesDir, cat.name, `${name}.png`));
      });
    });
    clearPicture(cat.icon, path.join(resourcesDir, cat.name, 'icon.png'));
  }
  for (const [lang, picture] of Object.entries(content.languageFlags)) {
    clearPicture(picture, path.join(resourcesDir, `${lang}.png`));
  }
  for (const extra of content.extraPictures) {
    clearPicture(extra.picture, path.join(resourcesDir, `${extra.path}.png`));
  }
  // The panel behind text-only tasks: a soft paper gradient.
  const background = path.join(resourcesDir, 'UI', 'text_background.png');
  ensureParent(background);
  run('convert', ['-size', `${SIZE}x${SIZE}`, 'gradient:#FFFDF6-#F1E4C6', ...PNG_OUT,
    `PNG24:${background}`]);
  // The scratch pen: white with a solid core and a soft rim. Its size is meant
  // for a 960-pixel picture; the scratch mode scales it to the task picture.
  const pen = path.join(resourcesDir, 'UI', 'pen.png');
  run('convert', ['-size', '160x160', 'xc:white', '(', '-size', '160x160',
    'radial-gradient:white-black', '-level', '0%,55%', ')', '-alpha', 'off',
    '-compose', 'CopyOpacity', '-composite', ...PNG_OUT, `PNG32:${pen}`]);
}

// ---------------------------------------------------------------- sounds

const RATE = '44100';
let partCount = 0;

function part() {
  return path.join(tempDir, `part${partCount++}.wav`);
}

function midi(note) {
  return 440 * Math.pow(2, (note - 69) / 12);
}

function hz(f) {
  return f.toFixed(2);
}

// One synthesised voice, delayed by `at` seconds.
function voice(seconds, synth, effects = [], at = 0) {
  const out = part();
  const pad = at > 0 ? ['pad', String(at)] : [];
  run('sox', ['-R', '-n', '-r', RATE, '-c', '1', '-b', '16', out,
    'synth', String(seconds), ...synth, ...effects, ...pad]);
  return out;
}

// A struck note that dies away: quick attack, long logarithmic tail.
function bell(freq, seconds, at = 0, wave = 'sine') {
  return voice(seconds, [wave, hz(freq)], ['fade', 'l', '0.004', String(seconds),
    String(seconds - 0.004)], at);
}

// A soft plucked string; the lowpass takes the edge off its attack.
function pluck(freq, seconds, at = 0) {
  return voice(seconds, ['pluck', hz(freq)], ['lowpass', '2400', 'fade', 'l', '0.01',
    String(seconds), String(seconds * 0.6), 'gain', '-6'], at);
}

// Mixes voices, applies the finishing effects and writes the file. A reverb
// gets room to ring out, and every effect ends on a short fade so that no
// click is heard when it is cut.
function mixTo(dest, voices, effects) {
  ensureParent(dest);
  const inputs = voices.length === 1 ? voices : ['-m', ...voices];
  const room = effects.includes('reverb') ? ['pad', '0', '0.25'] : [];
  run('sox', ['-R', ...inputs, '-r', RATE, '-c', '1', '-b', '16', dest, ...room, ...effects,
    'reverse', 'fade', 'q', '0.02', 'reverse']);
}

// A recipe: the voices of an effect and the effects that finish the mix.
function mix(voices, effects) {
  return { voices, effects };
}

const C5 = 72;

const EFFECTS = {
  // A water drop: a short upward glide.
  blup: () => mix([voice(0.09, ['sine', '420/1100'], ['fade', 'q', '0.004', '0.09', '0.06'])],
    ['norm', '-4']),
  // Two bright coin tones with a shimmer of reverb.
  coins: () => mix([bell(midi(83), 0.12), bell(midi(88), 0.45, 0.07),
    bell(midi(100), 0.3, 0.07)], ['reverb', '20', 'norm', '-4']),
  // A soft downward swish.
  delete: () => mix([voice(0.14, ['sine', '900/280'], ['fade', 'q', '0.005', '0.14', '0.09'])],
    ['norm', '-6']),
  // Two low, muted buzzes.
  error: () => mix([voice(0.13, ['square', hz(midi(55))], ['fade', 'q', '0.005', '0.13', '0.05']),
    voice(0.22, ['square', hz(midi(52))], ['fade', 'q', '0.005', '0.22', '0.12'], 0.15)],
    ['lowpass', '900', 'norm', '-7']),
  // A major arpeggio that rings out.
  finish: () => mix([C5, C5 + 4, C5 + 7, C5 + 12].map((n, i) =>
    bell(midi(n), i === 3 ? 1.2 : 0.7, i * 0.11, 'triangle')).concat([bell(midi(C5 + 24), 1.0, 0.33)]),
    ['lowpass', '6000', 'reverb', '40', 'norm', '-3']),
  // A slow descending minor line.
  loose: () => mix([67, 63, 60].map((n, i) => bell(midi(n), i === 2 ? 1.1 : 0.5, i * 0.28, 'triangle')),
    ['lowpass', '2500', 'reverb', '35', 'norm', '-4']),
  // A rising whistle, a pop and a few crackles.
  firework: () => mix([
    voice(0.35, ['sine', '700/1900'], ['fade', 'q', '0.02', '0.35', '0.1', 'gain', '-14']),
    voice(0.6, ['brownnoise'], ['fade', 'l', '0.002', '0.6', '0.59', 'lowpass', '2500'], 0.33),
    ...[0.5, 0.58, 0.7, 0.77].map((t) =>
      voice(0.04, ['whitenoise'], ['fade', 'l', '0', '0.04', '0.04', 'highpass', '2500', 'gain', '-8'], t)),
  ], ['reverb', '25', 'norm', '-4']),
  // Gentle rain with a few drops.
  rain: () => mix([
    voice(1.8, ['pinknoise'], ['highpass', '500', 'lowpass', '4000', 'fade', 'h', '0.4', '1.8', '0.8', 'gain', '-12']),
    ...[0.2, 0.55, 0.8, 1.15, 1.4].map((t, i) =>
      voice(0.06, ['sine', `${1400 + i * 180}/${700 + i * 90}`], ['fade', 'q', '0.002', '0.06', '0.05', 'gain', '-6'], t)),
  ], ['norm', '-8']),
  // A popup opening: two soft tones a fifth apart.
  menus: () => mix([bell(midi(79), 0.25), bell(midi(86), 0.3, 0.05)], ['reverb', '15', 'norm', '-7']),
  // A whiff of air past a plank.
  miss: () => mix([voice(0.2, ['pinknoise'], ['bandpass', '900', '400h', 'fade', 'q', '0.03', '0.2', '0.15'])],
    ['norm', '-9']),
  // A shot: thump and crack.
  shot: () => mix([
    voice(0.16, ['sine', '140/55'], ['fade', 'l', '0.002', '0.16', '0.15']),
    voice(0.22, ['whitenoise'], ['fade', 'l', '0.001', '0.22', '0.21', 'lowpass', '3500']),
  ], ['norm', '-3']),
  // The crosshair wakes up: a rising tone.
  startAim: () => mix([voice(0.32, ['triangle', '300/950'], ['fade', 'q', '0.01', '0.32', '0.1'])],
    ['lowpass', '3000', 'norm', '-8']),
  // A sparkle for each sharpening step.
  pixelate: () => mix([88, 91, 95, 100].map((n, i) => bell(midi(n), 0.25, i * 0.045)),
    ['reverb', '30', 'norm', '-8']),
  // A calm two-note chime at the start of a level.
  start: () => mix([bell(midi(76), 0.6), bell(midi(81), 0.8, 0.16)],
    ['lowpass', '5000', 'reverb', '30', 'norm', '-6']),
  // A quick happy trill.
  trill: () => mix(Array.from({ length: 8 }, (_, i) =>
    bell(midi(i % 2 === 0 ? 88 : 91), 0.09, i * 0.05)), ['reverb', '20', 'norm', '-7']),
  // Not enough coins or a locked category: a dull knock.
  wrong: () => mix([voice(0.2, ['sine', '230/150'], ['fade', 'l', '0.003', '0.2', '0.18']),
    voice(0.12, ['triangle', '115'], ['fade', 'l', '0.003', '0.12', '0.11'])], ['lowpass', '1500', 'norm', '-5']),
};

function writeEffects() {
  for (const [name, make] of Object.entries(EFFECTS)) {
    const { voices, effects } = make();
    mixTo(path.join(resourcesDir, 'Sounds', `${name}.wav`), voices, effects);
  }
}

// ---------------------------------------------------------------- music

// Eight bars at 80 beats a minute (24 s): a slow pad, a plucked arpeggio and a
// soft bass. The tail that rings past the last bar is folded onto the first
// bars, so the loop point is seamless.
function writeMusic() {
  const beat = 0.75;
  const bar = 4 * beat;
  const bars = 8;
  const length = bars * bar;
  const tail = 3;
  // Chords as MIDI notes: Cmaj7, Am7, Fmaj7, G6, twice; the second round lifts the top voice.
  const chords = [[48, 64, 67, 71], [45, 64, 67, 72], [41, 60, 64, 69], [43, 62, 67, 71]];
  const arp = [0, 2, 1, 3, 2, 1, 3, 2];
  const voices = [];
  for (let b = 0; b < bars; b++) {
    const chord = chords[b % 4];
    const start = b * bar;
    for (const n of chord.slice(1)) {
      voices.push(voice(bar + 0.6, ['triangle', hz(midi(n))],
        ['lowpass', '1200', 'fade', 'h', '0.8', String(bar + 0.6), '1.2', 'gain', '-16'], start));
    }
    voices.push(voice(bar, ['sine', hz(midi(chord[0]))],
      ['fade', 'h', '0.05', String(bar), '1.5', 'gain', '-9'], start));
    const tones = chord.slice(1).map((n) => n + 12).concat([chord[1] + 19]);
    const steps = b >= 4 ? arp : arp.filter((_, i) => i % 2 === 0);
    const stepLength = (b >= 4 ? 0.5 : 1) * beat;
    steps.forEach((t, i) => {
      voices.push(pluck(midi(tones[t] + (b >= 4 && i === 7 ? 2 : 0)), 1.6, start + i * stepLength));
    });
  }
  // Intermediate mixes are kept in floating point: the many quiet voices would
  // otherwise lose their low bits.
  const float = ['-e', 'floating-point', '-b', '32'];
  // Silence of the full rendered length sets the length of the mix.
  const frame = part();
  run('sox', ['-R', '-n', '-r', RATE, '-c', '1', '-b', '16', frame, 'trim', '0', String(length + tail)]);
  const rendered = part();
  run('sox', ['-R', '-m', frame, ...voices, ...float, rendered, 'trim', '0',
    String(length + tail), 'reverb', '45', '50', '80']);
  const head = part();
  const wrap = part();
  run('sox', ['-R', rendered, ...float, head, 'trim', '0', String(length)]);
  run('sox', ['-R', rendered, ...float, wrap, 'trim', String(length), String(tail), 'pad', '0',
    String(length - tail)]);
  const dest = path.join(resourcesDir, 'Music', 'music.ogg');
  ensureParent(dest);
  run('sox', ['-R', '-m', '-v', '1', head, '-v', '1', wrap, '-r', RATE, '-c', '1', '-C', '3', dest,
    'highpass', '30', 'norm', '-4']);
}

// ---------------------------------------------------------------- licences

function writeLicenses() {
  let text = fs.readFileSync(path.join(__dirname, 'sample-licenses.md'), 'utf8');
  for (const [name, version] of Object.entries(content.packages)) {
    text = text.split(`{{${name}}}`).join(version);
  }
  const rows = credits.map(([file, source]) => `| \`${file}\` | ${source} |`);
  fs.writeFileSync(path.join(assetsDir, 'LICENSES.md'), text + rows.join('\n') + '\n');
}

// ---------------------------------------------------------------- fonts

function writeFonts() {
  resetDir(fontsDir);
  for (const font of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
    fs.copyFileSync(path.join('/usr/share/fonts/truetype/dejavu', font), path.join(fontsDir, font));
  }
}

function main() {
  resetDir(tempDir);
  writeContentFiles();
  writePictures();
  writeEffects();
  writeMusic();
  writeFonts();
  writeLicenses();
  fs.rmSync(tempDir, { recursive: true, force: true });
  console.log(`sample build written to ${assetsDir}`);
}

main();
