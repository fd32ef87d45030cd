#!/usr/bin/env node
// Checks a build folder (assets/ by default) the way the game will read it:
// settings keys and types, both content files, every picture a task or a menu
// loads, the sound effects, the music and the fonts. Prints every problem it
// finds and exits with 1 when there is one.
//
// Usage: node check-sample.js [ASSETS_DIR]
'use strict';

const fs = require('fs');
const path = require('path');

const assetsDir = path.resolve(process.argv[2] || path.join(__dirname, '..', 'assets'));
const resourcesDir = path.join(assetsDir, 'Resources');
const problems = [];

function problem(where, text) {
  problems.push(`${where}: ${text}`);
}

// ---------------------------------------------------------------- the game's names

const GAME_TYPES = ['Default', 'Pixel', 'Erasure', 'Planks', 'ImageText', 'ChoseAnAnswer', 'FourImages'];
const IMAGE_TEXT = 4;
const CHOSE_AN_ANSWER = 5;
const FOUR_IMAGES = 6;

const ELEMENT_TYPES = ['play_button', 'about_button', 'quit_button', 'back_button', 'about_text',
  'locked_text', 'reveal_a_letter', 'remove_letters', 'get_an_answer', 'get_coins',
  'watch_ad_button', null, 'continue_button', 'back_to_menu_button', 'level_complete_header',
  'rate_text', 'rate', 'never', 'later', 'gdpr_consent_button', 'personalized_ads_button',
  'ads_dialog', 'yes', 'no', 'progress_header', 'want_to_load', 'gdpr_dialog1', 'gdpr_dialog2',
  'confirm', 'learn_more', 'disclose_answer_1', 'disclose_answer_2', 'chanse_to_mistake',
  'sharing_text', 'sharing_title', 'sharing_button', 'bet', 'education_hints', 'education_clear',
  'education_erasure', 'education_pixelate_button', 'education_pixelate_image',
  'education_aim_button', 'education_aim_image', 'education_description', 'education_bet',
  'words_text', 'words_btn', 'stacks_text', 'stacks_btn', 'generalquiz_text', 'generalquiz_btn',
  'merch_text', 'merch_btn', 'insta_text', 'insta_btn', 'reset_progress_title',
  'reset_progress_text'];

// Texts that sit in panels rather than on buttons may run longer.
const LONG_TEXTS = new Set(['about_text', 'rate_text', 'ads_dialog', 'want_to_load', 'gdpr_dialog1',
  'gdpr_dialog2', 'sharing_text', 'words_text', 'stacks_text', 'generalquiz_text', 'merch_text',
  'insta_text', 'reset_progress_text']);
const MAX_LONG_TEXT = 200;
const MAX_POINTER_TEXT = 48;
const MAX_BUTTON_TEXT = 24;

const SOUND_NAMES = ['blup', 'coins', 'delete', 'error', 'finish', 'loose', 'firework', 'rain',
  'menus', 'miss', 'shot', 'startAim', 'pixelate', 'start', 'trill', 'wrong'];

const ALPHABETS = {
  english: 'abcdefghijklmnopqrstuvwxyz',
  russian: 'абвгдеёжзийклмнопрстуфхцчшщъыьэюя',
};

// Field kinds: bool, int, float, string, strings (array), colors (array), sprite (resource path).
const DATA_MANAGER_FIELDS = {
  Languages: 'strings', fullLettersCount: 'int', addSecondLineAfterXLetters: 'int',
  isThirdRowRequired: 'bool', rightToLeftWords: 'bool', removeCleaningButtons: 'bool',
  colors: 'colors', startCoins: 'int', defaultWinReward: 'int', solveTaskCost: 'int',
  pixelateCost: 'int', plankCost: 'int', erasureCost: 'int', multipleCoinsAdReward: 'bool',
  coinsMultiplayer: 'int', disableCharacters: 'bool', disableFireworks: 'bool',
  disablePictureMoveInWithHand: 'bool', simplifiedWinPopup: 'bool', withoutWinPopup: 'bool',
  imageDescriptionButton: 'bool', withoutImage: 'bool', backgroundIfWithoutImage: 'sprite',
  onlyText: 'bool', backgroundIfOnlyText: 'sprite', enableSubcategories: 'bool',
  enableEducation: 'bool', debugButton: 'bool', pixelateFirst: 'int', pixelateSecond: 'int',
  pixelateThird: 'int', finalImage: 'int', animationSpeed: 'float', penSpeed: 'float',
  pen: 'sprite', gridSize: 'int', aimSpeed: 'float', isMovingAimType: 'bool', firstBet: 'int',
  secondBet: 'int', thirdBet: 'int', fourthBet: 'int', withoutBets: 'bool',
  deductCoinsWhenWrong: 'bool', enableLevelLocking: 'bool', unlockedAtStart: 'int',
  unlockStep: 'int', isRatePopupNeeded: 'bool', afterEeachLevel: 'int', appUrl: 'string',
  isWordsPopupNeeded: 'bool', wordsafterEeachLevel: 'int', appUrl2: 'string',
  isStacksPopupNeeded: 'bool', stacksafterEeachLevel: 'int', appUrl3: 'string',
  isGeneralQuizPopupNeeded: 'bool', generalquizafterEeachLevel: 'int', appUrl6: 'string',
  isMerchPopupNeeded: 'bool', merchafterEeachLevel: 'int', appUrl4: 'string',
  isInstaPopupNeeded: 'bool', instaafterEeachLevel: 'int', appUrl5: 'string',
};

