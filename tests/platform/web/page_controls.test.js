// The player's controls on the page in headless Chromium: the Step, Reset and Random
// buttons and their keys (Alt+Right, Ctrl+R, Ctrl+5), judged against the wasm
// life-script's step, reset and random on the same frame; the frame's count on the help
// line and in lifeStats, changing at most every 100 ms and laying out nothing else; the
// page's words in French for a French browser; the controls disabled after fin. And, in a
// real browser window under Xvfb with real key presses, that Chromium leaves the three
// keys to the page.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  findOnPath, launch, startServer, waitFor, readScreen, referenceFiles, differences, decodePng, screenFrom, sleep, click, moveTo,
  drag,
} = require('./support.js');

const kCadre = 20, kDessine = 70, kLance = 130, kFin = 160, kMenuRow = 195;

let server;
test.before(async () => { server = await startServer(); });
test.after(() => server.stop());

async function open(options = {}, display = null) {
  const browser = await launch(options, display);
  await browser.page.goto(server.url);
  await waitFor(() => browser.page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  return browser;
}

const stats = (page) => page.evaluate(() => ({ ...window.lifeStats }));
const helpText = (page) => page.locator('#help').textContent();
// The count as the help line shows it: the pattern's name before it, if any.
const countText = (page) => page.evaluate(() => document.getElementById('count').textContent);
const countShown = (page, pattern, what) => waitFor(async () => pattern.test(await countText(page)), what);
const pictureClear = (page) => waitFor(async () => (await stats(page)).messageOnPicture === null,
                                       'no message on the picture');
const ended = (page) => waitFor(() => page.evaluate(() => document.body.dataset.exitStatus), 'the exit status');

// The menu after the title, as life-script reaches it, the pointer at the top left; then `more`.
const kAfterTitle = 'poll 1\nmouse 0 0 1\npoll 1\nmouse 0 0 0\npoll 5\n';
function reference(more) {
  const files = referenceFiles(kAfterTitle + more + 'poll 5\npng shot.png\nstatus status.txt\n',
                               ['shot.png', 'status.txt']);
  return {
    screen: screenFrom(decodePng(files['shot.png']), { x: 0, y: 0, width: 320, height: 200 }),
    status: String(files['status.txt']).trim(),
  };
}

// Once the text row shows the menu's captions as life-script draws them.
let menu;
function menuShown(page) {
  menu = menu || reference('').screen;
  return waitFor(async () => differences(await readScreen(page), menu, 190, 199, 0, 199) === 0, 'the menu captions');
}

// The count on the help line and in lifeStats agree with life-script's `status`.
async function countIs(page, status, name = '') {
  const [, generation, population] = /^generation (\d+), population (\d+)$/.exec(status);
  const cells = population === '1' ? 'cell' : 'cells';
  const expected = `${name ? name + ' - ' : ''}generation ${generation}, ${population} ${cells}`;
  await waitFor(async () => (await countText(page)) === expected, `the help line's count: ${expected}`);
  const s = await stats(page);
  assert.equal(s.generation, Number(generation), 'lifeStats.generation');
  assert.equal(s.population, Number(population), 'lifeStats.population');
}

// The page's screen and life-script's, the field and (unless the page's steps drew one
// that life-script's script did not) the label, with the pointer resting at the top left
// in both and no message over the picture.
async function sameAsReference(page, expected, what, label = true) {
  await moveTo(page, 0, 0);
  await pictureClear(page);
  await waitFor(async () => differences(await readScreen(page), expected.screen, 0, 189) === 0, what);
  if (label) {
    assert.equal(differences(await readScreen(page), expected.screen, 190, 199, 200, 319), 0, `${what}: the label`);
  }
}

// Whether the keys were kept from the browser: what a listener on the document saw.
const keepWatch = (page) => page.evaluate(() => {
  window.keptKeys = [];
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Control' && event.key !== 'Alt') window.keptKeys.push([event.code, event.defaultPrevented]);
  });
});

