// How closely the page draws what the desktop draws: level 1 of a new profile at 1080 x 1920
// pixels from `flasko --headless --screenshot` and from the page in headless chromium (a
// 360 x 640 CSS pixel phone at three device pixels, its frames stopped the moment the board has
// faded in), compared pixel by pixel. Writes desktop.png, web.png and diff.png (differences
// amplified four times) into OUT and prints the figures.
//   node bench/web_fidelity.js URL build/bin/flasko OUT
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, waitForBoard } = require(path.join(__dirname, '..', 'tests', 'web', 'browser'));

const [url, flasko, out] = process.argv.slice(2);
if (!url || !flasko || !out) {
  console.error('usage: node bench/web_fidelity.js URL FLASKO OUT');
  process.exit(2);
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flasko-fidelity-'));
  const desktopPng = path.join(out, 'desktop.png');
  try {
    execFileSync(flasko, ['--headless', '--log', 'off', '--data-dir', profile, '--screenshot', desktopPng],
      { stdio: ['ignore', 'ignore', 'inherit'] });
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }

  const { browser, close } = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    // The frame in which the board has faded in stays on the canvas.
    await page.evaluateOnNewDocument(() => {
      window.addEventListener('flasko-board', () => Module.pauseMainLoop());
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await waitForBoard(page);
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    const webPng = path.join(out, 'web.png');
    await page.screenshot({ path: webPng, clip: box });

    // Both pictures into a canvas of the browser's, compared there.
    const toData = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
    const result = await page.evaluate(async (a, b) => {
      const load = (src) => new Promise((ok, fail) => {
        const img = new Image();
        img.onload = () => ok(img);
        img.onerror = fail;
        img.src = src;
      });
      const [da, db] = await Promise.all([load(a), load(b)]);
      const w = da.width, h = da.height;
      const pixels = (img) => {
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, w, h);
        return g.getImageData(0, 0, w, h);
      };
      const pa = pixels(da), pb = pixels(db);
      const diff = new ImageData(w, h);
      let sum = 0, over8 = 0, over32 = 0;
      for (let i = 0; i < pa.data.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(pa.data[i + k] - pb.data[i + k]);
          sum += d;
          worst = Math.max(worst, d);
          diff.data[i + k] = Math.min(255, d * 4);
        }
        diff.data[i + 3] = 255;
        if (worst > 8) ++over8;
        if (worst > 32) ++over32;
      }
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(diff, 0, 0);
      const n = w * h;
      return { w, h, wb: db.width, hb: db.height, mean: sum / (n * 3), over8: over8 / n, over32: over32 / n,
        diff: c.toDataURL('image/png') };
    }, toData(desktopPng), toData(webPng));
    fs.writeFileSync(path.join(out, 'diff.png'), Buffer.from(result.diff.split(',')[1], 'base64'));
    console.log(`fidelity: desktop ${result.w} x ${result.h}, page ${result.wb} x ${result.hb}`);
    console.log(`fidelity: mean difference ${result.mean.toFixed(2)} of 255 per channel; ` +
      `${(100 * result.over8).toFixed(2)} % of pixels differ by more than 8, ` +
      `${(100 * result.over32).toFixed(2)} % by more than 32`);
    console.log(`fidelity: pictures in ${out}`);
  } finally {
    await close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
