// The saves in the browser's storage and the site kept for offline play: a game saved, the page
// loaded again, resumes where it was saved; a second tab on the same saves does not start; a full
// quota fails a save and keeps the old one; with the server gone, the page still starts from the
// service worker's cache.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { siteAndBrowser, openGame, ok } = require('./support');

const env = siteAndBrowser();

async function wakeTheLadybug(page) {
  await ok(page, 'wait 1s');
  await ok(page, 'tap main/start_screen/butt_play');
  await ok(page, 'until label @layer == still within 10s');
  await ok(page, 'until touch == true within 10s');
  await ok(page, 'tap @loc/b1');
  await ok(page, 'until frame @loc == 54 within 4s');
  await ok(page, 'tap @loc/b1');
  await ok(page, 'until frame @loc == 124 within 5s');
  await ok(page, 'tap @loc/b1');
  await ok(page, 'until frame @loc == 358 within 15s');
  await ok(page, 'tap @loc/arr_r');
  await ok(page, 'until label @layer == still4_intro within 60s');
}

test('a saved game resumes after a reload; a second tab is refused; offline it still starts', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const log = [];
  const url = env.server.url + 'index.html?virtual&device=desktop';
  let page = await openGame(context, url, log);
  try {
    await wakeTheLadybug(page);
    // The back button saves the game where it stands.
    await ok(page, 'tap @top/butt_back');
    await ok(page, 'until visible main/start_screen == true within 5s');
    const savedAt = await ok(page, 'get info goTo');
    assert.notEqual(savedAt, '');
    assert.equal(await page.evaluate(() => window.mossglen.saved()), true);

    // A second tab on the same site: it says so and does not start a game.
    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => document.getElementById('note').classList.contains('shown'), null,
                                 { timeout: 30000 });
    assert.match(await second.textContent('#note'), /already open in another tab/);
    assert.equal(await second.evaluate(() => typeof window.Module), 'undefined');
    await second.close();

    await page.reload();
    await page.waitForFunction(() => window.mossglen && window.crossOriginIsolated, null, { timeout: 60000 });
    await page.evaluate(() => window.mossglen.ready);
    await ok(page, 'wait 1s');
    assert.equal(await ok(page, 'get info goTo'), savedAt);
    await ok(page, 'tap main/start_screen/butt_play');
    await ok(page, `until label @layer == ${savedAt} within 20s`);
    assert.equal(await ok(page, 'get attr bug_awakened'), '1');

    // The site's storage as good as full (the browser's estimate says the quota is reached; the
    // page asks it before each write): a save fails as on a full disk, and the saved game is still
    // there after a reload.
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('quota-reached')) return;
      navigator.storage.estimate = async () => ({ usage: 4096, quota: 4096 });
    });
    await page.evaluate(() => sessionStorage.setItem('quota-reached', '1'));
    await page.reload();
    await page.evaluate(() => window.mossglen.ready);
    await ok(page, 'wait 1s');
    await ok(page, 'mark');
    await ok(page, 'tap main/start_screen/butt_play');
    await ok(page, `until label @layer == ${savedAt} within 20s`);
    await ok(page, 'tap @top/butt_back');
    await ok(page, 'until visible main/start_screen == true within 5s');
    await ok(page, 'expect logged storage for this site is full');
    assert.equal(await ok(page, 'get visible main/start_screen/save_notice'), 'true');
    await page.evaluate(() => sessionStorage.removeItem('quota-reached'));
    await page.reload();
    await page.evaluate(() => window.mossglen.ready);
    await ok(page, 'wait 1s');
    assert.equal(await ok(page, 'get info goTo'), savedAt);

    // No server any more: the service worker's cache has every file.
    await env.server.stop();
    await page.reload();
    await page.waitForFunction(() => window.mossglen, null, { timeout: 60000 });
    await page.evaluate(() => window.mossglen.ready);
    await ok(page, 'until exists main/start_screen/butt_play == true within 10s');
    await ok(page, 'wait 1s');
    assert.equal(await ok(page, 'get info goTo'), savedAt);
  } catch (e) {
    e.message += '\nconsole:\n' + log.slice(-30).join('\n');
    throw e;
  } finally {
    await context.close();
  }
});
