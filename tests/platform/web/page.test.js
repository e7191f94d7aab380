// The page in headless Chromium, played as a user plays it, and judged from what it
// shows: the canvas's pixels, compared with the wasm life-script's own pictures, and the
// exit status the page records when the program ends.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {
  launch, startServer, waitFor, readScreen, referenceScreen, differences, pictureRect, decodePng, titleWords,
  screenFrom, sleep, click, clickPoint, moveTo, drag, pasteText, tap: tapAt,
} = require('./support.js');

const kCadre = 20, kDessine = 70, kLance = 130, kFin = 160, kMenuRow = 195;
const kTextRow = [190, 199];
const kCaptions = [0, 199];  // the columns of the menu's captions; the etape label follows
const kReadout = [210, 319];  // where dessine shows x: and y:


let server;
let menu;  // the menu as life-script draws it, the pointer resting at the top left

test.before(async () => {
  server = await startServer();
  menu = referenceScreen('poll 1\nmouse 0 0 1\npoll 1\nmouse 0 0 0\npoll 5\npng shot.png\n');
});
test.after(() => server.stop());

async function open(options, query = '') {
  const browser = await launch(options);
  await browser.page.goto(server.url + query);
  await waitFor(() => browser.page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  return browser;
}

const stats = (page) => page.evaluate(() => ({ ...window.lifeStats, now: performance.now() }));



// Waits until the text row shows the menu's captions exactly as life-script draws them
// (with the pointer elsewhere).
function menuShown(page) {
  return waitFor(async () => {
    const screen = await readScreen(page);
    return differences(screen, menu, ...kTextRow, ...kCaptions) === 0 && screen;
  }, 'the menu captions');
}

function readoutShown(screen) {
  for (let x = kReadout[0]; x <= kReadout[1]; x++) if (screen.colour(x, kMenuRow) === 'cyan') return true;
  return false;
}

const ended = (page) => waitFor(() => page.evaluate(() => document.body.dataset.exitStatus), 'the exit status');

// Both builds: the SIMD128 one that Chromium is given, and the portable one that ?simd=0 forces.
const kBuilds = [['', 'simd'], ['?simd=0', 'portable']];
for (const [query, build] of kBuilds) {
test(`a session on the ${build} build: the title, a click, dessine, a glider, lance, a key, fin`, async (t) => {
  const { page, errors, close } = await open({}, query);
  t.after(close);
  assert.equal(await page.evaluate(() => document.body.dataset.wasm), build, 'the build the page chose');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the keyboard');
  assert.equal(await page.evaluate(() => document.querySelectorAll('canvas').length), 1);
  t.diagnostic(`load to first picture: ${(await stats(page)).firstPictureMs.toFixed(0)} ms`);

  // The words stand a moment before they come alive.
  const before = await readScreen(page);
  await waitFor(async () => differences(before, await readScreen(page), 0, 189) > 0, 'the title coming alive');

  await click(page, 160, 100);
  await menuShown(page);

  // A frame dragged from (20, 20) to (300, 180): its inside is cleared.
  await click(page, kCadre, kMenuRow);
  await drag(page, 20, 20, 300, 180, 8);
  await moveTo(page, 160, 100);
  const framed = await menuShown(page);
  for (const [x, y, colour] of [[19, 100, 'brown'], [30, 100, 'black'], [290, 170, 'black'], [301, 100, 'brown'],
                                [160, 19, 'brown'], [160, 181, 'brown']]) {
    assert.equal(framed.colour(x, y), colour, `(${x}, ${y}) ${colour === 'black' ? 'inside' : 'outside'} the frame`);
  }

  await click(page, kDessine, kMenuRow);
  await waitFor(async () => readoutShown(await readScreen(page)), 'the x: y: read-out');
  const glider = [[100, 60], [101, 61], [99, 62], [100, 62], [101, 62]];
  for (const [x, y] of glider) await click(page, x, y);
  await page.mouse.move(...Object.values((await readScreen(page)).at(250, 150)));
  const drawn = await waitFor(async () => {
    const screen = await readScreen(page);
    return screen.colour(250, 148) === 'white' && screen;  // the crosshair has followed
  }, 'the pointer away from the cells');
  for (let y = 56; y <= 66; y++) {
    for (let x = 95; x <= 105; x++) {
      const live = glider.some(([gx, gy]) => gx === x && gy === y);
      assert.equal(drawn.colour(x, y) === 'white', live, `cell (${x}, ${y}) ${live ? 'drawn' : 'left dead'}`);
    }
  }
  await click(page, 250, 150, 'right');
  await waitFor(async () => !readoutShown(await readScreen(page)), 'the read-out gone: dessine ended');

  await click(page, kLance, kMenuRow);
  const running = await waitFor(async () => {
    const screen = await readScreen(page);
    return differences(screen, drawn, 56, 66, 95, 105) > 0 && screen;
  }, 'the glider moving');
  const counted = await stats(page);
  await waitFor(async () => {
    const later = await readScreen(page);
    return differences(running, later, ...kTextRow) > 0 && differences(running, later, 0, 189) > 0;
  }, 'the etape label counting and the generations going on');
  const after = await stats(page);
  const rate = (after.pictures - counted.pictures) * 1000 / (after.now - counted.now);
  t.diagnostic(`generations per second in a run: ${rate.toFixed(1)}`);

  await page.keyboard.press('x');
  await moveTo(page, 250, 150);
  // Stopped: the field and the label stay as they are over half a second.
  await waitFor(async () => {
    const first = await readScreen(page);
    await sleep(500);
    return differences(first, await readScreen(page)) === 0;
  }, 'a key stopping the run');

  await sleep(2000);  // the idle waits grow to their longest
  const idleFrom = await stats(page);
  await sleep(3000);
  const idleTo = await stats(page);
  const wakeups = (idleTo.wakeups - idleFrom.wakeups) * 1000 / (idleTo.now - idleFrom.now);
  t.diagnostic(`idle wake-ups per second in the menu: ${wakeups.toFixed(1)}`);
  assert.ok(wakeups <= 5, `an idle page sleeps (${wakeups} wake-ups a second)`);
  assert.equal(idleTo.pictures, idleFrom.pictures, 'and draws nothing');

  await click(page, kFin, kMenuRow);
  assert.equal(await ended(page), '0');
  assert.equal(await page.locator('#ended').isVisible(), true);
  assert.match(await page.locator('#ended-status').textContent(), /has ended/);
  assert.deepEqual(errors, []);
});
}

test('the title: its words first, as the font draws them, and the help line says how to go on', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  const help = () => page.locator('#help').textContent();
  assert.equal(await help(), 'click or press a key to start');
  const first = await waitFor(() => page.evaluate(() => window.lifeStats.firstDrawnPicture &&
                                                     Array.from(window.lifeStats.firstDrawnPicture)),
                              'the first picture with anything drawn');
  const words = titleWords();
  let wrong = 0;
  for (let i = 0; i < 320 * 200; i++) {
    const v = words[i] === 15 ? 255 : 0;  // colour 15 white, 0 black, in the default palette
    wrong += first[4 * i] !== v || first[4 * i + 1] !== v || first[4 * i + 2] !== v;
  }
  assert.equal(wrong, 0, 'the first picture is the title\'s words alone, pixel for pixel');
  assert.equal((await stats(page)).picturesBeforeDrawn, 0, 'no picture before the words, not even the blank screen');
  t.diagnostic(`load to the title's words: ${(await stats(page)).firstDrawnPictureMs.toFixed(0)} ms`);

  await click(page, 160, 100);
  await menuShown(page);
  assert.match(await help(), /^Click a word of the menu/, 'the click ended the hint');
  assert.equal(await page.locator('#glossary').innerText().then((text) => text.replace(/\s+/g, ' ').trim()),
               'cadre choose the frame dessine draw cells lance run fin quit', 'the menu\'s words in English');
  await waitFor(async () => (await stats(page)).messagesShown.includes('click or press a key to start'), 'the hint on the picture too');
  // It goes from the picture's corner with the title, not its few seconds later: the
  // picture that shows the menu has no hint on it.
  assert.notEqual((await stats(page)).messageOnPicture, 'click or press a key to start', 'the hint left with the title');
  await waitFor(async () => (await stats(page)).messageOnPicture === null, 'nothing on the picture', 30000);
  const { picture } = await readScreen(page);
  let white = 0;
  for (let y = 0; y < 40; y++) {
    for (let x = 0; x < Math.min(picture.width, 600); x++) {
      const i = 4 * (y * picture.width + x);
      white += picture.rgba[i] === 255 && picture.rgba[i + 1] === 255 && picture.rgba[i + 2] === 255;
    }
  }
  assert.equal(white, 0, 'nothing white left in the corner');
  assert.deepEqual(errors, []);
});

