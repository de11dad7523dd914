// The page in Debian's chromium at a phone's size: the first board, levels 1 and 2 played by taps
// at the tubes (touch for level 1, mouse for level 2), a reload that goes on at level 3 with the
// coins kept, the tab hidden and shown (pause and resume), and a level in progress that survives a
// reload right after a move.
// The page must be served already: FLASKO_WEB_URL (scripts/web-test.sh serves it). Pictures of
// level 1 and of a pour under way go to FLASKO_WEB_SHOTS (default build/web-test).
//   node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, phonePage, waitForBoard, state, node, sleep, until } = require('./browser');

const URL = process.env.FLASKO_WEB_URL || 'http://127.0.0.1:8080/';
const SHOTS = process.env.FLASKO_WEB_SHOTS || path.join(__dirname, '..', '..', 'build', 'web-test');

function log(line) {
  console.log(line);
}

// The centre of the game's node on the page (the game reports where it drew it).
async function centre(page, name) {
  const r = await node(page, name);
  if (!r) return null;
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}

function tapper(page, how) {
  return async (name) => {
    const c = await centre(page, name);
    assert.ok(c, `no node named ${name} on screen`);
    if (how === 'touch') await page.touchscreen.tap(c.x, c.y);
    else await page.mouse.click(c.x, c.y);
  };
}

// Plays the level in play to its win with the solver's next move each time, as the bot does.
// `onPour` runs once, right after the first pour has started.
async function playLevel(page, level, tap, onPour) {
  let s = await until(page, `level ${level} to be playable`, (x) => x.playable && x.level === level);
  for (let guard = 0; !s.complete; ++guard) {
    assert.ok(guard < 60, `level ${level} is not won after 60 moves`);
    assert.ok(s.solution.length > 0, `the solver has no move on ${s.board}`);
    const [from, to] = s.solution[0];
    const before = s.moves;
    await tap(`Tube${from}`);
    await until(page, `tube ${from} to lift`, (x) => x.lifted || x.moves > before);
    await tap(`Tube${to}`);
    await until(page, `the pour ${from} -> ${to}`, (x) => x.moves > before);
    if (onPour) {
      await onPour();
      onPour = null;
    }
    s = await until(page, 'the board to take the next move',
      (x) => x.complete || (x.playable && !x.lifted && x.busyTubes.length === 0));
  }
  return s;
}

// Through the level complete screen (and a daily gift, declined) to the next level's board.
async function nextLevel(page, level, tap) {
  const end = Date.now() + 45000;
  for (;;) {
    const s = await state(page);
    if (s.playable && s.level === level + 1) return s;
    assert.ok(Date.now() < end, `no level ${level + 1} after the complete screen: ${JSON.stringify(s)}`);
    if (await node(page, 'BtnNext')) await tap('BtnNext');
    else if (await node(page, 'BtnClose')) await tap('BtnClose');
    await sleep(400);
  }
}

// The page's visibility as a phone's browser reports it when the player switches away.
function setVisibility(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const saved = (page) => page.waitForFunction(() => !Module.flaskoSaving(), { timeout: 10000, polling: 50 });

test('the page plays at a phone size and keeps the profile across reloads', { timeout: 300000 }, async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  const { browser, close } = await launch();
  try {
    const page = await phonePage(browser, log);
    const start = Date.now();
    await page.goto(URL, { waitUntil: 'domcontentloaded' });
    await waitForBoard(page);
    log(`first board ${Date.now() - start} ms after navigation`);

    // The canvas: 9:16, centred, every canvas pixel a device pixel.
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, left: r.left, top: r.top, cssW: r.width, cssH: r.height,
        overlay: getComputedStyle(document.getElementById('loading')).display };
    });
    assert.equal(box.w, 390 * 3);
    assert.ok(Math.abs(box.w / box.h - 9 / 16) < 0.001, `canvas ${box.w} x ${box.h} is not 9:16`);
    assert.ok(box.cssW * 3 === box.w && box.cssH * 3 === box.h, `canvas ${box.w} x ${box.h} is scaled to ${box.cssW} x ${box.cssH}`);
    assert.ok(Math.abs(box.top * 2 + box.cssH - 844) < 1, 'canvas is not centred');
    assert.equal(box.overlay, 'none', 'the loading bar is still up');

    const first = await state(page);
    assert.equal(first.level, 1);
    await page.screenshot({ path: path.join(SHOTS, 'level1.png') });

    await playLevel(page, 1, tapper(page, 'touch'));
    await nextLevel(page, 1, tapper(page, 'touch'));
    await playLevel(page, 2, tapper(page, 'mouse'), async () => {
      await sleep(150);
      await page.screenshot({ path: path.join(SHOTS, 'pour.png') });
    });
    const third = await nextLevel(page, 2, tapper(page, 'mouse'));
    assert.ok(third.coins > first.coins, `no coins won: ${first.coins} then ${third.coins}`);
    log(`level 3 with ${third.coins} coins`);

    await saved(page);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForBoard(page);
    const reloaded = await until(page, 'the board after the reload', (x) => x.playable);
    assert.equal(reloaded.level, 3);
    assert.equal(reloaded.coins, third.coins);
    assert.equal(reloaded.board, third.board);

    // The tab hidden pauses the game (its pause step saves the level in progress), shown resumes it.
    await setVisibility(page, true);
    assert.equal((await state(page)).paused, true, 'hiding the tab did not pause the game');
    await setVisibility(page, false);
    assert.equal((await state(page)).paused, false, 'showing the tab did not resume the game');

    // A move on level 3, then a reload at once, as a player leaving mid-level: the page saves as
    // it goes, and the board goes on where it was.
    const now = await until(page, 'the board after the return', (x) => x.playable);
    const [from, to] = now.solution[0];
    await tapper(page, 'touch')(`Tube${from}`);
    await until(page, 'the lift', (x) => x.lifted);
    await tapper(page, 'touch')(`Tube${to}`);
    const moved = await until(page, 'the move to land', (x) => x.moves > now.moves && x.busyTubes.length === 0
      && !x.lifted);
    assert.notEqual(moved.board, now.board);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForBoard(page);
    const resumed = await until(page, 'the board after the second reload', (x) => x.playable);
    assert.equal(resumed.level, 3);
    assert.equal(resumed.board, moved.board);
  } finally {
    await close();
  }
});

// The CJK font is not in the packaged data: a page in English or Russian never fetches it, one in
// Chinese or Japanese fetches it before the game starts, and every text finds its font.
test('the CJK font comes only for Chinese and Japanese', { timeout: 180000 }, async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  const { browser, close } = await launch();
  try {
    for (const lang of ['en', 'ru', 'zh', 'ja']) {
      const page = await phonePage(browser, log);
      const fetched = [];
      const messages = [];
      page.on('request', (r) => fetched.push(r.url().split('?')[0]));
      page.on('console', (m) => messages.push(m.text()));
      await page.goto(`${URL}?lang=${lang}`, { waitUntil: 'domcontentloaded' });
      await waitForBoard(page);
      await until(page, `the ${lang} board`, (x) => x.playable);
      const cjk = fetched.some((p) => p.endsWith('/DroidSansFallbackFull.ttf'));
      assert.equal(cjk, lang === 'zh' || lang === 'ja', `${lang}: the CJK font was ${cjk ? '' : 'not '}fetched`);
      const missing = messages.filter((m) => /cannot open font|could not be fetched/.test(m));
      assert.deepEqual(missing, [], `${lang}: a font is missing`);
      await page.screenshot({ path: path.join(SHOTS, `level1-${lang}.png`) });
      await page.close();
    }
  } finally {
    await close();
  }
});
