// The page's requests over the browser's fetch against a real flasko-server on loopback over
// HTTPS: a feedback sent from the page is refused while the browser does not trust the server's
// certificate, arrives (cross-origin preflight and all) once chromium accepts that certificate
// alone, and fails again, the game playing on, once the server is gone.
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
const { launch, phonePage, waitForBoard, until } = require('./browser');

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

// Opens the page pointed at the server, sends a feedback with this text and gives its outcome.
async function sendFeedback(browser, root, text) {
  const page = await phonePage(browser, console.log);
  await page.goto(`${URL_}?server=${encodeURIComponent(root)}`, { waitUntil: 'domcontentloaded' });
  await waitForBoard(page);
  await page.evaluate((t) => Module.flaskoSendFeedback(t), text);
  const s = await until(page, 'the feedback\'s reply', (x) => x.feedback === 'sent' || x.feedback === 'failed', 60000);
  return { page, outcome: s.feedback };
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
      assert.equal(outcome, 'failed', 'a certificate the browser does not trust was accepted');
    } finally {
      await untrusted.close();
    }
    assert.doesNotMatch(stored(data), /untrusted/);

    const trusted = await launch([trust]);
    try {
      const text = `From the page ${crypto.randomUUID()}`;
      const { page, outcome } = await sendFeedback(trusted.browser, root, text);
      assert.equal(outcome, 'sent', `the feedback was not sent; server log:\n${server.log()}`);
      const lines = stored(data).trim().split('\n').filter(Boolean).map((l) => JSON.parse(l));
      assert.equal(lines.length, 1, `the server holds ${lines.length} feedbacks`);
      assert.ok(JSON.stringify(lines[0]).includes(text), `the stored feedback lacks the text: ${lines[0]}`);
      // The browser asked first whether the game's headers may cross origins.
      assert.match(server.log(), /OPTIONS \/api\/v2\/feedbackinsert 20\d/);
      assert.match(server.log(), /POST \/api\/v2\/feedbackinsert 200/);

      // No server: the request fails as on the desktop, and the game plays on.
      await server.stop();
      await page.evaluate(() => Module.flaskoSendFeedback('after the server stopped'));
      const after = await until(page, 'the reply with no server', (x) => x.feedback === 'failed' || x.feedback === 'sent', 60000);
      assert.equal(after.feedback, 'failed');
      await until(page, 'the board to take a move', (x) => x.playable);
    } finally {
      await trusted.close();
    }
  } finally {
    await server.stop();
    fs.rmSync(data, { recursive: true, force: true });
  }
});