// The canvas as the page draws it, row by row, against one whole draw of the same picture
// in the same browser, byte for byte; the message's corner aside while one stands.
async function drawnAsWhole(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const { rgba, overlay } = lifePage.wholeDraw();
    let differ = 0;
    for (let y = 0; y < canvas.height; y++) {
      for (let x = 0; x < canvas.width; x++) {
        if (overlay && x >= overlay.x && x < overlay.x + overlay.width && y >= overlay.y && y < overlay.y + overlay.height) continue;
        const i = 4 * (y * canvas.width + x);
        differ += shown[i] !== rgba[i] || shown[i + 1] !== rgba[i + 1] || shown[i + 2] !== rgba[i + 2] || shown[i + 3] !== rgba[i + 3];
      }
    }
    return { differ, rowsDrawn: lifePage.stats().rowsDrawn, pictures: lifePage.stats().pictures, height: canvas.height };
  });
}

test('a run drawn row by row: only the rows that change, and the canvas exactly as a whole draw makes it', async (t) => {
  const { page, errors, close } = await open({ viewport: { width: 1000, height: 800 } });
  t.after(close);
  await waitFor(async () => (await stats(page)).generations > 5, 'the title running');
  await click(page, 160, 100);
  await menuShown(page);
  // The largest frame, an R-pentomino in its middle pasted, and a run at the default speed.
  await click(page, kCadre, kMenuRow);
  await drag(page, 0, 0, 319, 189, 8, 300);
  await pasteText(page, 'x = 3, y = 3, rule = B3/S23\nb2o$2ob$bo!\n');
  await waitFor(async () => /^pattern from the pasted text opened/.test(await page.locator('#help').textContent()), 'the pattern opened');
  await moveTo(page, kLance, kMenuRow);
  await sleep(300);
  await click(page, kLance, kMenuRow);
  await waitFor(async () => (await stats(page)).generations > 60, 'the run going');
  await waitFor(async () => (await stats(page)).messageOnPicture === null, 'no message on the picture', 30000);
  const from = await drawnAsWhole(page);
  for (let n = 0; n < 8; n++) {
    await sleep(150);
    assert.equal((await drawnAsWhole(page)).differ, 0, `the canvas as a whole draw makes it, in the run (${n})`);
  }
  const to = await drawnAsWhole(page);
  const perPicture = (to.rowsDrawn - from.rowsDrawn) / (to.pictures - from.pictures);
  t.diagnostic(`canvas rows drawn a picture in the run: ${perPicture.toFixed(1)} of ${to.height}`);
  assert.ok(to.pictures - from.pictures > 10, 'pictures during the run');
  assert.ok(perPicture < to.height / 2, `a picture draws only the rows that changed (${perPicture.toFixed(1)} a picture)`);
  // Magnified: a new layout, drawn whole, then row by row again; the message's corner
  // is drawn again once it goes.
  await moveTo(page, 160, 95);
  await page.keyboard.press('Alt+Equal');
  await waitFor(async () => (await stats(page)).messageOnPicture === 'zoom 2x', 'the zoom said on the picture');
  for (let n = 0; n < 4; n++) {
    await sleep(150);
    assert.equal((await drawnAsWhole(page)).differ, 0, `the magnified canvas as a whole draw makes it (${n})`);
  }
  await waitFor(async () => (await stats(page)).messageOnPicture === null, 'the message gone', 30000);
  await sleep(100);
  assert.equal((await drawnAsWhole(page)).differ, 0, 'the corner drawn again under the message gone');
  await page.keyboard.press('Alt+Digit0');
  await sleep(300);
  assert.equal((await drawnAsWhole(page)).differ, 0, 'back at 1x, as a whole draw makes it');
  await page.keyboard.press('x');  // the run ends
  await sleep(300);
  assert.equal((await drawnAsWhole(page)).differ, 0, 'the run ended, as a whole draw makes it');
  assert.deepEqual(errors, []);
});