const ADS_FIELDS = {
  quorinAds: 'bool', adMob: 'bool', adMobBanner: 'bool', bannerOnTop: 'bool',
  nonpersonalizedAds: 'bool', googlePlaySaves: 'bool', GDPRconsent: 'bool',
  consentOnStart: 'bool', gdprButton: 'bool', policyLink: 'string', coinsAdReward: 'int',
  showAdAfterLevel: 'int', delayBetweenAds: 'string', sharing: 'bool', appUrl: 'string',
  uniqueString: 'string', adMobAndroidAppID: 'string', adMobAndroidRewardedID: 'string',
  adMobAndroidInterstitialID: 'string', adMobAndroidBannerID: 'string', adMobIosAppID: 'string',
  adMobIosRewardedID: 'string', adMobIosInterstitialID: 'string', adMobIosBannerID: 'string',
};
const ADS_KEY = 'AdsIapSettings';

// ---------------------------------------------------------------- files

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    problem(path.relative(assetsDir, file), `cannot be read as JSON (${err.message})`);
    return null;
  }
}

// Width and height of a PNG from its header, or null when it is not a PNG.
function pngSize(file) {
  const head = Buffer.alloc(24);
  const fd = fs.openSync(file, 'r');
  fs.readSync(fd, head, 0, 24, 0);
  fs.closeSync(fd);
  if (head.readUInt32BE(0) !== 0x89504e47 || head.toString('ascii', 12, 16) !== 'IHDR') return null;
  return [head.readUInt32BE(16), head.readUInt32BE(20)];
}

// A picture resource by path under Resources, with either separator and no extension.
function checkPicture(where, resourcePath, square = true) {
  const rel = resourcePath.split('\\').join('/');
  const file = path.join(resourcesDir, `${rel}.png`);
  if (!fs.existsSync(file)) {
    problem(where, `picture "${resourcePath}" is missing (${path.relative(assetsDir, file)})`);
    return;
  }
  const size = pngSize(file);
  if (!size) problem(where, `${path.relative(assetsDir, file)} is not a PNG`);
  else if (square && (size[0] !== 512 || size[1] !== 512)) {
    problem(where, `${path.relative(assetsDir, file)} is ${size[0]}x${size[1]}, not 512x512`);
  }
}

function isAudio(file) {
  const head = Buffer.alloc(12);
  const fd = fs.openSync(file, 'r');
  const n = fs.readSync(fd, head, 0, 12, 0);
  fs.closeSync(fd);
  if (n < 12) return false;
  const riff = head.toString('ascii', 0, 4) === 'RIFF' && head.toString('ascii', 8, 12) === 'WAVE';
  return riff || head.toString('ascii', 0, 4) === 'OggS';
}

// ---------------------------------------------------------------- settings

function kindOk(kind, value) {
  switch (kind) {
    case 'bool': return typeof value === 'boolean';
    case 'int': return Number.isInteger(value) && Math.abs(value) < 2 ** 31;
    case 'float': return typeof value === 'number';
    case 'string': case 'sprite': return typeof value === 'string';
    case 'strings': return Array.isArray(value) && value.every((v) => typeof v === 'string');
    case 'colors': return Array.isArray(value) &&
      value.every((v) => typeof v === 'string' && /^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/.test(v));
    default: return false;
  }
}

function checkFields(where, object, fields) {
  for (const [key, value] of Object.entries(object)) {
    if (where === 'settings.json' && key === ADS_KEY) continue;
    const kind = fields[key];
    if (!kind) problem(where, `unknown key "${key}"`);
    else if (!kindOk(kind, value)) problem(where, `key "${key}" should be ${kind}`);
    else if (kind === 'sprite' && value !== '') checkPicture(`${where} ${key}`, value, false);
  }
}

