// Opens the page in headless Chromium and waits for the game's first frame:
// the log line "first frame on screen" on the console, and a canvas that is
// not all one colour. Writes a screenshot beside the given path.
//   NODE_PATH=<folder with puppeteer-core> node web/first-frame-check.cjs URL SCREENSHOT.png [SECONDS]
const puppeteer = require('puppeteer-core');

(async () => {

const [url, shot, seconds = '60'] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: process.env.OV_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
let failed = null;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const started = Date.now();
  let firstFrameMs = null;
  const shown = new Promise((resolve) => {
    page.on('console', (m) => {
      const text = m.text();
      console.log('page: ' + text);
      if (firstFrameMs === null && text.includes('first frame on screen')) {
        firstFrameMs = Date.now() - started;
        resolve();
      }
    });
  });
  page.on('pageerror', (e) => {
    failed = 'page error: ' + e.message;
    console.log(failed);
  });
  await page.goto(url);
  const timeout = new Promise((_, reject) =>
    setTimeout(() => reject(new Error(`no first frame within ${seconds} s`)), Number(seconds) * 1000));
  await Promise.race([shown, timeout]);
  // A few more frames, then the picture.
  await new Promise((r) => setTimeout(r, 1500));
  // WebGL clears its buffer once shown, so the colours are counted in a
  // screenshot of the canvas, decoded by the page itself.
  await page.screenshot({ path: shot });
  const canvasShot = await (await page.$('canvas')).screenshot({ encoding: 'base64' });
  const colours = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const probe = document.createElement('canvas');
    probe.width = 64;
    probe.height = 36;
    const g = probe.getContext('2d');
    g.drawImage(img, 0, 0, 64, 36);
    const d = g.getImageData(0, 0, 64, 36).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, canvasShot);
  console.log(`first frame after ${firstFrameMs} ms; ${colours} colours in the canvas; screenshot ${shot}`);
  if (colours < 2) failed = failed || 'the canvas is one flat colour';
} catch (e) {
  failed = e.message;
} finally {
  await browser.close();
}
if (failed) {
  console.error('first-frame check failed: ' + failed);
  process.exit(1);
}
})();