test('the page resized and fullscreen: a 4:3 picture letterboxed at the device pixel ratio, clicks mapped through it', async (t) => {
  const { page, errors, close } = await open({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 2 });
  t.after(close);
  // A help line a fraction of a pixel tall, as some fonts make it: the picture is still
  // drawn in whole device pixels.
  await page.addStyleTag({ content: '#bar { padding-bottom: 4.37px; }' });
  await click(page, 160, 100);
  await menuShown(page);
  // Both shapes held sideways (a page held upright lays the picture out for a phone: the last test).
  for (const size of [{ width: 900, height: 850, tall: true }, { width: 1300, height: 500, tall: false }]) {
    await page.setViewportSize({ width: size.width, height: size.height });
    const measure = () => page.evaluate(() => {
      const c = document.getElementById('screen');
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
    });
    // The program has drawn for the new size: the canvas as wide as the page.
    await waitFor(async () => (await measure()).width === size.width * 2, 'a picture drawn for the new size');
    // The bars are black once the start's message has gone from the picture's corner.
    await waitFor(async () => (await stats(page)).messageOnPicture === null, 'the message gone from the picture');
    const screen = await menuShown(page);
    const canvas = await measure();
    assert.equal(canvas.width, canvas.cssWidth * 2, 'a canvas pixel for every device pixel, and whole ones');
    assert.equal(canvas.height, canvas.cssHeight * 2);
    const { picture, rect } = screen;
    assert.deepEqual(rect, pictureRect(picture.width, picture.height));
    const tall = size.tall;  // taller than 4:3 under the line of help and the menu's words
    assert.ok(tall ? rect.y > 0 : rect.x > 0, 'bars where the shapes differ');
    const dark = (x, y) => picture.rgba.subarray(4 * (y * picture.width + x), 4 * (y * picture.width + x) + 3)
      .every((v) => v === 0);
    for (let i = 0; i < 50; i++) {
      const x = tall ? Math.floor(i * picture.width / 50) : Math.floor(i * rect.x / 50);
      const y = tall ? Math.floor(i * rect.y / 50) : Math.floor(i * picture.height / 50);
      assert.ok(dark(x, y), `the bar is black at (${x}, ${y})`);
      const far = tall ? [x, picture.height - 1 - y] : [picture.width - 1 - x, y];
      assert.ok(dark(...far), `the other bar is black at (${far})`);
    }
  }
  const canvasBox = () => page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { width: box.width, height: box.height, full: document.fullscreenElement !== null };
  });
  await page.click('#fullscreen');
  // The canvas follows the stage once the page has laid it out anew.
  await waitFor(async () => {
    const box = await canvasBox();
    return box.full && box.width === 1300 && box.height === 500;
  }, 'the picture having the whole screen in fullscreen');
  await menuShown(page);
  await page.keyboard.press('Alt+Enter');
  await waitFor(async () => {
    const box = await canvasBox();
    return !box.full && box.height < 500;
  }, 'the end of fullscreen, with the line under the picture back');

  await click(page, kFin, kMenuRow);
  assert.equal(await ended(page), '0', 'fin, clicked where the resized page shows it');
  assert.deepEqual(errors, []);
});