test('Random, Step and Reset, and Ctrl+5, Alt+Right and Ctrl+R: the same cells as life-script\'s random, step and reset, the count on the help line', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  await keepWatch(page);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('count')).visibility), 'hidden',
               'the start hint stands in for the count');
  await click(page, 160, 100);
  await countShown(page, /^generation \d+, \d+ cells?$/, 'the count once the title has ended');

  // Random on the title's frame: the seed said, the cells life-script's for that seed.
  await page.click('#random');
  await waitFor(async () => /^random fill, seed \d+$/.test(await helpText(page)), 'the seed on the help line');
  const seed = /seed (\d+)/.exec(await helpText(page))[1];
  await waitFor(async () => (await stats(page)).messagesShown.includes(`random fill, seed ${seed}`), 'and on the picture');
  const filled = reference(`random ${seed}\n`);
  await sameAsReference(page, filled, `the frame filled from seed ${seed}`);
  await countIs(page, filled.status);
  assert.ok((await stats(page)).population > 1000, 'a soup');

  // Reset with nothing to go back to changes nothing.
  await page.click('#reset');
  await sleep(300);
  await sameAsReference(page, filled, 'a reset before any generation');

  // A step by the key, one by the button.
  await page.keyboard.press('Alt+ArrowRight');
  const stepped = reference(`random ${seed}\npoll 2\nstep\n`);
  await sameAsReference(page, stepped, 'one generation');
  await countIs(page, stepped.status);
  assert.equal((await stats(page)).generation, 1);
  await page.click('#step');
  const twice = reference(`random ${seed}\npoll 2\nstep\npoll 2\nstep\n`);
  await sameAsReference(page, twice, 'a second generation');
  await countIs(page, twice.status);

  // Ctrl+R: the soup back, the label left as the steps drew it.
  await page.keyboard.press('Control+r');
  const back = reference(`random ${seed}\npoll 2\nstep\npoll 2\nstep\npoll 2\nreset\n`);
  await sameAsReference(page, back, 'the soup back');
  assert.equal(differences(back.screen, filled.screen, 0, 189), 0, 'the reset one is the soup');
  await countIs(page, back.status);
  // And the button after two more steps.
  await page.keyboard.press('Alt+ArrowRight');
  await page.click('#step');
  await countShown(page, /^generation 2,/, 'two more steps');
  await page.click('#reset');
  await countIs(page, back.status);
  await sameAsReference(page, back, 'the soup back by the button');

  // Ctrl+5: another soup, from another seed.
  await page.keyboard.press('Control+5');
  await waitFor(async () => {
    const said = /^random fill, seed (\d+)$/.exec(await helpText(page));
    return said && said[1] !== seed;
  }, 'a new seed');
  const other = /seed (\d+)/.exec(await helpText(page))[1];
  const refilled = reference(`random ${other}\n`);
  await sameAsReference(page, refilled, `the frame filled from seed ${other}`, false);
  await countIs(page, refilled.status);

  // None of the keys reached the program or the browser.
  assert.equal((await stats(page)).keystrokes, 0, 'no key for the program');
  assert.deepEqual(await page.evaluate(() => window.keptKeys),
                   [['ArrowRight', true], ['KeyR', true], ['ArrowRight', true], ['Digit5', true]],
                   'each kept from the browser');
  assert.deepEqual(errors, []);
});

// Layouts and the count's changes over `ms`, with the page left as it is.
async function watchCount(page, cdp, ms) {
  await page.evaluate(() => {
    window.countChanges = [];
    window.countObserver = new MutationObserver(() => window.countChanges.push(performance.now()));
    window.countObserver.observe(document.getElementById('count'), { subtree: true, characterData: true, childList: true });
  });
  const layouts = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'LayoutCount').value;
  const boxes = () => page.evaluate(() => ['stage', 'bar', 'help', 'count'].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return [id, box.x, box.y, box.width, box.height].join(' ');
  }));
  const before = { layouts: await layouts(), boxes: await boxes(), stats: await stats(page) };
  await sleep(ms);
  const after = { layouts: await layouts(), boxes: await boxes(), stats: await stats(page) };
  const changes = await page.evaluate(() => { window.countObserver.disconnect(); return window.countChanges; });
  return { before, after, changes, layouts: after.layouts - before.layouts };
}

