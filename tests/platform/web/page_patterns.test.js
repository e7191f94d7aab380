// Patterns on the page in headless Chromium: the Open pattern input, a paste on the
// canvas, the list of shipped patterns, refused files, a failed fetch and Save pattern,
// judged from the canvas's pixels, the help line, the message on the picture and the
// downloaded file.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, startServer, waitFor, readScreen, click, pasteText } = require('./support.js');

const library = path.resolve(__dirname, '..', '..', '..', 'patterns');

let server;
test.before(async () => { server = await startServer(); });
test.after(() => server.stop());


const helpLine = (page) => page.evaluate(() => document.getElementById('help').textContent);
const onPicture = (page) => page.evaluate(() => window.lifeStats.messageOnPicture);
// Said on the help line, and the same words on the picture's corner.
async function saidOnHelpLine(page, pattern, what) {
  await waitFor(async () => pattern.test(await helpLine(page)), what);
  await waitFor(async () => pattern.test(await onPicture(page) || ''), what + ', on the picture too');
}
// The picture with no message over its corner, so that two can be compared.
const pictureClear = (page) => waitFor(async () => (await onPicture(page)) === null, 'no message on the picture');

// Every (x, y) of `cells` white on the screen, and the field black at (10, 10): the whole
// field is the frame.
function showsCells(screen, cells) {
  return screen.colour(10, 10) === 'black' && cells.every(([x, y]) => screen.colour(x, y) === 'white');
}
const placed = (page, cells, what) => waitFor(async () => showsCells(await readScreen(page), cells), what);

// A glider's 3 x 3 box is centred in the field's 318 x 188 interior at (158, 93); a 3 x 1
// blinker at (158, 94); the 36 x 9 gun at (142, 90), its left block on rows 94 and 95.
const kGlider = [[159, 93], [160, 94], [158, 95], [159, 95], [160, 95]];
const kBlinker = [[158, 94], [159, 94], [160, 94]];
const kGunBlock = [[142, 94], [143, 94], [142, 95], [143, 95]];

