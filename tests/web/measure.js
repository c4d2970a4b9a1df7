// The browser build's figures, measured (not tested): the site's transfer size with gzip, the
// time from navigation to the start screen, the longest pass of the page's frame loop at
// 1280x720 at rest, roaming and through the ending (`get longest-frame`), and the tab's memory.
// Usage: node tests/web/measure.js      (tools/web measure; the site must be built)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { SITE, serveSite, launch, openGame, command, ok } = require('./support');

// The script's lines that act or wait, without its checks and screenshots: the play itself.
function playLines(script) {
  return fs.readFileSync(path.resolve(__dirname, '../scripts', script), 'utf8').split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#') && !/^(expect|screenshot|mark)\b/.test(l));
}

async function play(page, lines) {
  for (const line of lines) {
    const answer = await command(page, line);
    if (!answer.startsWith('ok')) throw new Error(`${line}: ${answer}`);
  }
}

(async () => {
  let raw = 0, gz = 0;
  for (const f of fs.readdirSync(SITE)) {
    const data = fs.readFileSync(path.join(SITE, f));
    raw += data.length;
    gz += zlib.gzipSync(data).length;
  }
  console.log(`site: ${(raw / 1048576).toFixed(2)} MiB, ${(gz / 1048576).toFixed(2)} MiB with gzip`);

  const server = await serveSite();
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    for (const visit of ['first visit', 'later visit']) {
      const t0 = Date.now();
      const page = await openGame(context, server.url);
      await ok(page, 'until visible main/start_screen/butt_play == true within 20s');
      console.log(`navigation to the start screen, ${visit}: ${Date.now() - t0} ms`);
      await page.close();
    }
    const page = await openGame(context, server.url);
    await ok(page, 'until visible main/start_screen/butt_play == true within 20s');
    await ok(page, 'wait 2s');
    await ok(page, 'mark');
    await ok(page, 'wait 10s');
    console.log(`longest frame at rest (start screen, 10 s): ${await ok(page, 'get longest-frame')} ms`);
    const roam = playLines('chapter_roam.txt');
    // From the lady's place on, after the chapter's first screen is up.
    const enter = roam.findIndex((l) => l.startsWith('until label @layer == still4'));
    await play(page, roam.slice(0, enter + 1));
    await ok(page, 'wait 1s');
    await ok(page, 'mark');
    await play(page, roam.slice(enter + 1));
    console.log(`longest frame roaming (chapter_roam.txt): ${await ok(page, 'get longest-frame')} ms`);
    await page.close();

    const ending = await openGame(context, server.url);
    const end = playLines('ending.txt');
    const start = end.findIndex((l) => l.startsWith('until label @layer == krepsys_end'));
    await play(ending, end.slice(0, start + 1));
    await ok(ending, 'mark');
    const closing = end.findIndex((l) => l.startsWith('until touch == true'));
    await play(ending, end.slice(start + 1, closing + 1));
    console.log(`longest frame in the ending (end scene to the closing text): ${await ok(ending, 'get longest-frame')} ms`);
    const heap = await ending.evaluate(() => Module.mossglenHeapBytes());
    // The renderer processes' proportional share of memory (the shared heap counted once), and
    // the GPU process's (SwiftShader draws there).
    const pss = (type) => {
      let kb = 0;
      for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
        try {
          const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
          if (!cmd.includes('chromium') || !cmd.includes(`--type=${type}`)) continue;
          kb += Number(/Pss:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
        } catch (e) { /* gone meanwhile */ }
      }
      return (kb / 1024).toFixed(0);
    };
    console.log(`memory after the ending: the game's heap ${(heap / 1048576).toFixed(0)} MiB; ` +
                `renderer processes ${pss('renderer')} MiB, GPU process ${pss('gpu-process')} MiB (PSS)`);
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => { console.error(e); process.exit(1); });