test('keys: a character by the layout, others as 0 and a scan code; a held key once; 15 at most', async (t) => {
  const { page, context, errors, close } = await open();
  t.after(close);
  await click(page, 160, 100);
  await menuShown(page);  // the menu reads no keys: they wait in the buffer
  const cdp = await context.newCDPSession(page);
  const press = async (key, code, keyCode, text, repeats = 0) => {
    const event = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...event });
    for (let n = 0; n < repeats; n++) {
      await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, autoRepeat: true, ...event });
    }
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    return stats(page);
  };
  let s = await press('a', 'KeyQ', 65, 'a');  // the a of an AZERTY keyboard
  assert.deepEqual(s.lastKeystroke, [97]);
  s = await press('ArrowUp', 'ArrowUp', 38);
  assert.deepEqual(s.lastKeystroke, [0, 72]);
  s = await press('é', 'Digit2', 50, 'é');
  assert.deepEqual(s.lastKeystroke, [130], 'code page 437');
  s = await press('b', 'KeyB', 66, 'b', 6);
  assert.equal(s.keystrokes, 4, 'a held key counts once');
  for (let n = 0; n < 16; n++) s = await press('c', 'KeyC', 67, 'c');
  assert.equal(s.keystrokes, 15, 'fifteen keystrokes wait');
  assert.equal(s.keystrokesDropped, 5);
  // The buffer's keys stop a run at once.
  await click(page, kLance, kMenuRow);
  await moveTo(page, 160, 100);
  await menuShown(page);
  await click(page, kFin, kMenuRow);
  assert.equal(await ended(page), '0');
  assert.deepEqual(errors, []);
});