test('the count during a run: at most every 100 ms, only when it changed, laying out nothing else; the placed pattern\'s name before it', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  await click(page, 160, 100);
  await countShown(page, /^generation \d+, \d+ cells?$/, 'the count');
  await page.selectOption('#library', 'gosper-glider-gun');
  await countShown(page, /^Gosper glider gun - generation 0, 36 cells$/, 'the pattern\'s name and its count');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');

  await click(page, kLance, kMenuRow);
  await countShown(page, /^Gosper glider gun - generation [1-9]\d*, \d+ cells$/, 'the run counted');
  const run = await watchCount(page, cdp, 2000);
  const gaps = run.changes.slice(1).map((time, i) => time - run.changes[i]);
  t.diagnostic(`in 2 s of a run: ${run.changes.length} count changes, ${run.layouts} layouts, ` +
               `${run.after.stats.pictures - run.before.stats.pictures} pictures; shortest gap ${Math.min(...gaps).toFixed(1)} ms`);
  assert.ok(run.after.stats.generation > run.before.stats.generation + 30, 'the run went on');
  assert.ok(run.changes.length >= 8 && run.changes.length <= 21, `about 10 changes a second (${run.changes.length} in 2 s)`);
  // (The observer hears of a change when the program next gives the browser its turn, up
  // to a refresh later.)
  assert.ok(gaps.every((gap) => gap >= 100 - 1000 / 60), `never twice within 100 ms: ${gaps.map((g) => g.toFixed(0))}`);
  assert.ok(run.layouts <= run.changes.length + 2, `no layout but the count's (${run.layouts})`);
  assert.deepEqual(run.after.boxes, run.before.boxes, 'the page\'s boxes stay where they are');
  assert.equal((await countText(page)).split(' - ')[0], 'Gosper glider gun');

  // The run stopped: the last count is shown, and then nothing changes.
  await page.keyboard.press('x');
  await moveTo(page, 160, 100);
  await waitFor(async () => {
    const { generation } = await stats(page);
    await sleep(400);
    return (await stats(page)).generation === generation;
  }, 'the run stopped');
  const stopped = await stats(page);
  assert.equal(await countText(page), `Gosper glider gun - generation ${stopped.generation}, ${stopped.population} cells`);
  const idle = await watchCount(page, cdp, 1500);
  assert.equal(idle.changes.length, 0, 'nothing new, no change');

  // A random fill ends the name; so does cadre.
  await page.click('#random');
  await countShown(page, /^generation 0, \d+ cells$/, 'the fill\'s count, without the name');
  await page.selectOption('#library', 'glider');
  await countShown(page, /^Glider - generation 0, 5 cells$/, 'another pattern named');
  await click(page, kCadre, kMenuRow);
  await drag(page, 20, 20, 120, 100);
  await countShown(page, /^generation 0, 0 cells$/, 'a new frame, empty and unnamed');
  // A single cell drawn.
  await click(page, kDessine, kMenuRow);
  await sleep(300);
  await click(page, 60, 60);
  await click(page, 250, 150, 'right');
  await countShown(page, /^generation 0, 1 cell$/, 'one cell');
  assert.deepEqual(errors, []);
});

