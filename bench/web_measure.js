#!/usr/bin/env node
// Measures the page in headless Chromium without a GPU, a 1000 x 800 viewport at device
// pixel ratio 1 (a benchmark, not a test). Each figure with a goal is printed beside it
// with "met" or "missed"; no figure changes the exit status (a slow machine runs this too):
//   - the sizes of what a browser loads (raw and gzip-compressed);
//   - time from the start of loading to the first picture, and to the title's words, over
//     5 loads, and from the first picture to the words (goal: 30 ms);
//   - generations per second of a run in the title's frame (goal: one per display refresh);
//   - idle in the menu, the mouse at rest, over 10 s: the page's wake-ups per second and
//     its main thread's busy time (goal: next to none);
//   - a run at the default speed on the program's largest frame, columns 0-319 and rows
//     0-189 (framed with cadre, an R-pentomino pasted in its middle, as
//     bench/window_measure.sh draws one): the renderer process's CPU over 15 s, from
//     /proc/PID/stat (goal: 8 % of a core), with its pictures and layouts per second (goal:
//     a layout only when the help line's count changes, at most 10 times a second);
//   - beside it, the floor: a page with nothing but a bare canvas of the same size, its
//     renderer's CPU over 15 s with a refresh loop that draws nothing, and with one that
//     changes a few pixels each refresh (what the browser itself costs to show a canvas
//     that changes every refresh, whatever the page draws);
//   - the renderer's memory (its resident size, after a forced garbage collection) on the
//     first load at ?speed=max and after each of ten reloads of the same tab (goal: the
//     last within 10 MB of the first);
//   - a run on that frame at ?speed=max (the patch that bench/full_field_run.sh seeds
//     pasted in it), in generations per second, and beside it bench/full_field_run.sh on
//     the native life-script, in the same run.
// The frame's count stands at the help line's end in these runs, as it does for a user.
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
const { launch, startServer, waitFor, readScreen, sleep, click, moveTo, drag, pasteText } = require('../tests/platform/web/support.js');

const stats = (page) => page.evaluate(() => ({ ...window.lifeStats, now: performance.now() }));
const native = path.resolve(process.argv[3] || path.join(root, 'build', 'release', 'life-script'));
const median = (values) => [...values].sort((a, b) => a - b)[(values.length - 1) >> 1];
const verdict = (ok) => (ok ? 'met' : 'missed');

const helpSays = (page, pattern, what) =>
  waitFor(async () => pattern.test(await page.locator('#help').textContent()), what, 30000);

// --- The renderer process, read from /proc: the browser's descendants of this process
// that run with --type=renderer.
function processes() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  return parents;
}
function renderers() {
  const parents = processes();
  const mine = (pid) => { for (let p = pid; p > 1; p = parents.get(p)) if (p === process.pid) return true; return false; };
  return [...parents.keys()].filter((pid) => {
    try {
      return mine(pid) && fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
    } catch { return false; }
  });
}
function cpuTicks(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);  // utime and stime
  } catch { return 0; }
}
// The busiest renderer's CPU between two readings of cpuTicks `seconds` apart, in % of a core.
function busiestShare(before, after, seconds) {
  return Math.max(0, ...after.map((ticks, i) => 100 * (ticks - before[i]) / ticksPerSecond / seconds));
}
function residentMb(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith('VmRSS:'));
    return Number(line.split(/\s+/)[1]) / 1024;
  } catch { return 0; }
}
const ticksPerSecond = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;

// The title ended, the largest frame, (0,0)-(319,189), framed with cadre (its corners keep
// to the field), `pattern` pasted in it, lance.
async function runOnLargestFrame(page, pattern) {
  await waitFor(async () => (await stats(page)).generations > 0, 'the title running', 30000);
  await click(page, 160, 100);
  await helpSays(page, /^Click a word of the menu/, 'the menu');
  await click(page, 20, 195);  // cadre
  await drag(page, 0, 0, 319, 189, 8, 300);
  await pasteText(page, pattern);
  await helpSays(page, /^pattern from the pasted text opened/, 'the pattern opened');
  await moveTo(page, 130, 195);
  await sleep(500);
  await click(page, 130, 195);  // lance
}

// The page at ?speed=max: the patch on the largest frame, a run for `seconds`.
async function largestFrameAtMax(page, url, extra, seconds) {
  await page.goto(url + '?speed=max' + extra);
  const patch = spawnSync('bash', [path.join(root, 'bench', 'full_field_run.sh'), '--patch'], { encoding: 'utf8' });
  if (patch.status !== 0) throw new Error('full_field_run.sh --patch failed: ' + patch.stderr);
  await runOnLargestFrame(page, patch.stdout);
  const started = (await stats(page)).generations;
  await waitFor(async () => (await stats(page)).generations > started + 1000, 'the run going', 30000);
  const from = await stats(page);
  await sleep(seconds * 1000);
  const to = await stats(page);
  await page.keyboard.press('x');
  return { rate: (to.generations - from.generations) * 1000 / (to.now - from.now),
           pictures: (to.pictures - from.pictures) * 1000 / (to.now - from.now) };
}