test('patterns: the file input, a paste, the shipped list, refusals and Save pattern, each said on the help line and the picture', async (t) => {
  const browser = await launch();
  t.after(browser.close);
  const { page, errors } = browser;
  await page.goto(server.url);
  await waitFor(() => page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  await click(page, 160, 100);  // ends the title
  await waitFor(async () => (await readScreen(page)).colour(10, 10) === 'brown', 'the menu');

  await page.setInputFiles('#open-pattern', {
    name: 'glider.rle', mimeType: 'text/plain', buffer: Buffer.from('#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n'),
  });
  await saidOnHelpLine(page, /^pattern glider\.rle opened, 3 x 3$/, 'the help line on the opened file');
  await placed(page, kGlider, 'the glider placed in the whole field');

  // Pasted text on the canvas; Ctrl+V itself is the browser's, no key for the program.
  await page.locator('#screen').focus();
  await page.keyboard.press('Control+V');
  await pasteText(page, '!Name: Blinker\r\nOOO\r\n');
  await saidOnHelpLine(page, /^pattern from the pasted text opened, 3 x 1$/, 'the help line on the paste');
  await placed(page, kBlinker, 'the blinker placed');
  assert.equal((await readScreen(page)).colour(159, 93), 'black', 'the glider is gone');
  assert.equal(await page.evaluate(() => window.lifeStats.keystrokes), 0, 'Ctrl+V is no key for the program');

  // The shipped list: every library file is there, and one chosen is opened.
  const names = await page.evaluate(() => Array.from(document.querySelectorAll('#library option'), (o) => o.value));
  const shipped = fs.readdirSync(library).filter((f) => f.endsWith('.rle')).map((f) => f.slice(0, -4)).sort();
  assert.deepEqual(names.filter(Boolean), shipped);
  await page.selectOption('#library', 'gosper-glider-gun');
  await saidOnHelpLine(page, /^pattern gosper-glider-gun\.rle opened, 36 x 9$/, 'the help line on the gun');
  await placed(page, kGunBlock, 'the gun placed');

  // A refused file, or a shipped pattern that cannot be fetched, is said and changes nothing
  // (the pointer rests on the text row, away from the field compared; each picture is read
  // with no message over its corner).
  const rest = (await readScreen(page)).at(300, 197);
  await page.mouse.move(rest.x, rest.y);
  await pictureClear(page);
  const before = await readScreen(page);
  await page.setInputFiles('#open-pattern', {
    name: 'bad.rle', mimeType: 'text/plain', buffer: Buffer.from('x = 3, y = 3\nbo$2bq$3o!\n'),
  });
  await saidOnHelpLine(page, /^bad\.rle:2: unexpected 'q' in the RLE body/, 'the refusal on the help line');
  // One byte past the program's limit reaches it, so it says the file is too large: the
  // page cuts what it offers no shorter than the program reads.
  await page.setInputFiles('#open-pattern', {
    name: 'huge.rle', mimeType: 'text/plain', buffer: Buffer.alloc(1048576 + 1, 'b'),
  });
  await saidOnHelpLine(page, /^huge\.rle: larger than 1 MiB \(1,048,576 bytes\), not read$/, 'the size refusal');
  await page.evaluate(() => document.getElementById('library').add(new Option('no-such-pattern', 'no-such-pattern')));
  await page.selectOption('#library', 'no-such-pattern');
  await saidOnHelpLine(page, /^cannot fetch the pattern no-such-pattern$/, 'the failed fetch on the help line');
  assert.equal(await page.evaluate(() => document.getElementById('help').dataset.pattern), 'refused');
  await pictureClear(page);
  const after = await readScreen(page);
  for (let y = 0; y < 190; y += 1) {
    for (let x = 0; x < 260; x += 1) assert.equal(after.colour(x, y), before.colour(x, y), `(${x}, ${y}) unchanged`);
  }

  // Save pattern downloads the frame's cells as RLE: the gun's, as the library has them.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-pattern')]);
  assert.match(download.suggestedFilename(), /^life-\d{8}-\d{6}\.rle$/);
  await saidOnHelpLine(page, /^pattern saved as life-\d{8}-\d{6}\.rle$/, 'the save on the help line');
  const saved = fs.readFileSync(await download.path(), 'utf8');
  const gun = fs.readFileSync(path.join(library, 'gosper-glider-gun.rle'), 'utf8').replace(/^#.*\n/gm, '');
  assert.equal(saved, gun);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard is the canvas\'s again');
  assert.deepEqual(errors, []);
});

test('Ctrl+S saves the pattern as the button does and is no key for the program; saves never repeat a name', async (t) => {
  const browser = await launch();
  t.after(browser.close);
  const { page, errors } = browser;
  await page.goto(server.url);
  await waitFor(() => page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  await click(page, 160, 100);  // ends the title: its frame is the one saved
  await waitFor(async () => (await readScreen(page)).colour(10, 10) === 'brown', 'the menu');
  await page.locator('#screen').focus();

  // Saves as quickly as the page allows, until two have come within the same second.
  const names = [], files = [];
  const save = async (act) => {
    const [download] = await Promise.all([page.waitForEvent('download'), act()]);
    names.push(download.suggestedFilename());
    files.push(fs.readFileSync(await download.path(), 'utf8'));
    await saidOnHelpLine(page, new RegExp(`^pattern saved as ${download.suggestedFilename().replace(/\./g, '\\.')}$`),
                         'the save on the help line');
  };
  await save(() => page.keyboard.press('Control+S'));
  await save(() => page.click('#save-pattern'));
  const stamp = (name) => name.match(/^(life-\d{8}-\d{6})(-\d+)?\.rle$/)[1];
  for (let n = 0; n < 8 && new Set(names.map(stamp)).size === names.length; n++) {
    await save(() => page.keyboard.press('Control+S'));
  }
  // Where the layout has no Latin letters, Ctrl and the S key's place save all the same.
  const cdp = await browser.context.newCDPSession(page);
  const russian = { key: '\u044b', code: 'KeyS', windowsVirtualKeyCode: 83, nativeVirtualKeyCode: 83, modifiers: 2 };
  await save(async () => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...russian });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...russian });
  });
  t.diagnostic(`names: ${names.join(' ')}`);
  assert.ok(new Set(names.map(stamp)).size < names.length, 'two saves within one second');
  // Within a second: the stamp, then the stamp and -2, -3...
  names.forEach((name, i) => {
    const before = names.slice(0, i).filter((other) => stamp(other) === stamp(name)).length;
    assert.equal(name, `${stamp(name)}${before === 0 ? '' : `-${before + 1}`}.rle`);
  });
  assert.equal(new Set(names).size, names.length, 'never one name twice');
  for (const file of files) assert.equal(file, files[0], 'Ctrl+S saves what the button saves');
  assert.match(files[0], /^x = \d+, y = \d+/m);

  // The program saw none of it (no 19 for Ctrl+S), and sees the next key.
  assert.equal(await page.evaluate(() => window.lifeStats.keystrokes), 0, 'Ctrl+S is no key for the program');
  assert.equal(await page.evaluate(() => window.lifeStats.lastKeystroke), null);
  await page.keyboard.press('x');
  await waitFor(() => page.evaluate(() => window.lifeStats.keystrokes === 1), 'the next key reaching the program');
  assert.deepEqual(await page.evaluate(() => window.lifeStats.lastKeystroke), [120]);
  assert.deepEqual(errors, []);
});

