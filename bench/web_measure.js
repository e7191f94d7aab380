#!/usr/bin/env node
// Measures the page in headless Chromium (a benchmark, not a test):
//   - the sizes of what a browser loads (raw and gzip-compressed);
//   - time from the start of loading to the first picture, and to the title's words, over 5 loads;
//   - generations per second of a run in the title's frame (goal: one per display refresh);
//   - idle in the menu, the mouse at rest, over 10 s: the page's wake-ups per second and
//     its main thread's busy time (goal: next to none);
//   - a whole-field run at ?speed=max (the field framed whole, the patch that
//     bench/full_field_run.sh seeds pasted in it), in generations per second, and beside
//     it bench/full_field_run.sh on the native life-script, in the same run.
//   node bench/web_measure.js [PAGE_DIR [NATIVE_LIFE_SCRIPT]]
//     (default build/page, from scripts/build-web, and build/release/life-script, which
//     ./run builds; needs `npm ci` in tests/platform/web for the driver)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const root = path.resolve(__dirname, '..');
process.env.LIFE_PAGE_DIR = path.resolve(process.argv[2] || path.join(root, 'build', 'page'));
const { launch, startServer, waitFor, readScreen, sleep, click, moveTo } = require('../tests/platform/web/support.js');

const stats = (page) => page.evaluate(() => ({ ...window.lifeStats, now: performance.now() }));
const native = path.resolve(process.argv[3] || path.join(root, 'build', 'release', 'life-script'));



const helpSays = (page, pattern, what) =>
  waitFor(async () => pattern.test(await page.locator('#help').textContent()), what, 30000);

// The page at ?speed=max: the title ended, the whole screen framed with cadre (the text
// row included, as full_field_run.sh frames it), its patch pasted, lance for `seconds`.
async function wholeFieldAtMax(page, url, extra, seconds) {
  await page.goto(url + '?speed=max' + extra);
  await waitFor(async () => (await stats(page)).generations > 0, 'the title running', 30000);
  await click(page, 160, 100);
  await helpSays(page, /^Click a word of the menu/, 'the menu');
  await click(page, 20, 195);  // cadre
  await moveTo(page, 0, 0);
  await page.mouse.down();
  await sleep(80);
  for (let step = 1; step <= 8; step++) await moveTo(page, Math.round(319 * step / 8), Math.round(199 * step / 8));
  await page.mouse.up();
  await sleep(300);
  const patch = spawnSync('bash', [path.join(root, 'bench', 'full_field_run.sh'), '--patch'], { encoding: 'utf8' });
  if (patch.status !== 0) throw new Error('full_field_run.sh --patch failed: ' + patch.stderr);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, patch.stdout);
  await helpSays(page, /^pattern the pasted text opened/, 'the patch opened');
  await moveTo(page, 130, 195);
  await sleep(500);
  await click(page, 130, 195);  // lance
  const started = (await stats(page)).generations;
  await waitFor(async () => (await stats(page)).generations > started + 1000, 'the run going', 30000);
  const from = await stats(page);
  await sleep(seconds * 1000);
  const to = await stats(page);
  await page.keyboard.press('x');
  return { rate: (to.generations - from.generations) * 1000 / (to.now - from.now),
           pictures: (to.pictures - from.pictures) * 1000 / (to.now - from.now) };
}

async function main() {
  const dir = process.env.LIFE_PAGE_DIR;
  // A browser loads index.html and one of the two builds.
  for (const build of [['life.js', 'life.wasm'], ['life-simd.js', 'life-simd.wasm']]) {
    let total = 0, totalGzip = 0;
    for (const name of ['index.html', ...build]) {
      const bytes = fs.readFileSync(path.join(dir, name));
      const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
      total += bytes.length;
      totalGzip += gzip;
      console.log(`${name}: ${bytes.length} bytes, ${gzip} gzip`);
    }
    console.log(`the page with ${build[1]}: ${total} bytes, ${totalGzip} gzip`);
  }
  for (const name of ['life-script-portable.js', 'life-script-simd.js']) {
    console.log(`${name} (wasm inside): ${fs.statSync(path.join(dir, name)).size} bytes`);
  }

  const server = await startServer();
  const browser = await launch();
  const { page, context } = browser;
  try {
    const firsts = [];
    const words = [];
    for (let n = 0; n < 5; n++) {
      await page.goto(server.url);
      firsts.push((await waitFor(async () => (await stats(page)).firstPictureMs, 'the first picture')));
      words.push((await waitFor(async () => (await stats(page)).firstDrawnPictureMs, 'the title\'s words')));
    }
    console.log(`load to first picture: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms`);
    console.log(`load to the title's words: ${words.map((t) => t.toFixed(0)).join(', ')} ms`);

    // The words stand a moment; the run starts once they come alive.
    const standing = (await stats(page)).pictures;
    await waitFor(async () => (await stats(page)).pictures > standing + 1, 'the title coming alive');
    const from = await stats(page);
    await sleep(3000);
    const to = await stats(page);
    const rate = (to.pictures - from.pictures) * 1000 / (to.now - from.now);
    console.log(`a run (the title): ${rate.toFixed(1)} generations per second`);

    const point = (await readScreen(page)).at(160, 100);
    await page.mouse.click(point.x, point.y);
    await sleep(3000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const idleFrom = await stats(page);
    const busyFrom = await busy();
    await sleep(10000);
    const busyTo = await busy();
    const idleTo = await stats(page);
    const seconds = (idleTo.now - idleFrom.now) / 1000;
    console.log(`idle in the menu: ${((idleTo.wakeups - idleFrom.wakeups) / seconds).toFixed(2)} wake-ups per second, ` +
                `main thread busy ${(100 * (busyTo - busyFrom) / seconds).toFixed(3)} % of the time, ` +
                `${idleTo.pictures - idleFrom.pictures} pictures`);

    for (const extra of ['', '&simd=0']) {
      const run = await wholeFieldAtMax(page, server.url, extra, 5);
      console.log(`a whole-field run at ?speed=max${extra}: ` +
                  `${run.rate.toFixed(0)} generations per second, ${run.pictures.toFixed(1)} pictures per second ` +
                  `(${await page.evaluate(() => document.body.dataset.wasm)} build)`);
    }
    if (fs.existsSync(native)) {
      const bench = spawnSync('bash', [path.join(root, 'bench', 'full_field_run.sh'), native], { encoding: 'utf8' });
      process.stdout.write(bench.stdout.split('\n').filter((line) => /median/.test(line)).map((line) => `native ${line}\n`).join(''));
      if (bench.status !== 0) console.log(`full_field_run.sh on ${native} failed: ${bench.stderr}`);
    } else {
      console.log(`no native life-script at ${native} to compare with (./run builds one)`);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
