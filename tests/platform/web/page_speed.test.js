// The speed of runs on the page in headless Chromium: ?speed= in the address, Alt+Up and
// Alt+Down, the two buttons. The title is a run, so it is what these measure. Rates are
// only ever compared with each other, each over a window that a condition closes (so many
// generations and so many pictures), never with a clock.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { launch, startServer, waitFor } = require('./support.js');

let server;
test.before(async () => { server = await startServer(); });
test.after(() => server.stop());

const stats = (page) => page.evaluate(() => ({ ...window.lifeStats, now: performance.now() }));

async function open(query = '') {
  const browser = await launch();
  await browser.page.goto(server.url + query);
  await waitFor(async () => (await stats(browser.page)).generations > 0, 'the title running', 30000);
  return browser;
}

// Generations a second from now until at least `generations` more and `pictures` more.
async function rate(page, generations, pictures = 10) {
  const from = await stats(page);
  const to = await waitFor(async () => {
    const now = await stats(page);
    return now.generations - from.generations >= generations && now.pictures - from.pictures >= pictures && now;
  }, `${generations} generations and ${pictures} pictures`, 60000);
  return (to.generations - from.generations) * 1000 / (to.now - from.now);
}

// The words the window's title bar uses after `steps` from the default ('up' doubles,
// 'down' halves), for the refresh rate the page measured: the default counts as its rate.
async function speedAfter(page, steps) {
  let rate = Math.round(await page.evaluate(() => lifePage.refreshHz()));
  for (const step of steps) rate = step === 'up' ? rate * 2 : Math.max(1, Math.floor(rate / 2));
  return `speed: ${rate} ${rate === 1 ? 'generation' : 'generations'} a second`;
}

// The message on the help line and on the picture.
async function said(page, text) {
  await waitFor(async () => (await page.locator('#help').textContent()) === text, `"${text}" on the help line`);
  await waitFor(async () => (await stats(page)).messagesShown.includes(text), `"${text}" on the picture`);
}

// A run stopped: the usual help is back and no generation comes over a few pictures more.
async function stopped(page) {
  await waitFor(async () => /^Click a word of the menu/.test(await page.locator('#help').textContent()),
                'the title ended');
  await waitFor(async () => {
    const from = await stats(page);
    await waitFor(async () => (await stats(page)).wakeups > from.wakeups + 3, 'a few turns of the page');
    return (await stats(page)).generations === from.generations;
  }, 'no more generations');
}

test('?speed=max runs faster than the default and ?speed=2 slower; a key or a click still stops them', async (t) => {
  const rates = {};
  for (const [query, generations, stop] of [['', 30, 'key'], ['?speed=max', 3000, 'key'], ['?speed=2', 3, 'click']]) {
    const { page, errors, close } = await open(query);
    t.after(close);
    rates[query] = await rate(page, generations);
    t.diagnostic(`${query || 'the default'}: ${rates[query].toFixed(1)} generations a second`);
    assert.deepEqual((await stats(page)).helpMessages, [], `${query}: taken without a word`);
    if (stop === 'key') {
      await page.keyboard.press('x');
    } else {
      const box = await page.locator('#screen').boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    await stopped(page);
    assert.deepEqual(errors, []);
  }
  assert.ok(rates['?speed=max'] > 3 * rates[''], `max (${rates['?speed=max']}) beyond the default (${rates['']})`);
  assert.ok(rates['?speed=2'] * 3 < rates[''], `2 a second (${rates['?speed=2']}) below the default (${rates['']})`);
});

test('a ?speed= that is no speed is refused on the help line and the picture, and the default kept', async (t) => {
  const cases = [
    ['abc', '"abc"'],
    ['0', '"0"'],
    ['1000001', '"1000001"'],
    ['12x', '"12x"'],
    ['', '""'],
    ['%1B]0;owned%07', '"\\x1b]0;owned\\x07"'],
    // A NUL is a byte of the value as any other: shown escaped, and what follows it too.
    ['5%00', '"5\\x00"'],
    ['%00', '"\\x00"'],
    ['1%002', '"1\\x002"'],
  ];
  const { page, errors, close } = await launch();
  t.after(close);
  for (const [value, shown] of cases) {
    await page.goto(`${server.url}?speed=${value}`);
    const refusal = `?speed= takes a whole number from 1 to 1000000, or max, not ${shown}`;
    await said(page, refusal);
    await waitFor(async () => (await stats(page)).generations > 0, 'the title running');
    // Doubled, the default is twice the refresh.
    await page.keyboard.press('Alt+ArrowUp');
    await said(page, await speedAfter(page, ['up']));
  }
  assert.deepEqual(errors, []);
});

test('Alt+Up, Alt+Down and the buttons change the speed during a run, say it, and never end the run', async (t) => {
  const { page, errors, close } = await open();
  t.after(close);
  const atRefresh = await rate(page, 30);

  const steps = [];
  const step = async (how, direction) => {
    steps.push(direction);
    await how();
    await said(page, await speedAfter(page, steps));
  };
  const key = (name) => () => page.keyboard.press(name);
  const button = (id) => () => page.click(id);
  await step(key('Alt+ArrowDown'), 'down');
  await step(key('Alt+ArrowDown'), 'down');
  const quarter = await rate(page, 8);

  for (let n = 0; n < 3; n++) await step(button('#faster'), 'up');
  const twice = await rate(page, 60);

  await step(button('#slower'), 'down');
  await step(key('Alt+ArrowUp'), 'up');

  t.diagnostic(`generations a second: ${atRefresh.toFixed(1)} at the refresh, ${quarter.toFixed(1)} at a quarter, ` +
               `${twice.toFixed(1)} at twice`);
  assert.ok(quarter * 2 < atRefresh, `Alt+Down slows the run (${quarter} after, ${atRefresh} before)`);
  assert.ok(twice > 2 * quarter, `the faster button speeds it up (${twice} after, ${quarter} before)`);

  // The run went on all along, and the program got no key.
  const s = await stats(page);
  assert.equal(s.keystrokes, 0, 'no key reached the program');
  await rate(page, 10, 2);  // the title still runs
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas has the keyboard back');
  assert.deepEqual(errors, []);
});