test('a pattern file is handed over up to the program\'s own limit: 1 MiB is read, a byte more is refused', async (t) => {
  const browser = await launch();
  t.after(browser.close);
  const { page, errors } = browser;
  await page.goto(server.url);
  await waitFor(() => page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  await click(page, 160, 100);
  await waitFor(async () => (await readScreen(page)).colour(10, 10) === 'brown', 'the menu');
  const rle = Buffer.from('x = 3, y = 3\nbo$2bo$3o!\n');
  const padded = (size) => Buffer.concat([rle, Buffer.alloc(size - rle.length, '\n')]);
  await page.setInputFiles('#open-pattern', { name: 'exact.rle', mimeType: 'text/plain', buffer: padded(1048576) });
  await saidOnHelpLine(page, /^pattern exact\.rle opened, 3 x 3$/, 'a file of exactly 1 MiB opened');
  await page.setInputFiles('#open-pattern', { name: 'over.rle', mimeType: 'text/plain', buffer: padded(1048577) });
  await saidOnHelpLine(page, /^over\.rle: larger than 1 MiB \(1,048,576 bytes\), not read$/, 'a byte more refused');
  assert.deepEqual(errors, []);
});

// The page open at the menu, the title ended by a click.
async function atTheMenu(t) {
  const browser = await launch();
  t.after(browser.close);
  const { page } = browser;
  await page.goto(server.url);
  await waitFor(() => page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  await click(page, 160, 100);
  await waitFor(async () => (await readScreen(page)).colour(10, 10) === 'brown', 'the menu');
  return browser;
}

// The program idle in a wait for input that has a while yet to run: what wakes it before
// the wait's end is what the page did, not the wait running out.
const waitingLong = (page) => waitFor(() => page.evaluate(() => {
  const s = window.lifeStats;
  return s.waitEndsAt !== null && s.waitEndsAt - performance.now() > 400;
}), 'the program idle in a long wait for input');

test('a refusal is on the first picture after the offer, as an accepted pattern is, and so is a save', async (t) => {
  const { page, errors } = await atTheMenu(t);
  await page.locator('#screen').focus();
  await page.evaluate(() => document.getElementById('library').add(new Option('no-such-pattern', 'no-such-pattern')));
  const file = (name, text) => () => page.setInputFiles('#open-pattern', { name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  const download = (act) => () => Promise.all([page.waitForEvent('download'), act()]);
  const cases = [
    ['a refused file', file('bad.rle', 'x = 3, y = 3\nbo$2bq$3o!\n'), /^bad\.rle:2: unexpected 'q'/],
    ['an accepted file', file('glider.rle', 'x = 3, y = 3\nbo$2bo$3o!\n'), /^pattern glider\.rle opened, 3 x 3$/],
    ['a shipped pattern that cannot be fetched', () => page.selectOption('#library', 'no-such-pattern'),
     /^cannot fetch the pattern no-such-pattern$/],
    ['a file too large', file('huge.rle', 'b'.repeat(1048577)), /^huge\.rle: larger than 1 MiB/],
    ['Ctrl+S', download(() => page.keyboard.press('Control+S')), /^pattern saved as life-/],
    ['F12', download(() => page.keyboard.press('F12')), /^picture saved as life-/],
  ];
  for (const [what, act, words] of cases) {
    await waitingLong(page);
    const from = await page.evaluate(() => performance.now());
    await act();
    const said = await waitFor(() => page.evaluate(([from, source]) => {
      const s = window.lifeStats.lastSaid;
      return s && s.at > from && new RegExp(source).test(s.text) && s.firstPicture && s;
    }, [from, words.source]), `${what}: its words and a picture after them`);
    assert.equal(said.firstPicture.message, said.text, `${what}: its words on the first picture after it`);
    assert.ok(said.waitEndsAt !== null && said.firstPicture.at < said.waitEndsAt,
              `${what}: the picture came ${(said.firstPicture.at - said.at).toFixed(0)} ms after the words, ` +
              `before the program's wait would have ended (${(said.waitEndsAt - said.at).toFixed(0)} ms after)`);
  }
  assert.deepEqual(errors, []);
});

// The picture's pixels under the message's box, as a string to compare.
async function messagePixels(page) {
  const box = await page.evaluate(() => window.lifeStats.messageBox);
  const { picture } = await readScreen(page);
  const rows = [];
  for (let y = box.y; y < box.y + box.height; y++) {
    rows.push(Buffer.from(picture.rgba.subarray(4 * (y * picture.width + box.x),
                                                4 * (y * picture.width + box.x + box.width))).toString('hex'));
  }
  return { box, pixels: rows.join('\n') };
}

test('messages on the picture: é drawn as e, another character as one ?, a long message on more lines, never cut', async (t) => {
  const { page, errors } = await atTheMenu(t);
  const refused = async (name) => {
    await page.setInputFiles('#open-pattern', {
      name, mimeType: 'text/plain', buffer: Buffer.from('x = 3, y = 3\nbo$2bq$3o!\n'),
    });
    const text = await waitFor(async () => {
      const help = await helpLine(page);
      return help.startsWith(`${name}:2:`) && help;
    }, `the refusal of ${name}`);
    await waitFor(async () => (await onPicture(page)) === text, `the refusal of ${name} on the picture`);
    return { text, ...(await messagePixels(page)) };
  };
  const accented = await refused('caf\u00e9.rle');
  const plain = await refused('cafe.rle');
  assert.deepEqual(accented.box, plain.box, 'é takes one character\'s room');
  assert.ok(accented.pixels === plain.pixels, 'and is drawn as e');
  const check = await refused('ok-\u2713.rle');
  const question = await refused('ok-?.rle');
  assert.deepEqual(check.box, question.box, 'a character the font lacks, three bytes long, takes one character\'s room');
  assert.ok(check.pixels === question.pixels, 'and is drawn as ?');

  // A refusal far longer than the canvas is wide, on the picture whole.
  const canvasWidth = await page.evaluate(() => document.getElementById('screen').width);
  const long = await refused(`${'a-long-name '.repeat(12)}.rle`);
  assert.ok(8 * long.text.length > canvasWidth, `the message is longer than a line (${long.text.length} characters)`);
  assert.ok(long.box.x + long.box.width <= canvasWidth, `the box within the canvas (${JSON.stringify(long.box)})`);
  // A box's lines: its height in font pixels (its margin, two of them, gives the scale),
  // less its padding, ten a line and a gap fewer.
  const lines = (box) => (box.height / (box.x / 2) - 2) / 10;
  assert.equal(lines(plain.box), 1);
  assert.ok(lines(long.box) >= 2, `on more than one line (${lines(long.box)})`);
  assert.equal(await helpLine(page), long.text, 'the help line keeps the whole line');
  assert.deepEqual(errors, []);
});