// A touch screen's page in dessine: a tap ends the title, one on "dessine" starts drawing.
async function drawingByTouch(t) {
  const browser = await open({ hasTouch: true });
  t.after(browser.close);
  const tap = (x, y) => tapAt(browser.page, x, y);
  await tap(160, 100);
  await menuShown(browser.page);
  await tap(kDessine, kMenuRow);
  await waitFor(async () => readoutShown(await readScreen(browser.page)), 'the x: y: read-out');
  return { ...browser, tap };
}

test('touch: a tap ends the title and chooses, taps flip cells, a two-finger tap ends drawing', async (t) => {
  const { page, context, errors, tap } = await drawingByTouch(t);
  const cells = [[80, 70], [150, 75], [240, 130]];  // in the title's frame, away from its cells
  for (const [x, y] of cells) await tap(x, y);

  const cdp = await context.newCDPSession(page);
  const screen = await readScreen(page);
  const first = screen.at(250, 150), second = screen.at(290, 150);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: first.x, y: first.y, id: 1 }, { x: second.x, y: second.y, id: 2 }],
  });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const after = await waitFor(async () => {
    const s = await readScreen(page);
    return !readoutShown(s) && s;
  }, 'the read-out gone: the two-finger tap ended dessine');
  for (const [x, y] of cells) assert.equal(after.colour(x, y), 'white', `cell (${x}, ${y}) flipped by a tap`);
  assert.notEqual(after.colour(120, 72), 'white', 'no cell between the taps');

  await tap(kFin, kMenuRow);
  assert.equal(await ended(page), '0');
  assert.deepEqual(errors, []);
});

// A reader of the canvas through the magnifier's view (as lifeStats.view gives it):
// colour(x, y) and at(x, y) for the screen pixels the view shows.
function throughView(screen, view) {
  const { box, picture, rect } = screen;
  const deviceX = (x) => rect.x + (x - view.x + 0.5) * rect.width / view.width;
  const deviceY = (y) => rect.y + (y - view.y + 0.5) * rect.height / view.height;
  // The whole screen's rectangle if the view's part of it fills the picture's.
  const enlarged = { x: rect.x - view.x * rect.width / view.width, y: rect.y - view.y * rect.height / view.height,
                     width: rect.width * 320 / view.width, height: rect.height * 200 / view.height };
  return {
    at: (x, y) => ({ x: box.left + deviceX(x) * box.width / picture.width,
                     y: box.top + deviceY(y) * box.height / picture.height }),
    colour: screenFrom(picture, enlarged).colour,
  };
}
// How often the help line has said this (the magnifier says each level it steps to).
const timesSaid = async (page, text) => (await stats(page)).helpMessages.filter((m) => m === text).length;
async function sayAgain(page, text, act) {
  const before = await timesSaid(page, text);
  await act();
  await waitFor(async () => await timesSaid(page, text) > before, `the help line saying "${text}"`);
}

