// The whole chapter, as tests/scripts/chapter_walkthrough.txt plays it headless, through the
// page's window.mossglen.command on the virtual clock: every answer as the headless run gives it,
// every milestone's well-done once, and no broken reference on the way.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { siteAndBrowser, openGame, command } = require('./support');

const env = siteAndBrowser();

test('the chapter walkthrough plays to its end in the page on the virtual clock', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const log = [];
  const page = await openGame(context, env.server.url + 'index.html?virtual&device=desktop', log);
  try {
    const script = path.resolve(__dirname, '../scripts/chapter_walkthrough.txt');
    const lines = fs.readFileSync(script, 'utf8').split('\n');
    for (let i = 0; i < lines.length; ++i) {
      const line = lines[i].trim();
      if (!line || line.startsWith('#')) continue;
      const answer = await command(page, line);
      assert.ok(answer.startsWith('ok'), `chapter_walkthrough.txt:${i + 1}: ${line}: ${answer}`);
    }
    const milestones = log.filter((l) => l.startsWith('Milestone reached: '));
    assert.ok(milestones.length > 0, 'no milestone was reached');
    assert.equal(new Set(milestones).size, milestones.length, `a milestone celebrated twice: ${milestones}`);
    const broken = log.filter((l) => /unknown label|unknown clip class|unknown sound/.test(l));
    assert.deepEqual(broken, []);
  } catch (e) {
    e.message += '\nconsole:\n' + log.slice(-30).join('\n');
    throw e;
  } finally {
    await context.close();
  }
});