// A run at the default speed on the largest frame, an R-pentomino in its middle: the
// renderer's CPU over `seconds` (the busiest renderer, should there be more than one).
async function cpuAtDefaultSpeed(page, cdp, url, seconds) {
  await page.goto(url);
  await runOnLargestFrame(page, 'x = 3, y = 3, rule = B3/S23\nb2o$2ob$bo!\n');
  await waitFor(async () => (await stats(page)).generations > 60, 'the run going', 30000);
  await waitFor(async () => (await stats(page)).messageOnPicture === null, 'no message on the picture', 30000);
  const layouts = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'LayoutCount').value;
  const pids = renderers();
  const before = pids.map(cpuTicks);
  const from = await stats(page);
  const layoutsFrom = await layouts();
  await sleep(seconds * 1000);
  const layoutsTo = await layouts();
  const to = await stats(page);
  const after = pids.map(cpuTicks);
  const canvas = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  await page.keyboard.press('x');
  const elapsed = (to.now - from.now) / 1000;
  return { cpu: busiestShare(before, after, elapsed), pictures: (to.pictures - from.pictures) / elapsed,
           generations: (to.generations - from.generations) / elapsed, layouts: (layoutsTo - layoutsFrom) / elapsed,
           counts: to.countsShown === undefined ? null : (to.countsShown - from.countsShown) / elapsed,
           rows: to.rowsDrawn === undefined ? null : (to.rowsDrawn - from.rowsDrawn) / (to.pictures - from.pictures),
           pixels: to.pixelsDrawn === undefined ? null : (to.pixelsDrawn - from.pixelsDrawn) / (to.pictures - from.pictures),
           canvas };
}

// The renderer's CPU over `seconds` on a page with nothing but a canvas of `width` x
// `height`, its refresh loop drawing nothing (`changes` false) or 4 x 4 pixels each time.
async function bareCanvas(page, width, height, changes, seconds) {
  await page.goto('about:blank');
  await page.setContent(`<body style="margin:0;background:#000"><canvas id="c" width="${width}" height="${height}"
    style="display:block"></canvas><script>
    const context = document.getElementById('c').getContext('2d', { alpha: false });
    let n = 0;
    (function loop() {
      if (${changes}) { context.fillStyle = ++n % 2 ? '#f00' : '#0f0'; context.fillRect(10, 10, 4, 4); }
      requestAnimationFrame(loop);
    })();
  </script></body>`);
  await sleep(2000);
  const pids = renderers();
  const before = pids.map(cpuTicks);
  const from = Date.now();
  await sleep(seconds * 1000);
  const after = pids.map(cpuTicks);
  return busiestShare(before, after, (Date.now() - from) / 1000);
}

// The renderer's resident size once the title runs and a garbage collection is forced.
async function memoryAfterLoad(page, cdp) {
  await waitFor(async () => (await stats(page)).generations > 60, 'the title running', 30000);
  await cdp.send('HeapProfiler.collectGarbage');
  await sleep(1000);
  return Math.max(0, ...renderers().map(residentMb));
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
  const browser = await launch({ viewport: { width: 1000, height: 800 }, deviceScaleFactor: 1 });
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
    const gaps = words.map((t, i) => t - firsts[i]);
    console.log(`from the first picture to the title's words: median ${median(gaps).toFixed(1)} ms ` +
                `(${gaps.map((t) => t.toFixed(1)).join(', ')}); goal at most 30 ms: ${verdict(median(gaps) <= 30)}`);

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

    const cpus = [];
    for (let n = 0; n < 3; n++) cpus.push(await cpuAtDefaultSpeed(page, cdp, server.url, 15));
    const cpu = median(cpus.map((c) => c.cpu));
    const typical = cpus.find((c) => c.cpu === cpu);
    console.log(`a run on the largest frame at the default speed: the renderer median ${cpu.toFixed(1)} % of a core ` +
                `(${cpus.map((c) => c.cpu.toFixed(1)).join(', ')}); goal at most 8 %: ${verdict(cpu <= 8)}`);
    console.log(`a run on the largest frame at the default speed: ${typical.generations.toFixed(1)} generations/s, ` +
                `${typical.pictures.toFixed(1)} pictures/s, ${typical.layouts.toFixed(2)} layouts/s` +
                (typical.counts === null ? '' : ` for ${typical.counts.toFixed(2)} changes of the count a second`) +
                (typical.rows === null ? '' : `, ${typical.rows.toFixed(0)} canvas rows drawn a picture`) +
                (typical.pixels === null ? '' : ` (${(100 * typical.pixels / typical.canvas[0] / typical.canvas[1]).toFixed(0)} % of the canvas's pixels)`) +
                `; goal no layout a picture, only the count's: ${verdict(typical.layouts <= (typical.counts || 0) + 1)}`);

    const [width, height] = typical.canvas;
    const still = [], changing = [];
    for (let n = 0; n < 3; n++) {
      still.push(await bareCanvas(page, width, height, false, 15));
      changing.push(await bareCanvas(page, width, height, true, 15));
    }
    console.log(`the floor, a page with nothing but a ${width} x ${height} canvas: the renderer median ` +
                `${median(still).toFixed(1)} % of a core with a refresh loop that draws nothing ` +
                `(${still.map((c) => c.toFixed(1)).join(', ')}), ${median(changing).toFixed(1)} % with one that changes ` +
                `4 x 4 pixels each refresh (${changing.map((c) => c.toFixed(1)).join(', ')})`);

    await page.goto(server.url + '?speed=max');
    const memory = [await memoryAfterLoad(page, cdp)];
    for (let n = 0; n < 10; n++) {
      await page.reload();
      memory.push(await memoryAfterLoad(page, cdp));
    }
    const growth = memory[memory.length - 1] - memory[0];
    console.log(`the renderer's memory over ten reloads at ?speed=max: ${memory.map((m) => m.toFixed(0)).join(', ')} MB; ` +
                `the last ${growth >= 0 ? '+' : ''}${growth.toFixed(1)} MB from the first; ` +
                `goal within 10 MB: ${verdict(Math.abs(growth) <= 10)}`);

    for (const extra of ['', '&simd=0']) {
      const run = await largestFrameAtMax(page, server.url, extra, 5);
      console.log(`a run on the largest frame at ?speed=max${extra}: ` +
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