test('the magnifier: Alt+= to 8x around the pointer, a click there flips that cell, the view follows to the edge, Alt+0, Ctrl+wheel, the buttons', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  await click(page, 160, 100);
  await menuShown(page);
  await click(page, kDessine, kMenuRow);
  await waitFor(async () => readoutShown(await readScreen(page)), 'the x: y: read-out');
  await moveTo(page, 80, 70);
  const whole = await readScreen(page);
  const ratio = await page.evaluate(() => devicePixelRatio);

  await sayAgain(page, 'zoom 2x', () => page.keyboard.press('Alt+Equal'));
  await sayAgain(page, 'zoom 4x', () => page.keyboard.press('Alt+NumpadAdd'));
  await sayAgain(page, 'zoom 8x', () => page.keyboard.press('Alt+Equal'));
  await waitFor(async () => (await stats(page)).messagesShown.includes('zoom 8x'), 'on the picture too');
  const view = (await stats(page)).view;
  assert.deepEqual([view.width, view.height], [40, 25], 'a fortieth of the screen\'s width and height');
  // The pixel under the pointer stays under it: its centre less than a magnified pixel
  // (an eighth of a screen pixel at 1x in each direction) from where the pointer is.
  const pointer = whole.at(80, 70);
  const magnified = await waitFor(async () => {
    const through = throughView(await readScreen(page), view);
    return through.colour(view.x + 1, view.y + 1) !== 'white' && through;
  }, 'the magnified view around the pointer');
  const under = magnified.at(80, 70);
  const cell = { x: whole.rect.width / 40 * whole.box.width / whole.picture.width,
                 y: whole.rect.height / 25 * whole.box.height / whole.picture.height };
  assert.ok(Math.abs(under.x - pointer.x) <= cell.x / 2 && Math.abs(under.y - pointer.y) <= cell.y / 2,
            `the pixel under the pointer stays under it (${JSON.stringify([under, pointer, view])})`);
  const target = [83, 72];
  await clickPoint(page, magnified.at(...target));
  const away = magnified.at(view.x + 6, view.y + 18);  // off the cell, inside the view's edges
  await page.mouse.move(away.x, away.y);
  await waitFor(async () => throughView(await readScreen(page), view).colour(...target) === 'white',
                'the cell clicked at 8x drawn');

  // Moved towards the right edge, within the picture's outer eighth, the view follows
  // the pointer; again and again, it stops at the screen's edge.
  // (A loaded machine may take both moves in one poll, which follows nothing: hence
  // moves until the view has moved.)
  const inside = magnified.at(view.x + 30, view.y + 12), band = magnified.at(view.x + 39, view.y + 12);
  const towardsTheEdgeUntil = (condition, what) => waitFor(async () => {
    if (condition((await stats(page)).view)) return true;
    await page.mouse.move(inside.x, inside.y);
    await sleep(50);
    await page.mouse.move(band.x, band.y);
    await sleep(50);
    return false;
  }, what, 30000);
  await towardsTheEdgeUntil((seen) => seen.x > view.x, 'the view following the pointer right');
  assert.equal((await stats(page)).view.y, view.y, 'and not up or down');
  await towardsTheEdgeUntil((seen) => seen.x >= 280, 'the view at the screen\'s right edge');
  for (let i = 0; i < 3; i++) {
    await page.mouse.move(inside.x, inside.y);
    await sleep(50);
    await page.mouse.move(band.x, band.y);
    await sleep(50);
  }
  assert.equal((await stats(page)).view.x, 280, 'and stops there, the last 40 columns shown');

  await sayAgain(page, 'zoom 1x', () => page.keyboard.press('Alt+Digit0'));
  const after = await waitFor(async () => {
    const s = await readScreen(page);
    return differences(s, menu, ...kTextRow, ...kCaptions) === 0 && s;
  }, 'the whole picture, with the menu, back at 1x');
  assert.equal(after.colour(...target), 'white', 'the cell under the pointer at 8x is the one drawn');
  for (const [x, y] of [[82, 72], [84, 72], [83, 71], [83, 73]]) {
    assert.notEqual(after.colour(x, y), 'white', `and not its neighbour (${x}, ${y})`);
  }

  // Ctrl+wheel steps the magnifier, and not the browser's zoom.
  await moveTo(page, 80, 70);
  await page.keyboard.down('Control');
  await sayAgain(page, 'zoom 2x', () => page.mouse.wheel(0, -100));
  await sayAgain(page, 'zoom 1x', () => page.mouse.wheel(0, 100));
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => devicePixelRatio), ratio, 'the page is not zoomed');
  await sayAgain(page, 'zoom 2x', () => page.click('#zoom-in'));
  await sayAgain(page, 'zoom 1x', () => page.click('#zoom-out'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard is the canvas\'s again');
  assert.equal((await stats(page)).keystrokes, 0, 'the magnifier\'s keys are no keys for the program');
  assert.deepEqual(errors, []);
});

