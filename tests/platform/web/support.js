// What the page tests share: the page served on 127.0.0.1, a fresh headless Chromium
// (the system's, never a downloaded one), the screen read back from the page's pixels,
// and reference pictures from the wasm life-script.
'use strict';
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');

const root = path.resolve(__dirname, '..', '..', '..');
const pageDir = process.env.LIFE_PAGE_DIR || path.join(root, 'build', 'page');

// The colours the program shows, through the default palette (and entry 1 made white).
const kColours = {
  black: [0, 0, 0], white: [255, 255, 255], green: [0, 170, 0], cyan: [0, 170, 170], brown: [170, 85, 0],
};

function nearestColour(r, g, b) {
  let best = null, bestDistance = Infinity;
  for (const [name, [cr, cg, cb]] of Object.entries(kColours)) {
    const distance = (r - cr) ** 2 + (g - cg) ** 2 + (b - cb) ** 2;
    if (distance < bestDistance) [best, bestDistance] = [name, distance];
  }
  return best;
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error(`${name} is not on PATH (scripts/install-deps test installs it)`);
}

// scripts/serve-web on a free port; resolves to {url, stop}.
function startServer() {
  const server = spawn(process.execPath, [path.join(root, 'scripts', 'serve-web'), pageDir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`serve-web ended with ${code}`)));
    server.stdout.once('data', (line) => {
      server.removeAllListeners('exit');
      resolve({ url: String(line).trim(), stop: () => server.kill() });
    });
  });
}

// A fresh Chromium with its own empty profile; `options` are the browser context's
// (viewport, deviceScaleFactor, hasTouch). With an X `display` (":N") it is a browser
// window there instead of a headless one, at the top left of the screen.
async function launch(options = {}, display = null) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'life-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (!display) args.unshift('--headless');
  if (display) args.push('--window-position=0,0', '--window-size=1024,768');
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findOnPath('chromium'), headless: !display, args, acceptDownloads: true,
    viewport: { width: 1024, height: 768 }, ...(display ? { env: { ...process.env, DISPLAY: display } } : {}),
    ...options,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return {
    context, page, errors,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function waitFor(condition, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The 4:3 rectangle the picture should fill in a canvas of this many device pixels.
function pictureRect(width, height) {
  if (width * 3 >= height * 4) {
    const w = Math.round(height * 4 / 3);
    return { x: Math.floor((width - w) / 2), y: 0, width: w, height };
  }
  const h = Math.round(width * 3 / 4);
  return { x: 0, y: Math.floor((height - h) / 2), width, height: h };
}

// A 320 x 200 screen as colour names, from a decoded picture and where the screen is in it.
function screenFrom(picture, rect) {
  const colour = (x, y) => {
    const px = Math.floor(rect.x + (x + 0.5) * rect.width / 320);
    const py = Math.floor(rect.y + (y + 0.5) * rect.height / 200);
    const i = 4 * (py * picture.width + px);
    return nearestColour(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]);
  };
  return { colour, picture, rect };
}

// What the page shows now: the canvas's own pixels (a screenshot of the element would be
// rounded to the page's layout, a row more or less), the screen sampled at each pixel's
// centre, and how to point at a screen pixel.
async function readScreen(page) {
  const { box, png } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return { box: { left: r.left, top: r.top, width: r.width, height: r.height, ratio: devicePixelRatio },
             png: canvas.toDataURL('image/png') };
  });
  const shot = decodePng(Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
  const screen = screenFrom(shot, pictureRect(shot.width, shot.height));
  screen.box = box;
  // The page coordinates (CSS pixels) of screen pixel (x, y)'s centre.
  screen.at = (x, y) => ({
    x: box.left + (screen.rect.x + (x + 0.5) * screen.rect.width / 320) * box.width / shot.width,
    y: box.top + (screen.rect.y + (y + 0.5) * screen.rect.height / 200) * box.height / shot.height,
  });
  return screen;
}

// The number of pixels in rows y0..y1 where two screens differ.
function differences(a, b, y0 = 0, y1 = 199, x0 = 0, x1 = 319) {
  let count = 0;
  for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) count += a.colour(x, y) !== b.colour(x, y);
  return count;
}

// Runs the wasm life-script on `script` and returns the files it wrote that `names` name,
// by name, as buffers.
function referenceFiles(script, names) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'life-reference-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    const run = spawnSync(process.execPath, [path.join(pageDir, 'life-script.js'), 'script.txt'], { cwd: dir });
    const files = {};
    for (const name of names) {
      const file = path.join(dir, name);
      if (!fs.existsSync(file)) throw new Error(`life-script wrote no ${name}: ${run.stderr}`);
      files[name] = fs.readFileSync(file);
    }
    return files;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Runs the wasm life-script on `script` and returns the screen its `png shot.png` wrote.
function referenceScreen(script) {
  const picture = decodePng(referenceFiles(script, ['shot.png'])['shot.png']);
  return screenFrom(picture, { x: 0, y: 0, width: 320, height: 200 });
}

// The screen as the title's words alone leave it (64,000 colour indices), from the native
// tool that run.sh names in LIFE_TITLE_WORDS.
function titleWords() {
  const tool = process.env.LIFE_TITLE_WORDS;
  if (!tool) throw new Error('LIFE_TITLE_WORDS names no title_words tool (tests/platform/web/run.sh sets it)');
  const run = spawnSync(tool, [], { maxBuffer: 1 << 20 });
  if (run.status !== 0 || run.stdout.length !== 320 * 200) throw new Error(`${tool} failed: ${run.stderr}`);
  return run.stdout;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A user's press and release at a CSS point, the pointer resting before each, so that
// the program's polls see the move, the press and the release apart.
async function clickPoint(page, point, button = 'left') {
  await page.mouse.move(point.x, point.y);
  await sleep(80);
  await page.mouse.down({ button });
  await sleep(80);
  await page.mouse.up({ button });
  await sleep(80);
}

// The same on screen pixel (x, y) where the page shows it now.
async function click(page, x, y, button = 'left') {
  await clickPoint(page, (await readScreen(page)).at(x, y), button);
}

async function moveTo(page, x, y) {
  const point = (await readScreen(page)).at(x, y);
  await page.mouse.move(point.x, point.y);
  await sleep(80);
}

// A drag with the left button from screen pixel (x0, y0) to (x1, y1) in `steps` moves,
// as cadre's rubber band wants it (at rest after the press), and `rest` ms after the
// release.
async function drag(page, x0, y0, x1, y1, steps = 1, rest = 80) {
  await moveTo(page, x0, y0);
  await page.mouse.down();
  await sleep(80);
  for (let step = 1; step <= steps; step++) {
    await moveTo(page, Math.round(x0 + (x1 - x0) * step / steps), Math.round(y0 + (y1 - y0) * step / steps));
  }
  await page.mouse.up();
  await sleep(rest);
}

// Text pasted as the browser hands a paste over: on the canvas, or on the whole document.
async function pasteText(page, text, onDocument = false) {
  await page.evaluate(([text, onDocument]) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const target = onDocument ? document : document.getElementById('screen');
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, [text, onDocument]);
}

// A finger's tap on screen pixel (x, y), and a rest after it.
async function tap(page, x, y) {
  const point = (await readScreen(page)).at(x, y);
  await page.touchscreen.tap(point.x, point.y);
  await sleep(250);
}

module.exports = {
  findOnPath, launch, startServer, waitFor, readScreen, referenceScreen, referenceFiles, differences, pictureRect,
  decodePng, titleWords, screenFrom, sleep, click, clickPoint, moveTo, drag, pasteText, tap,
};
