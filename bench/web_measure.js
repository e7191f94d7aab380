#!/usr/bin/env node
// Measures the page in headless Chromium (a benchmark, not a test):
//   - the sizes of what a browser loads (raw and gzip-compressed);
//   - time from the start of loading to the first picture, and to the title's words, over 5 loads;
//   - generations per second of a run in the title's frame (goal: one per display refresh);
//   - idle in the menu, the mouse at rest, over 10 s: the page's wake-ups per second and
//     its main thread's busy time (goal: next to none).
//   node bench/web_measure.js [PAGE_DIR]   (default build/page, from scripts/build-web;
//                                           needs `npm ci` in tests/web for the driver)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const root = path.resolve(__dirname, '..');
process.env.LIFE_PAGE_DIR = path.resolve(process.argv[2] || path.join(root, 'build', 'page'));
const { launch, startServer, waitFor, readScreen } = require('../tests/web/support.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const stats = (page) => page.evaluate(() => ({ ...window.lifeStats, now: performance.now() }));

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
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