function checkSettings() {
  const settings = readJson(path.join(assetsDir, 'settings.json'));
  if (!settings) return null;
  checkFields('settings.json', settings, DATA_MANAGER_FIELDS);
  if (settings[ADS_KEY] !== undefined) {
    if (typeof settings[ADS_KEY] !== 'object' || Array.isArray(settings[ADS_KEY])) {
      problem('settings.json', `"${ADS_KEY}" should be an object`);
    } else {
      checkFields(`settings.json ${ADS_KEY}`, settings[ADS_KEY], ADS_FIELDS);
      const delay = settings[ADS_KEY].delayBetweenAds;
      if (delay !== undefined && !/^\d\d:[0-5]\d:[0-5]\d$/.test(delay)) {
        problem('settings.json', `delayBetweenAds "${delay}" is not hh:mm:ss`);
      }
    }
  }
  const langs = settings.Languages || [];
  if (langs.length === 0) problem('settings.json', 'no Languages');
  for (const lang of langs) checkPicture(`settings.json Languages "${lang}" flag`, lang, false);
  if (!settings.colors || settings.colors.length < 2) {
    // The level colour is drawn from every colour but the last.
    problem('settings.json', 'colors needs at least two entries for the level colour to vary');
  }
  const stages = ['pixelateFirst', 'pixelateSecond', 'pixelateThird', 'finalImage'].map((k) => settings[k]);
  if (stages.every(Number.isInteger)) {
    // The first sharpening steps nine grid sizes below the first stage before it climbs.
    if (stages[0] < 10) problem('settings.json', 'pixelateFirst must be at least 10');
    for (let i = 1; i < 4; i++) {
      if (stages[i] <= stages[i - 1]) problem('settings.json', 'the four pixel stages must ascend');
    }
  }
  return settings;
}

// ---------------------------------------------------------------- content files

function exactKeys(where, object, keys) {
  const got = Object.keys(object || {});
  if (got.join(',') !== keys.join(',')) {
    problem(where, `keys are [${got.join(', ')}], expected [${keys.join(', ')}] in this order`);
  }
}

function checkAnswer(where, answer, alphabet, settings) {
  if (typeof answer !== 'string' || answer === '') {
    problem(where, 'empty answer');
    return;
  }
  const lower = answer.toLowerCase();
  if (lower !== answer) problem(where, `answer "${answer}" is not written in lower case`);
  if (/^ | $|  /.test(answer)) problem(where, `answer "${answer}" has stray spaces`);
  for (const ch of lower) {
    if (ch !== ' ' && !alphabet.includes(ch)) {
      problem(where, `answer "${answer}" has "${ch}", which is not a letter of the alphabet`);
    }
  }
  const letters = lower.replace(/ /g, '').length;
  if (letters < 3) problem(where, `answer "${answer}" is shorter than 3 letters`);
  const pool = settings ? settings.fullLettersCount : undefined;
  if (Number.isInteger(pool) && letters > pool) {
    problem(where, `answer "${answer}" has ${letters} letters, more than the pool of ${pool}`);
  }
  const line = settings && Number.isInteger(settings.addSecondLineAfterXLetters)
    ? settings.addSecondLineAfterXLetters : 12;
  for (const word of lower.split(' ')) {
    if (word.length > line) problem(where, `word "${word}" is longer than a line of ${line}`);
  }
}

function checkTask(where, cat, task, index, alphabet, settings) {
  exactKeys(where, task, ['number', 'rightAnswer', 'imageText', 'imageDescription', 'wrongAnswers', 'cost']);
  if (task.number !== index + 1) problem(where, `number is ${task.number}, expected ${index + 1}`);
  if (!Number.isInteger(task.cost) || task.cost < 0) problem(where, 'cost must be a whole number, 0 or more');
  if (typeof task.imageDescription !== 'string' || task.imageDescription.trim() === '') {
    problem(where, 'no description');
  }
  if (typeof task.imageText !== 'string') problem(where, 'imageText must be a string');
  if (!Array.isArray(task.wrongAnswers)) {
    problem(where, 'wrongAnswers must be an array');
    return;
  }
  checkAnswer(where, task.rightAnswer, alphabet, settings);
  if (cat.gameType === CHOSE_AN_ANSWER) {
    // The choice buttons carry the answer and the three wrong answers.
    if (task.wrongAnswers.length !== 3) problem(where, `${task.wrongAnswers.length} wrong answers, expected 3`);
    const seen = new Set([String(task.rightAnswer).toLowerCase()]);
    for (const wrong of task.wrongAnswers) {
      const key = String(wrong).toLowerCase();
      if (typeof wrong !== 'string' || wrong.trim() === '') problem(where, 'empty wrong answer');
      else if (seen.has(key)) problem(where, `wrong answer "${wrong}" repeats the answer or another wrong answer`);
      seen.add(key);
    }
  }
  if (cat.gameType === IMAGE_TEXT && (task.imageText || '').trim() === '') problem(where, 'no imageText for the text mode');

  const dir = cat.name;
  const n = index + 1;
  checkPicture(where, `${dir}/${n}`);
  if (cat.gameType === FOUR_IMAGES) {
    for (let k = 2; k <= 4; k++) checkPicture(where, `${dir}\\${n}_${k}`);
  }
}

