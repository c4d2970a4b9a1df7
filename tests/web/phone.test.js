// A phone's browser: touch, landscape 915x412 at a pixel ratio of 2.625. The child's taps are real
// touches at the nodes' boxes on the screen, from Play through the sleeping ladybug, poked awake,
// to the flight to the lady's place; hidden, the game pauses at once; turned upright, the phone
// shows the picture asking to turn it.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { siteAndBrowser, openGame, ok } = require('./support');

const env = siteAndBrowser();

const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// A real touch at the middle of the node's box on the screen.
async function touch(page, path) {
  const [x, y, w, h] = (await ok(page, 'get screen-bounds ' + path)).split(' ').map(Number);
  assert.ok(w > 0 && h > 0, `${path} has no box on the screen`);
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

test('Play and the first scene by touch on a phone held on its side', async () => {
  const context = await env.browser.newContext(PHONE);
  const log = [];
  const page = await openGame(context, env.server.url, log);
  try {
    // Drawn sharp: the canvas has the device's pixels, the page's size in CSS pixels.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    });
    assert.deepEqual(canvas.slice(2), [915, 412]);
    assert.ok(Math.abs(canvas[0] - 915 * 2.625) <= 1 && Math.abs(canvas[1] - 412 * 2.625) <= 1, `canvas ${canvas}`);
    // The page itself never scrolls or zooms under a finger.
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).touchAction), 'none');

    await ok(page, 'until exists main/start_screen/butt_play == true within 10s');
    await ok(page, 'wait 1s');
    await touch(page, 'main/start_screen/butt_play');
    await ok(page, 'until label @layer == still within 10s');
    await ok(page, 'until touch == true within 10s');
    // Three pokes wake her; she waits for the right arrow.
    await touch(page, '@loc/b1');
    await ok(page, 'until frame @loc == 54 within 4s');
    await touch(page, '@loc/b1');
    await ok(page, 'until frame @loc == 124 within 5s');
    await touch(page, '@loc/b1');
    await ok(page, 'until frame @loc == 358 within 15s');
    await touch(page, '@loc/arr_r');
    await ok(page, 'until label @layer == still4_intro within 60s');
    assert.equal(await ok(page, 'get attr bug_awakened'), '1');

    // The page hidden (the home button, another app): the phone's deactivate, handled at once,
    // before the browser stops the frames: the chapter pauses (and saves).
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.equal(await ok(page, 'get paused'), 'true');
    assert.equal(await page.evaluate(() => window.mossglen.saved()), true);
    await page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });

    // Upright: the game is covered by the picture of the phone turning on its side.
    await page.setViewportSize({ width: 412, height: 915 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex');
    await page.setViewportSize({ width: 915, height: 412 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
  } catch (e) {
    e.message += '\nconsole:\n' + log.slice(-30).join('\n');
    throw e;
  } finally {
    await context.close();
  }
});