test('a French browser: the page\'s own words in French, the program\'s words about patterns in English', async (t) => {
  const { page, errors, close } = await open({ locale: 'fr-FR' });
  t.after(close);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'fr');
  await waitFor(async () => (await helpText(page)) === 'cliquez ou appuyez sur une touche pour commencer',
                'the start hint');
  await waitFor(async () => (await stats(page)).messagesShown.includes('cliquez ou appuyez sur une touche pour commencer'),
            'on the picture too');
  const buttons = await page.evaluate(() => Array.from(document.querySelectorAll('#bar button'),
                                                       (b) => [b.id, b.textContent, b.title, b.getAttribute('aria-label')]));
  assert.deepEqual(buttons, [
    ['save-pattern', 'Enregistrer le motif', 'Télécharger les cellules du cadre en fichier RLE (Ctrl+S)', null],
    ['slower', 'Plus lent', 'Diviser par deux la vitesse des évolutions (Alt+Bas)', null],
    ['faster', 'Plus vite', 'Doubler la vitesse des évolutions (Alt+Haut)', null],
    ['save', 'Enregistrer l’image', '', null],
    ['fullscreen', 'Plein écran', '', null],
    ['zoom-in', '+', 'Agrandir autour du pointeur : Alt+=, Ctrl+molette ou en pinçant', 'Agrandir'],
    ['zoom-out', '−', 'Réduire : Alt+−, Ctrl+molette ; Alt+0 montre toute l’image', 'Réduire'],
    ['step', 'Étape', 'Une génération (Alt+Droite)', null],
    ['reset', 'Réinitialiser', 'Le cadre tel qu’il était avant sa première génération (Ctrl+R)', null],
    ['random', 'Aléatoire', 'Remplir le cadre au hasard (Ctrl+5)', null],
  ]);
  assert.equal(await page.locator('#again').textContent(), 'Recommencer');
  assert.equal((await page.locator('#bar label').textContent()).trim(), 'Ouvrir un motif');
  assert.equal(await page.locator('#library option').first().textContent(), 'Motifs fournis');
  assert.deepEqual(await page.locator('#glossary dd').allTextContents(),
                   ['choisir le cadre', 'dessiner des cellules', 'lancer', 'quitter']);

  await click(page, 160, 100);
  await waitFor(async () => /^Cliquez sur un mot du menu\. Bouton droit ou toucher à deux doigts : arrêter de dessiner\./
    .test(await helpText(page)), 'the help line');
  await countShown(page, /^génération \d+, \d+ cellules$/, 'the count');

  // What the page says, on the help line and the picture.
  const said = async (pattern, what) => {
    await waitFor(async () => pattern.test(await helpText(page)), what);
    await waitFor(async () => pattern.test((await stats(page)).messageOnPicture || ''), `${what}, on the picture`);
  };
  await page.click('#faster');
  await said(/^vitesse : \d+ générations par seconde$/, 'the speed');
  const faster = Number(/\d+/.exec(await helpText(page))[0]);
  await page.keyboard.press('Alt+ArrowDown');
  await said(new RegExp(`^vitesse : ${faster / 2} générations par seconde$`), 'the speed halved');
  await page.keyboard.press('Alt+=');
  await said(/^loupe x2$/, 'the magnifier');
  await page.keyboard.press('Alt+0');
  await said(/^loupe x1$/, 'the magnifier back');
  await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  await said(/^image enregistrée sous life-\d{8}-\d{6}\.png$/, 'the picture saved');
  await page.click('#random');
  await said(/^remplissage au hasard, graine \d+$/, 'the random fill');
  await countShown(page, /^génération 0, \d+ cellules$/, 'its count');
  await Promise.all([page.waitForEvent('download'), page.click('#save-pattern')]);
  await said(/^motif enregistré sous life-\d{8}-\d{6}\.rle$/, 'the pattern saved');
  // The program's own words stay its own.
  await page.selectOption('#library', 'glider');
  await said(/^pattern glider\.rle opened, 3 x 3$/, 'a pattern opened');
  await countShown(page, /^Glider - génération 0, 5 cellules$/, 'the pattern\'s count');
  await page.click('#step');
  await countShown(page, /^Glider - génération 1, 5 cellules$/, 'a step');
  // Below 2, a cell.
  await click(page, kCadre, kMenuRow);
  await drag(page, 20, 20, 120, 100);
  await countShown(page, /^génération 0, 0 cellule$/, 'no cell');
  await click(page, kDessine, kMenuRow);
  await sleep(300);
  await click(page, 60, 60);
  await click(page, 250, 150, 'right');
  await countShown(page, /^génération 0, 1 cellule$/, 'one cell');
  await click(page, kFin, kMenuRow);
  assert.equal(await ended(page), '0');
  assert.equal(await page.locator('#ended-status').textContent(), 'Le programme s’est terminé.');
  assert.deepEqual(errors, []);
});

test('a French browser that cannot run the program is told so in French', async (t) => {
  for (const [what, prepare, said] of [
    ['no WebAssembly', (page) => page.addInitScript(() => { delete window.WebAssembly; }),
     /^Le programme ne peut pas démarrer : ce navigateur n’exécute pas de WebAssembly/],
    ['the .wasm unreachable', (page) => page.route(/\.wasm$/, (route) => route.abort()),
     /^Le programme a échoué : impossible de charger le programme/],
  ]) {
    const browser = await launch({ locale: 'fr-FR' });
    t.after(browser.close);
    await prepare(browser.page);
    await browser.page.goto(server.url);
    assert.equal(await ended(browser.page), 'failed', what);
    assert.match(await browser.page.locator('#ended-status').textContent(), said, what);
  }
});

test('after fin the player\'s controls are disabled with the page\'s others', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  await click(page, 160, 100);
  await menuShown(page);
  const disabled = () => page.evaluate(() => ['step', 'reset', 'random'].map((id) => document.getElementById(id).disabled));
  assert.deepEqual(await disabled(), [false, false, false]);
  await click(page, kFin, kMenuRow);
  assert.equal(await ended(page), '0');
  assert.deepEqual(await disabled(), [true, true, true]);
  // Their keys do nothing either: the program has ended.
  await page.keyboard.press('Alt+ArrowRight');
  await page.keyboard.press('Control+5');
  await sleep(300);
  assert.deepEqual(errors, []);
});