function checkTexts(where, items) {
  if (!Array.isArray(items)) {
    problem(where, 'gameItems must be an array');
    return;
  }
  const seen = new Map();
  for (const item of items) {
    exactKeys(`${where} text`, item, ['key', 'value']);
    const name = ELEMENT_TYPES[item.key];
    if (!Number.isInteger(item.key) || !name) {
      problem(where, `text key ${item.key} is not an interface text (0-57 without 11)`);
      continue;
    }
    if (seen.has(item.key)) problem(where, `text key ${item.key} (${name}) appears twice`);
    seen.set(item.key, item.value);
    if (typeof item.value !== 'string' || item.value.trim() === '') {
      problem(where, `text ${item.key} (${name}) is empty`);
      continue;
    }
    const limit = LONG_TEXTS.has(name) ? MAX_LONG_TEXT
      : name.startsWith('education_') ? MAX_POINTER_TEXT : MAX_BUTTON_TEXT;
    if (item.value.length > limit) {
      problem(where, `text ${item.key} (${name}) has ${item.value.length} characters, more than ${limit}`);
    }
  }
  ELEMENT_TYPES.forEach((name, key) => {
    if (name && !seen.has(key)) problem(where, `text ${key} (${name}) is missing`);
  });
}

function checkLanguage(lang, settings) {
  const file = path.join(assetsDir, 'StreamingAssets', `${lang}.json`);
  const where = `StreamingAssets/${lang}.json`;
  if (!fs.existsSync(file)) {
    problem(where, 'missing');
    return null;
  }
  const data = readJson(file);
  if (!data) return null;
  exactKeys(where, data, ['tasksData', 'gameItems', 'subCategories', 'randomLetters']);
  const alphabet = ALPHABETS[lang] || (data.randomLetters || []).join('');

  const cats = Array.isArray(data.tasksData) ? data.tasksData : [];
  if (cats.length === 0) problem(where, 'no categories');
  const names = new Set();
  const orders = new Set();
  for (const cat of cats) {
    const cw = `${where} category "${cat.name}"`;
    exactKeys(cw, cat, ['name', 'localizedName', 'gameType', 'orderNumber', 'Levels']);
    if (typeof cat.name !== 'string' || !/^[A-Za-z0-9_]+$/.test(cat.name)) {
      problem(cw, 'name should be plain letters, digits and "_": it names a folder and a save record');
    }
    if (names.has(cat.name)) problem(cw, 'name used twice');
    names.add(cat.name);
    if (orders.has(cat.orderNumber)) problem(cw, `orderNumber ${cat.orderNumber} used twice`);
    orders.add(cat.orderNumber);
    if (!Number.isInteger(cat.orderNumber) || cat.orderNumber < 1) problem(cw, 'orderNumber must be 1 or more');
    if (!GAME_TYPES[cat.gameType]) problem(cw, `gameType ${cat.gameType} is not 0-6`);
    if (typeof cat.localizedName !== 'string' || cat.localizedName.trim() === '') problem(cw, 'no localizedName');
    const levels = Array.isArray(cat.Levels) ? cat.Levels : [];
    if (levels.length === 0) problem(cw, 'no tasks');
    levels.forEach((task, i) => checkTask(`${cw} task ${i + 1}`, cat, task, i, alphabet, settings));
    const textOnly = (cat.gameType === IMAGE_TEXT && settings && settings.onlyText) ||
      (cat.gameType === CHOSE_AN_ANSWER && settings && settings.withoutImage);
    // The browser shows "icon" for categories whose tasks have no picture of their own.
    if (textOnly) checkPicture(cw, `${cat.name}\\icon`);
  }

  checkTexts(where, data.gameItems);

  const groups = Array.isArray(data.subCategories) ? data.subCategories : [];
  const grouped = new Set();
  const titles = new Set();
  for (const group of groups) {
    const gw = `${where} group "${group.localizedTitle}"`;
    exactKeys(gw, group, ['iconName', 'localizedTitle', 'subcategories']);
    if (titles.has(group.localizedTitle)) problem(gw, 'title used twice');
    titles.add(group.localizedTitle);
    if (typeof group.iconName === 'string') checkPicture(gw, group.iconName);
    for (const name of group.subcategories || []) {
      if (!names.has(name)) problem(gw, `lists "${name}", which is not a category`);
      grouped.add(name);
    }
  }
  if (settings && settings.enableSubcategories) {
    for (const name of names) {
      if (!grouped.has(name)) problem(where, `category "${name}" is in no group and would not be shown`);
    }
  }

  const letters = data.randomLetters;
  if (!Array.isArray(letters) || letters.length === 0) problem(where, 'no randomLetters');
  else {
    for (const letter of letters) {
      if (typeof letter !== 'string' || [...letter].length !== 1) {
        problem(where, `randomLetters entry ${JSON.stringify(letter)} is not a one-letter string`);
      } else if (!alphabet.includes(letter)) {
        problem(where, `randomLetters entry "${letter}" is not a letter of the alphabet`);
      }
    }
  }
  return data;
}