test('touch: a pinch steps the magnifier around the fingers and ends nothing; a two-finger tap still ends drawing', async (t) => {
  const { page, context, errors, tap } = await drawingByTouch(t);

  const cdp = await context.newCDPSession(page);
  const screen = await readScreen(page);
  const middle = screen.at(160, 100);
  const fingers = (apart) => [{ x: middle.x - apart / 2, y: middle.y, id: 1 }, { x: middle.x + apart / 2, y: middle.y, id: 2 }];
  const pinch = async (from, to) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(from) });
    for (let i = 1; i <= 6; i++) {
      await sleep(30);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(from + (to - from) * i / 6) });
    }
    await sleep(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  await sayAgain(page, 'zoom 2x', () => pinch(100, 160));
  await sayAgain(page, 'zoom 1x', () => pinch(160, 100));
  // Still drawing: the read-out stands, and the pinches drew no cell.
  const still = await waitFor(async () => {
    const s = await readScreen(page);
    return differences(s, menu, ...kTextRow, ...kCaptions) === 0 && readoutShown(s) && s;
  }, 'the read-out still there after the pinches');
  assert.notEqual(still.colour(160, 100), 'white', 'no cell drawn where the fingers were');

  // Two fingers that hardly move and lift: the right button, which ends dessine.
  const first = screen.at(250, 150), second = screen.at(290, 150);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: first.x, y: first.y, id: 1 }, { x: second.x, y: second.y, id: 2 }],
  });
  await sleep(30);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchMove', touchPoints: [{ x: first.x + 3, y: first.y, id: 1 }, { x: second.x - 3, y: second.y, id: 2 }],
  });
  await sleep(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor(async () => !readoutShown(await readScreen(page)), 'the read-out gone: the two-finger tap ended dessine');
  assert.equal(await timesSaid(page, 'zoom 2x'), 1, 'the tap zoomed nothing');
  assert.deepEqual(errors, []);
});

test('save picture: the button and F12 download the screen as seen, 1600 x 1200, never one name twice', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  await click(page, 160, 100);
  await menuShown(page);
  const names = [];
  const saved = async (act) => {
    const [download] = await Promise.all([page.waitForEvent('download'), act()]);
    assert.match(download.suggestedFilename(), /^life-\d{8}-\d{6}(-\d+)?\.png$/);
    names.push(download.suggestedFilename());
    const said = `picture saved as ${download.suggestedFilename()}`;
    await waitFor(async () => (await stats(page)).messagesShown.includes(said), 'the picture saying where it went');
    assert.ok((await stats(page)).helpMessages.includes(said), 'and so does the help line');
    const picture = decodePng(fs.readFileSync(await download.path()));
    assert.equal(picture.width, 1600);
    assert.equal(picture.height, 1200);
    // Each screen pixel is a 5 x 6 block of one colour.
    let mottled = 0;
    for (let y = 0; y < 1200; y++) {
      for (let x = 0; x < 1600; x++) {
        const i = 4 * (y * 1600 + x), corner = 4 * ((y - y % 6) * 1600 + x - x % 5);
        mottled += picture.rgba[i] !== picture.rgba[corner] || picture.rgba[i + 1] !== picture.rgba[corner + 1] ||
          picture.rgba[i + 2] !== picture.rgba[corner + 2];
      }
    }
    assert.equal(mottled, 0, 'every block is one colour');
    const screen = { colour: (x, y) => {
      const i = 4 * ((6 * y) * 1600 + 5 * x);
      return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]].join(',');
    } };
    const reference = { colour: (x, y) => {
      const i = 4 * (y * 320 + x);
      return [menu.picture.rgba[i], menu.picture.rgba[i + 1], menu.picture.rgba[i + 2]].join(',');
    } };
    assert.equal(differences(screen, reference, ...kTextRow, ...kCaptions), 0, 'the captions, pixel for pixel');
  };
  await saved(() => page.click('#save'));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard is the canvas\'s again');
  await saved(() => page.keyboard.press('F12'));
  // Saves in quick succession: those within the same second are numbered.
  await saved(() => page.keyboard.press('F12'));
  await saved(() => page.keyboard.press('F12'));
  assert.equal(new Set(names).size, names.length, `no name twice: ${names.join(' ')}`);
  assert.equal((await stats(page)).keystrokes, 0, 'F12 is no key for the program');
  assert.deepEqual(errors, []);
});

