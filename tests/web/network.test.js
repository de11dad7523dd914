// The page's requests over the browser's fetch against a real flasko-server on loopback over
// HTTPS: a player's feedback, filled in on the game's form by taps and keys, fails while the
// browser does not trust the server's certificate, arrives (cross-origin preflight and all) once
// chromium accepts that certificate alone, and fails again, the form kept, once the server is gone.
// Needs the page served (FLASKO_WEB_URL) and the server binary (FLASKO_SERVER); scripts/web-test.sh
// gives both.
//   node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { launch, phonePage, waitForBoard, node, sleep, until } = require('./browser');

const URL_ = process.env.FLASKO_WEB_URL || 'http://127.0.0.1:8080/';
const SERVER = process.env.FLASKO_SERVER || '';

// flasko-server on a free port, allowing only the page's origin; resolves once it listens.
function startServer(data, origin) {
  const child = spawn(SERVER, ['serve', '--data', data, '--port', '0', '--origins', origin],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`flasko-server did not start in 30 s: ${out}${log}`)), 30000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (https:\/\/[^\s]+)/.exec(out);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`flasko-server exited (${code}): ${out}${log}`)); });
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.removeAllListeners('exit');
    child.on('exit', () => resolve());
    child.kill('SIGTERM');
  });
  return { ready, stop, log: () => log };
}

// What chromium's --ignore-certificate-errors-spki-list takes: the SHA-256 of the certificate's
// public key, in base64.
function spkiHash(pemFile) {
  const cert = new crypto.X509Certificate(fs.readFileSync(pemFile));
  const der = cert.publicKey.export({ type: 'spki', format: 'der' });
  return crypto.createHash('sha256').update(der).digest('base64');
}

// The node once it has stopped moving (pop-ins and slides over) between two looks.
async function settled(page, name, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    const r = await node(page, name);
    if (r && last && r.x === last.x && r.y === last.y && r.w === last.w && r.h === last.h) return r;
    if (Date.now() > end) throw new Error(`${name} did not come to rest on screen`);
    last = r;
    await sleep(150);
  }
}

async function tap(page, name) {
  const r = await settled(page, name);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
}

// Taps the field, types once it has taken the tap (as a player types once the caret shows) and
// waits for the keys to reach it.
async function type(page, field, text) {
  await tap(page, field);
  for (const end = Date.now() + 10000; !(await node(page, field)).focused;) {
    assert.ok(Date.now() < end, `${field} did not take the tap`);
    await sleep(50);
  }
  await page.keyboard.type(text);
  for (const end = Date.now() + 10000; (await node(page, field)).text !== text;) {
    assert.ok(Date.now() < end, `${field} shows "${(await node(page, field)).text}", not what was typed`);
    await sleep(50);
  }
}

const EMAIL = 'player@example.org';
const THANKS = 'Thanks for your feedback!';
const FAILED = "Couldn't send your feedback. Check your connection and try again.";

// The toast's text once it says how the sending went.
async function toast(page) {
  const end = Date.now() + 60000;
  for (;;) {
    const r = await node(page, 'TextToast');
    if (r && (r.text === THANKS || r.text === FAILED)) return r.text;
    if (Date.now() > end) throw new Error(`no word on the feedback: ${JSON.stringify(r)}`);
    await sleep(100);
  }
}

// Opens the page pointed at the server, fills in the feedback form as a player does (four stars
// from the settings' rate row, a reason, a text) and sends it; the toast's text.
async function sendFeedback(browser, root, text) {
  const page = await phonePage(browser, console.log);
  await page.goto(`${URL_}?level=12&server=${encodeURIComponent(root)}`, { waitUntil: 'domcontentloaded' });
  await waitForBoard(page);
  await until(page, 'the board', (x) => x.playable);
  for (const name of ['BtnOption', 'CellRate', 'BtnStar4', 'BtnSubmit', 'CellFeedback0']) await tap(page, name);
  await type(page, 'InputContent', text);
  await type(page, 'InputEmail', EMAIL);
  await tap(page, 'BtnSubmit');
  return { page, outcome: await toast(page) };
}

const stored = (data) => execFileSync(SERVER, ['feedback', 'list', '--data', data], { encoding: 'utf8' });

test('a feedback from the page reaches the server over HTTPS', { timeout: 240000, skip: !SERVER && 'FLASKO_SERVER is not set' }, async () => {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'flasko-web-server-'));
  const origin = new URL(URL_).origin;
  const server = startServer(data, origin);
  try {
    const root = await server.ready;
    const trust = `--ignore-certificate-errors-spki-list=${spkiHash(path.join(data, 'server.crt'))}`;

    // Without the server's certificate accepted, the browser refuses the connection.
    const untrusted = await launch();
    try {
      const { outcome } = await sendFeedback(untrusted.browser, root, 'untrusted');
      assert.equal(outcome, FAILED, 'a certificate the browser does not trust was accepted');
    } finally {
      await untrusted.close();
    }
    assert.doesNotMatch(stored(data), /untrusted/);

    const trusted = await launch([trust]);
    try {
      const text = `From the page ${crypto.randomUUID().replace(/-/g, '')}`;
      const { outcome } = await sendFeedback(trusted.browser, root, text);
      assert.equal(outcome, THANKS, `the feedback was not sent; server log:\n${server.log()}`);
      const lines = stored(data).trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
      assert.equal(lines.length, 1, `the server holds ${lines.length} feedbacks`);
      const body = JSON.stringify(lines[0]);
      for (const part of [text, EMAIL, 'Levels are too hard', '\\"lv\\":12']) {
        assert.ok(body.includes(part), `the stored feedback lacks ${part}: ${body}`);
      }
      // The browser asked first whether the game's headers may cross origins.
      assert.match(server.log(), /OPTIONS \/api\/v2\/feedbackinsert 204/);
      assert.match(server.log(), /POST \/api\/v2\/feedbackinsert 200/);

      // No server: the sending fails as on the desktop, and the form keeps what was typed.
      await server.stop();
      const { page: again, outcome: unsent } = await sendFeedback(trusted.browser, root, 'after the server stopped');
      assert.equal(unsent, FAILED);
      assert.equal((await node(again, 'InputContent')).text, 'after the server stopped');
    } finally {
      await trusted.close();
    }
  } finally {
    await server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});
