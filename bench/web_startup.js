// The page's start in headless chromium at a phone's size: the bytes it downloads (as sent, gzip)
// and the time from navigation to the first drawn board, for a first visit (a new browser profile:
// the game's first launch holds its splash for 2 s on purpose) and a return visit (the same
// profile, the page fetched again).
//   node bench/web_startup.js URL [runs]
'use strict';
const path = require('node:path');
const { launch, phonePage, waitForBoard } = require(path.join(__dirname, '..', 'tests', 'web', 'browser'));

const url = process.argv[2];
const runs = Number(process.argv[3] || 5);
if (!url) {
  console.error('usage: node bench/web_startup.js URL [runs]');
  process.exit(2);
}

// One navigation: ms to the first board and the bytes received, per file.
async function visit(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const names = new Map();
  const bytes = new Map();
  cdp.on('Network.requestWillBeSent', (e) => names.set(e.requestId, new URL(e.request.url).pathname));
  cdp.on('Network.loadingFinished', (e) => {
    const name = names.get(e.requestId) || '?';
    bytes.set(name, (bytes.get(name) || 0) + e.encodedDataLength);
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const board = await waitForBoard(page);
  const times = await page.evaluate(() => Module.flaskoTimes);
  await cdp.detach();
  return { board, bytes, times };
}

function summary(label, values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor((sorted.length - 1) / 2)];
  const f = (v) => (v / 1000).toFixed(2);
  return `${label}: median ${f(median)} s, min ${f(sorted[0])} s, max ${f(sorted[sorted.length - 1])} s`;
}

(async () => {
  const first = [], again = [];
  const phases = { script: [], profile: [], runtime: [] };
  let bytes = null;
  for (let i = 0; i < runs; ++i) {
    const { close, browser } = await launch();
    try {
      const page = await phonePage(browser, (line) => console.error(line));
      const a = await visit(page);
      first.push(a.board);
      bytes = a.bytes;
      const b = await visit(page);
      again.push(b.board);
      for (const k of Object.keys(phases)) phases[k].push(b.times[k]);
    } finally {
      await close();
    }
  }
  // An idle board: how many of its animation frames the page steps (it skips them while nothing
  // moves, as the desktop's loop sleeps).
  let idleSteps = null;
  {
    const { close, browser } = await launch();
    try {
      const page = await phonePage(browser, (line) => console.error(line));
      await page.goto(`${url}${url.includes('?') ? '&' : '?'}level=12`, { waitUntil: 'domcontentloaded' });
      await waitForBoard(page);
      await new Promise((r) => setTimeout(r, 3000));  // the fade-in and the first tweens over
      const before = await page.evaluate(() => Module.flaskoState().steps);
      const frames = await page.evaluate(() => new Promise((resolve) => {
        let n = 0;
        const end = performance.now() + 2000;
        const tick = () => { ++n; if (performance.now() < end) requestAnimationFrame(tick); else resolve(n); };
        requestAnimationFrame(tick);
      }));
      const after = await page.evaluate(() => Module.flaskoState().steps);
      idleSteps = { steps: after - before, frames };
    } finally {
      await close();
    }
  }
  let total = 0;
  for (const [name, n] of [...bytes.entries()].sort()) {
    console.log(`web download ${name}: ${(n / 1024).toFixed(0)} KiB`);
    total += n;
  }
  console.log(`web download (compressed, as received): ${(total / 1024).toFixed(0)} KiB`);
  console.log(summary('web navigation to board, first visit', first));
  console.log(summary('web navigation to board, return visit', again));
  console.log(summary('  of which: page script running', phases.script));
  console.log(summary('  of which: profile read from IndexedDB', phases.profile));
  console.log(summary('  of which: code compiled and data unpacked (main starts)', phases.runtime));
  console.log(`web idle board (level 12, untouched): ${idleSteps.steps} steps in 2 s of ${idleSteps.frames} animation frames`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
