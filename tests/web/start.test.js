// The site as tools/web build writes it, served by a plain static file server: the page gets
// the game's shared memory through its own service worker and shows the start screen, and shows
// it again after the browser took its drawing context away and gave it back.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { SITE, siteAndBrowser, openGame, ok, pngPixel } = require('./support');

const env = siteAndBrowser();

test('a plain static server gives a page that shows the start screen', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const log = [];
  const page = await openGame(context, env.server.url, log);
  try {
    assert.equal(await page.evaluate(() => window.crossOriginIsolated), true);
    await ok(page, 'until exists main/start_screen/butt_play == true within 10s');
    await ok(page, 'wait 1s');
    assert.equal(await ok(page, 'get visible main/start_screen/butt_play'), 'true');
    // The canvas fills the window and is drawn: the Play button's green is in its middle.
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
    });
    assert.deepEqual(box, { w: 1280, h: 720, cw: 1280, ch: 720 });
    const playIsGreen = async (when) => {
      const pixel = pngPixel(await page.screenshot(), 640, 420);
      const [r, g, b] = pixel;
      assert.ok(g > 120 && g > r + 30 && g > b + 30, `${when}, the middle of the start screen is not Play's green: ${pixel}`);
    };
    await playIsGreen('at the start');
    // The WebGL context lost (a phone reclaiming the GPU) and given back: all is drawn again.
    await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const gl = c.getContext('webgl2') || c.getContext('webgl');
      window.loseContext = gl.getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await ok(page, 'wait 10');
    await page.evaluate(() => window.loseContext.restoreContext());
    await ok(page, 'wait 1s');
    await playIsGreen('after the drawing context came back');
    assert.ok(log.some((l) => l.includes('the drawing context came back')), 'the restore was not seen');
  } catch (e) {
    e.message += '\nconsole:\n' + log.slice(-30).join('\n');
    throw e;
  } finally {
    await context.close();
  }
});

test('an outside link opens from the click that passed the parental gate', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const log = [];
  const page = await openGame(context, env.server.url, log);
  const click = async (path) => {
    const [x, y, w, h] = (await ok(page, 'get screen-bounds ' + path)).split(' ').map(Number);
    await page.mouse.click(x + w / 2, y + h / 2);
  };
  try {
    await ok(page, 'until visible main/start_screen/butt_info == true within 10s');
    await ok(page, 'wait 1s');
    await click('main/start_screen/butt_info');
    await ok(page, 'until label main/settings_menu/inner == info within 5s');
    await ok(page, 'wait 500ms');
    await click('main/settings_menu/inner/btn1');
    await ok(page, 'until visible main/settings_menu/gate == true within 5s');
    await ok(page, 'wait 500ms');
    const opened = context.waitForEvent('page', { timeout: 10000 });
    await click('main/settings_menu/gate/butt_answer');
    // The browser made the new window (its page cannot load here: there is no network).
    await opened;
    assert.ok(log.some((l) => /^open URL https?:/.test(l)), 'the game asked for no link');
    assert.ok(!log.some((l) => l.startsWith('not opened')), 'the page did not open the link');
  } catch (e) {
    e.message += '\nconsole:\n' + log.slice(-30).join('\n');
    throw e;
  } finally {
    await context.close();
  }
});

test('the manifest names the icons, drawn at 192 and 512 pixels, and the worker keeps every file', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(SITE, icon.src));
    const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
    assert.equal(size, icon.sizes);
  }
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  const worker = fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1]);
  const onDisk = fs.readdirSync(SITE).filter((f) => f !== 'sw.js');
  assert.deepEqual(files.filter((f) => f !== './').sort(), onDisk.sort());
});
