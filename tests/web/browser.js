// Shared by the page's test and benchmark: starting Debian's chromium headless through
// puppeteer-core, the phone the page is shown on, and what the game tells the page.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone held upright: 390 x 844 CSS pixels at three device pixels each.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// `extraArgs` go to chromium as they are (the network test trusts its server's certificate so).
async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flasko-chromium-'));
  // puppeteer adds --headless and --user-data-dir from its options.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', ...extraArgs];
  // The sandbox needs an unprivileged user; as root chromium refuses to start with it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir: profile });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

async function phonePage(browser, log) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
  page.on('pageerror', (e) => log(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') log(`console: ${m.text()}`); });
  return page;
}

// The first board, or the reason the game stopped.
async function waitForBoard(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && (Module.flaskoBoardShownAt || Module.flaskoError),
    { timeout, polling: 50 });
  const error = await page.evaluate(() => Module.flaskoError || null);
  if (error) throw new Error(`the game stopped: ${error}`);
  return page.evaluate(() => Module.flaskoBoardShownAt);
}

const state = (page) => page.evaluate(() => Module.flaskoState());
const node = (page, name) => page.evaluate((n) => Module.flaskoNode(n), name);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `test` on the game's state until it holds; the last state when it does not in time.
async function until(page, what, test, timeout = 30000) {
  const end = Date.now() + timeout;
  let s;
  for (;;) {
    s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; state: ${JSON.stringify(s)}`);
    await sleep(50);
  }
}

module.exports = { launch, phonePage, waitForBoard, state, node, sleep, until, PHONE };
