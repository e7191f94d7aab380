// The page after the program's end ("fin"), in headless Chromium: the controls that need
// the program off, the help line on how to start again, and a pattern that comes then (a
// paste, a drop, a shipped pattern fetched too late) refused with why; nothing said to
// have happened that cannot have.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { launch, startServer, waitFor, readScreen, click, pasteText } = require('./support.js');

let server;
test.before(async () => { server = await startServer(); });
test.after(() => server.stop());

const kFin = 160, kMenuRow = 195;
const helpLine = (page) => page.evaluate(() => document.getElementById('help').textContent);
const said = (page, pattern, what) => waitFor(async () => pattern.test(await helpLine(page)), what);

test('after fin: the controls that need the program are off, the help says how to start again, nothing opens', async (t) => {
  const browser = await launch();
  t.after(browser.close);
  const { page, errors } = browser;
  const logged = [];
  page.on('console', (message) => logged.push(message.text()));
  let downloads = 0;
  page.on('download', () => downloads++);
  await page.goto(server.url);
  await waitFor(() => page.evaluate(() => window.lifeStats && window.lifeStats.pictures > 1), 'the first pictures');
  await click(page, 160, 100);
  await waitFor(async () => (await readScreen(page)).colour(10, 10) === 'brown', 'the menu');

  // A shipped pattern chosen just before the end, whose file comes after it.
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route('**/patterns/glider.rle', async (route) => {
    await held;
    await route.continue();
  });
  await page.selectOption('#library', 'glider');
  await click(page, kFin, kMenuRow);
  await waitFor(() => page.evaluate(() => document.body.dataset.exitStatus), 'the end');
  const endedAt = logged.length;
  release();
  await said(page, /^the program has ended: glider\.rle not opened$/, 'the late pattern refused');
  assert.equal(await page.evaluate(() => document.getElementById('help').dataset.pattern), 'refused');

  const needing = ['open-pattern', 'library', 'save-pattern', 'slower', 'faster', 'save', 'zoom-in', 'zoom-out'];
  for (const id of needing) {
    assert.equal(await page.locator(`#${id}`).isDisabled(), true, `#${id} is off`);
  }
  for (const id of ['fullscreen', 'again']) assert.equal(await page.locator(`#${id}`).isDisabled(), false, `#${id} is on`);

  // A paste and a drop, of text and of a file, on the notice over the picture.
  await pasteText(page, 'OOO\n', true);
  await said(page, /^the program has ended: the pasted text not opened$/, 'the paste refused');
  const drop = (withFile) => page.evaluate((withFile) => {
    const data = new DataTransfer();
    if (withFile) {
      data.items.add(new File(['x = 3, y = 1\n3o!\n'], 'blinker.rle', { type: 'text/plain' }));
    } else {
      data.setData('text/plain', 'OOO\n');
    }
    const notice = document.getElementById('ended');
    notice.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    return !notice.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, withFile);
  assert.equal(await drop(false), true, 'the page takes the drop: the browser does not open it');
  await said(page, /^the program has ended: the dropped text not opened$/, 'the dropped text refused');
  assert.equal(await drop(true), true);
  await said(page, /^the program has ended: blinker\.rle not opened$/, 'the dropped file refused');

  // The keys the page takes for the program do nothing either, should the canvas have them.
  await page.locator('#screen').focus();
  const shown = await page.evaluate(() => window.lifeStats.helpMessages.length);
  for (const key of ['Control+S', 'F12', 'Alt+ArrowUp', 'Alt+Equal']) await page.keyboard.press(key);
  await page.mouse.move(500, 300);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');

  // The help line, once the refusals' time is up, says how to start again.
  await said(page, /^The program has ended: Start again, or reload the page, to play once more\.$/,
             'the help line on how to start again');
  assert.equal(await page.evaluate(() => window.lifeStats.helpMessages.length), shown, 'no key said anything');
  assert.equal(downloads, 0, 'nothing saved');
  const after = logged.slice(endedAt);
  assert.ok(!after.some((line) => /opened,|saved as/.test(line)), `nothing reported done: ${after.join(' | ')}`);

  // Start again starts the program again.
  await page.click('#again');
  await waitFor(() => page.evaluate(() => !document.body.dataset.exitStatus && window.lifeStats &&
                                          window.lifeStats.pictures > 1), 'the program started again');
  assert.equal(await page.locator('#library').isDisabled(), false, 'with its controls');
  assert.deepEqual(errors, []);
});