// In English, and in French for a French browser: the page's own words, the glossary's too.
const kPhoneWords = [
  { locale: 'en-US', hint: 'tap to start', help: /^Tap a word/, twoFingers: /Tap with two fingers to stop drawing/,
    hold: /Hold a finger to stop a run/, terms: ['choose the frame', 'draw cells', 'run', 'quit'] },
  { locale: 'fr-FR', hint: 'touchez pour commencer', help: /^Touchez un mot/,
    twoFingers: /Touchez avec deux doigts pour arrêter de dessiner/, hold: /Gardez un doigt posé pour arrêter l’évolution/,
    terms: ['choisir le cadre', 'dessiner des cellules', 'lancer', 'quitter'] },
];
for (const words of kPhoneWords) {
test(`a phone held upright: the picture the screen's width, under it the touch help and the words (${words.locale})`, async (t) => {
  const { page, errors, close } = await open({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               isMobile: true, hasTouch: true, locale: words.locale });
  t.after(close);
  const box = (selector) => page.locator(selector).boundingBox();
  await waitFor(async () => (await page.locator('#help').textContent()) === words.hint, 'the start hint for a finger');
  await waitFor(async () => (await stats(page)).messagesShown.includes(words.hint), 'and on the picture');
  await page.touchscreen.tap((await box('#screen')).x + 195, (await box('#screen')).y + 100);
  await waitFor(async () => words.help.test(await page.locator('#help').textContent()), 'the help for a finger');
  const help = await page.locator('#help').textContent();
  assert.match(help, words.twoFingers);
  assert.match(help, words.hold);
  const terms = await page.locator('#glossary dd').allTextContents();
  assert.deepEqual(terms, words.terms);

  const [canvas, bar, glossary] = [await box('#screen'), await box('#bar'), await box('#glossary')];
  assert.equal(canvas.width, 390, 'the picture takes the screen\'s width');
  assert.ok(Math.abs(canvas.height - 390 * 3 / 4) < 1, `and its 4:3 shape (${canvas.height})`);
  assert.ok(bar.y >= canvas.y + canvas.height - 1 && glossary.y >= bar.y + bar.height - 1, 'the controls under it');
  const bands = [canvas.y, bar.y - canvas.y - canvas.height, glossary.y - bar.y - bar.height,
                 844 - glossary.y - glossary.height];
  assert.ok(bands.every((band) => band <= 844 / 4), `no empty band taller than a quarter of the screen: ${bands}`);
  assert.deepEqual(errors, []);
});
}

test('a page that cannot run the program says so, instead of a black picture: no WebAssembly, or its file unreachable', async (t) => {
  for (const [what, prepare, said] of [
    ['no WebAssembly', (page) => page.addInitScript(() => { delete window.WebAssembly; }), /runs no WebAssembly/],
    ['the .wasm unreachable', (page) => page.route(/\.wasm$/, (route) => route.abort()), /has failed: cannot load the program/],
    ['the .wasm missing', (page) => page.route(/\.wasm$/, (route) => route.fulfill({ status: 404 })), /has failed: .*wasm/],
  ]) {
    const browser = await launch();
    t.after(browser.close);
    const { page } = browser;
    await prepare(page);
    await page.goto(server.url);
    assert.equal(await ended(page), 'failed', what);
    assert.equal(await page.locator('#ended').isVisible(), true, what);
    assert.match(await page.locator('#ended-status').textContent(), said, what);
  }
});