// A display of the test's own: Xvfb on a free number, which it names when ready.
function startDisplay() {
  const xvfb = spawn(findOnPath('Xvfb'), ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp', '-noreset'],
                     { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  xvfb.stderr.on('data', (data) => { said += data; });
  return new Promise((resolve, reject) => {
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${said}`)));
    xvfb.stdio[3].once('data', (number) => {
      xvfb.removeAllListeners('exit');
      resolve({ display: ':' + String(number).trim(), stop: () => xvfb.kill() });
    });
  });
}

test('in a browser window, Chromium leaves Alt+Right, Ctrl+R and Ctrl+5 to the page: no history step, no reload, no other tab', async (t) => {
  const x = await startDisplay();
  t.after(x.stop);
  const xdotool = findOnPath('xdotool');
  const { context, page, errors, close } = await open({ viewport: null }, x.display);
  // Keys as the keyboard gives them to the browser's window (the protocol's keys never
  // reach the browser's own shortcuts).
  const press = (keys) => execFileSync(xdotool, ['key', '--clearmodifiers', keys], { env: { ...process.env, DISPLAY: x.display } });
  // How much of the lower half of the screen is white: an empty tab is, the page is not.
  const import_ = findOnPath('import');
  const whiteBelow = () => {
    const rgb = execFileSync(import_, ['-window', 'root', '-depth', '8', 'rgb:-'],
                             { env: { ...process.env, DISPLAY: x.display }, maxBuffer: 1 << 24 });
    let white = 0, all = 0;
    for (let i = 3 * 1024 * 384; i < rgb.length; i += 3 * 7, all++) white += rgb[i] === 255 && rgb[i + 1] === 255 && rgb[i + 2] === 255;
    return white / all;
  };
  t.after(close);

  // Behind the page's tab, five empty ones (Ctrl+5 would show the fifth); behind its
  // place in the history, one more (Alt+Right would go there); and a mark a reload loses.
  for (let n = 0; n < 5; n++) await (await context.newPage()).goto('about:blank');
  await page.bringToFront();
  await page.evaluate(() => new Promise((done) => {
    history.pushState(null, '', '#forward');
    addEventListener('popstate', done, { once: true });
    history.back();
  }));
  await page.evaluate(() => { window.notReloaded = true; });
  const where = () => page.evaluate(() => ({ hash: location.hash, notReloaded: window.notReloaded === true }));
  await click(page, 160, 100);
  await menuShown(page);
  assert.ok(whiteBelow() < 0.1, 'the page\'s tab is shown');

  // The canvas has the keyboard: the program gets each request, the browser does nothing.
  await page.click('#random');
  await countShown(page, /^generation 0, \d+ cells$/, 'a soup');
  await click(page, 160, 100);
  press('alt+Right');
  await countShown(page, /^generation 1, /, 'Alt+Right: a step');
  press('ctrl+r');
  await countShown(page, /^generation 0, /, 'Ctrl+R: the soup back');
  const before = (await stats(page)).helpMessages.length;
  press('ctrl+5');
  await waitFor(async () => (await stats(page)).helpMessages.slice(before).some((m) => /^random fill, seed/.test(m)),
                'Ctrl+5: another soup');
  await sleep(500);
  assert.deepEqual(await where(), { hash: '', notReloaded: true }, 'no history step, no reload');
  assert.ok(whiteBelow() < 0.1, 'and the page\'s tab still shown');

  // The same keys away from the canvas are the browser's: the test sees them act.
  await page.locator('#glossary').click();
  press('ctrl+5');
  await waitFor(() => whiteBelow() > 0.9, 'Ctrl+5 away from the canvas showing the fifth tab');
  await page.bringToFront();
  await page.locator('#glossary').click();
  press('alt+Right');
  await waitFor(async () => (await where()).hash === '#forward', 'Alt+Right away from the canvas going forward');
  press('ctrl+r');
  await waitFor(async () => !(await where().catch(() => ({ notReloaded: true }))).notReloaded,
                'Ctrl+R away from the canvas reloading');
  assert.deepEqual(errors, []);
});