// Both languages play the same categories with the same pictures and save records.
function checkLanguagesAgree(contents) {
  const entries = Object.entries(contents).filter(([, data]) => data && Array.isArray(data.tasksData));
  if (entries.length < 2) return;
  const [firstLang, first] = entries[0];
  const shape = (data) => data.tasksData
    .map((c) => `${c.name}:${c.gameType}:${c.orderNumber}:${(c.Levels || []).length}`).sort().join(' ');
  for (const [lang, data] of entries.slice(1)) {
    if (shape(data) !== shape(first)) {
      problem(`StreamingAssets/${lang}.json`,
        `categories differ from ${firstLang}.json in name, mode, order or number of tasks`);
    }
    const groupsOf = (d) => (d.subCategories || []).map((g) => `${g.iconName}=${(g.subcategories || []).join('+')}`).join(' ');
    if (groupsOf(data) !== groupsOf(first)) {
      problem(`StreamingAssets/${lang}.json`, `groups differ from ${firstLang}.json in icon or categories`);
    }
  }
}

// ---------------------------------------------------------------- sounds, music, fonts

function checkAudio() {
  const soundsDir = path.join(resourcesDir, 'Sounds');
  for (const name of SOUND_NAMES) {
    const found = ['wav', 'ogg'].map((ext) => path.join(soundsDir, `${name}.${ext}`)).filter(fs.existsSync);
    if (found.length === 0) problem('Resources/Sounds', `no clip for the sound "${name}"`);
    else if (found.length > 1) problem('Resources/Sounds', `two clips are named "${name}"`);
    else if (!isAudio(found[0])) problem('Resources/Sounds', `${path.basename(found[0])} is not WAV or Ogg`);
  }
  const musicDir = path.join(resourcesDir, 'Music');
  const music = fs.existsSync(musicDir) ? fs.readdirSync(musicDir).filter((f) => /\.(ogg|wav)$/.test(f)) : [];
  if (music.length === 0) problem('Resources/Music', 'no music');
  for (const f of music) if (!isAudio(path.join(musicDir, f))) problem('Resources/Music', `${f} is not WAV or Ogg`);
}

function checkFonts() {
  for (const font of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
    if (!fs.existsSync(path.join(assetsDir, 'fonts', font))) problem('fonts', `${font} is missing`);
  }
  if (!fs.existsSync(path.join(assetsDir, 'LICENSES.md'))) problem('LICENSES.md', 'missing');
}

function main() {
  const settings = checkSettings();
  const contents = {};
  for (const lang of (settings && settings.Languages) || []) contents[lang] = checkLanguage(lang, settings);
  checkLanguagesAgree(contents);
  const used = new Set();
  for (const data of Object.values(contents)) {
    for (const cat of (data && data.tasksData) || []) used.add(cat.gameType);
  }
  GAME_TYPES.forEach((name, value) => {
    if (!used.has(value)) problem('content', `no category plays the mode ${name} (${value})`);
  });
  checkAudio();
  checkFonts();

  if (problems.length > 0) {
    for (const p of problems) console.error(p);
    console.error(`check-sample: ${problems.length} problem(s) in ${assetsDir}`);
    process.exit(1);
  }
  const first = Object.values(contents)[0];
  const cats = first ? first.tasksData.length : 0;
  const tasks = first ? first.tasksData.reduce((sum, c) => sum + c.Levels.length, 0) : 0;
  console.log(`check-sample: ${assetsDir} is fine: ${Object.keys(contents).length} languages, ` +
    `${cats} categories, ${tasks} tasks each`);
}

main();
