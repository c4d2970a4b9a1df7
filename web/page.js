// The page around the game: makes sure it can run (a secure origin, shared memory through the
// service worker, one tab at a time), starts it with the folders and the device it runs on, and
// gives tests window.mossglen.command(LINE), the automation protocol of the desktop's
// --automation. index.html?virtual runs the game on the virtual clock, as --headless does.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const virtualClock = params.has('virtual');
  const touch = params.get('device') ? params.get('device') === 'phone'
                                     : (navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches);
  const note = document.getElementById('note');
  const canvas = document.getElementById('canvas');
  if (touch) document.body.classList.add('touch');

  function say(text, onTap) {
    note.textContent = text;
    note.classList.add('shown');
    if (onTap) note.addEventListener('click', onTap, { once: true });
  }

  let started;
  const ready = new Promise((resolve) => { started = resolve; });

  // The automation: on the virtual clock every command runs at once, its ticks as fast as they
  // go; on the real clock `wait` and `until` take their time in the browser's frames, so that a
  // script plays as it does in the desktop's window.
  function raw(line) {
    return Module.ccall('mg_page_command', 'string', ['string'], [line]);
  }
  function frame() { return new Promise((resolve) => requestAnimationFrame(() => resolve())); }
  function gameMs() { return Number(raw('get now').slice(3)); }
  function duration(text, framesAllowed) {
    const m = /^\+?(\d+(?:\.\d+)?)(ms|s|m|h|d)?$/.exec(text);
    if (!m || (!m[2] && !framesAllowed)) return null;
    const unit = { ms: 1, s: 1000, m: 60000, h: 3600000, d: 86400000 }[m[2]] || 1000 / 30;
    return Number(m[1]) * unit;
  }
  async function command(line) {
    await ready;
    const words = line.trim().split(/\s+/);
    if (!virtualClock && words[0] === 'wait' && words.length === 2) {
      const ms = duration(words[1], true);
      if (ms === null) return raw(line);
      const due = gameMs() + Math.ceil(ms / (1000 / 30) - 1e-9) * (1000 / 30);
      while (gameMs() < due - 1e-6) await frame();
      return 'ok';
    }
    if (!virtualClock && words[0] === 'until') {
      let within = 60000, cond = words.slice(1);
      if (cond.length >= 3 && cond[cond.length - 2] === 'within') {
        within = duration(cond[cond.length - 1], true);
        if (within === null) return raw(line);
        cond = cond.slice(0, -2);
      }
      const deadline = gameMs() + within;
      for (;;) {
        const answer = raw('until ' + cond.join(' ') + ' within 0');
        if (answer.startsWith('ok') || answer.includes('game has ended')) return answer;
        if (!/ after 0s/.test(answer)) return answer;  // not a wait that may still come true
        if (gameMs() >= deadline) return answer.replace(/ after 0s/, ' after ' + within / 1000 + 's');
        await frame();
      }
    }
    return raw(line);
  }
  window.mossglen = {
    command,
    ready,
    // Resolves when every save so far is in the browser's storage (true) or could not be (false).
    saved: () => ready.then(() => Module.mossglenStorage.idle()),
  };

  function firstTap() {
    // Where the browser allows it, the phone's whole screen, held on its side.
    if (touch && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    // Asked again at a tap, where browsers grant it more readily.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  function start() {
    const args = ['--install', '/game', '--storage', '/storage', '--device', touch ? 'phone' : 'desktop'];
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    window.Module = {
      canvas,
      arguments: args,
      mossglenVirtualClock: virtualClock,
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      mossglenStarted: () => started(),
      mossglenEnded: () => say('Mossglen has closed. Tap to play again.', () => location.reload()),
      onAbort: (what) => say('Mossglen stopped: ' + what + '. Tap to start again.', () => location.reload()),
    };
    document.addEventListener('pointerdown', firstTap, { once: true, capture: true });
    // Hidden and shown again: the phone's deactivate and activate.
    document.addEventListener('visibilitychange', () => {
      if (Module.calledRun) Module.ccall('mg_page_visible', null, ['number'], [document.hidden ? 0 : 1]);
    });
    // A lost WebGL context may come back only when the loss is taken (preventDefault); then
    // the game draws everything again.
    canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextrestored', () => {
      if (Module.calledRun) Module.ccall('mg_page_context_restored', null, [], []);
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    // The game's files first (they wait for the game's runtime), then the game.
    for (const src of ['mossglen-data.js', 'mossglen.js']) {
      const s = document.createElement('script');
      s.src = src;
      s.async = false;
      document.body.appendChild(s);
    }
  }

  // Two tabs on one site's saves would overwrite each other's: the second one does not start.
  function oneTabOnly() {
    if (!(navigator.locks && navigator.locks.request)) return start();
    navigator.locks.request('mossglen-saves', { ifAvailable: true }, (lock) => {
      if (!lock) {
        say('Mossglen is already open in another tab or window. Close it there, then tap here.',
            () => location.reload());
        return;
      }
      start();
      return new Promise(() => {});  // held while this page lives
    });
  }

  if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    say('Mossglen plays from an https address, or from this computer (http://localhost or http://127.0.0.1).');
    return;
  }
  // Shared memory needs the two isolation headers, which the service worker adds to the site's
  // files: on the first visit the page loads again once it has the worker.
  navigator.serviceWorker.register('sw.js').then(() => {
    if (window.crossOriginIsolated) {
      sessionStorage.removeItem('mossglen-reloads');
      oneTabOnly();
      return;
    }
    const reloads = Number(sessionStorage.getItem('mossglen-reloads') || 0);
    if (reloads >= 2) {
      say('This browser does not give the page what the game needs (shared memory). Try another browser.');
      return;
    }
    sessionStorage.setItem('mossglen-reloads', String(reloads + 1));
    if (navigator.serviceWorker.controller) {
      location.reload();
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
    navigator.serviceWorker.ready.then(() => { if (navigator.serviceWorker.controller) location.reload(); });
    // A forced reload bypasses the worker: after a short while without it taking over, reload.
    setTimeout(() => location.reload(), 3000);
  }, (e) => say('Mossglen cannot start here: ' + e));
})();
