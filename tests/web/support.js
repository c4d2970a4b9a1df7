// What the browser tests share: the site served by a plain static file server (no special
// headers, as any host would), and Debian's chromium driven by playwright-core.
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const { chromium } = require('playwright-core');

const SITE = path.resolve(__dirname, '../../build/web/site');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// python3 -m http.server in the site's folder; stop() ends it.
async function serveSite() {
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', SITE],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  // A test run that ends early leaves no server behind.
  process.on('exit', () => { if (child.exitCode === null) child.kill('SIGTERM'); });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    url,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill('SIGTERM');
    }),
  };
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.MOSSGLEN_CHROMIUM || '/usr/bin/chromium',
    // This machine has no GPU: WebGL on SwiftShader, as a phone's browser would give WebGL.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
}

// Opens the page and waits until the game runs; the console goes to `log` for a failure's story.
async function openGame(context, url, log = []) {
  const page = await context.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.mossglen && window.crossOriginIsolated, null, { timeout: 60000 });
  await page.evaluate(() => window.mossglen.ready);
  return page;
}

function command(page, line) {
  return page.evaluate((l) => window.mossglen.command(l), line);
}

// Runs a command that must answer "ok ..."; returns what follows "ok".
async function ok(page, line) {
  const answer = await command(page, line);
  if (!answer.startsWith('ok')) throw new Error(`${line}: ${answer}`);
  return answer.slice(3);
}

// The colour at (x, y) of a PNG screenshot (8-bit RGB or RGBA, as the browser writes them).
function pngPixel(png, x, y) {
  const zlib = require('node:zlib');
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const depth = png[24], type = png[25];
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`unexpected PNG: depth ${depth} type ${type}`);
  const channels = type === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const len = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let r = 0; r <= y && r < height; ++r) {
    const filter = raw[r * (stride + 1)];
    const line = raw.subarray(r * (stride + 1) + 1, (r + 1) * (stride + 1));
    row = Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    prev = row;
  }
  return Array.from(row.subarray(x * channels, x * channels + 3));
}

// The site served and the browser started before a test file's tests, both stopped after them:
// `env.server` and `env.browser` (a test may stop the server itself: stopping twice is harmless).
function siteAndBrowser() {
  const { before, after } = require('node:test');
  const env = {};
  before(async () => {
    env.server = await serveSite();
    env.browser = await launch();
  });
  after(async () => {
    if (env.browser) await env.browser.close();
    if (env.server) await env.server.stop();
  });
  return env;
}

module.exports = { SITE, serveSite, launch, siteAndBrowser, openGame, command, ok, pngPixel };
