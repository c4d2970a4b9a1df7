// The page's side of the game's browser services, run inside the game's script before the game
// (on the main thread; the raster and sound workers load the same script and skip it).
if (!(typeof ENVIRONMENT_IS_PTHREAD !== 'undefined' && ENVIRONMENT_IS_PTHREAD)) {
  // Web requests (platform/web/fetch_loader.cpp): the browser's fetch, cut off after the total
  // time limit, the answer read up to maxBytes.
  Module.mossglenFetch = {
    running: new Map(),
    start: function (id, method, url, body, contentType, totalMs, maxBytes) {
      var controller = new AbortController();
      var timedOut = false;
      var timer = setTimeout(function () { timedOut = true; controller.abort(); }, totalMs);
      this.running.set(id, controller);
      var self = this;
      var init = { method: method, signal: controller.signal, credentials: 'omit', redirect: 'follow' };
      if (method !== 'GET') {
        init.body = body;
        if (contentType) init.headers = { 'Content-Type': contentType };
      }
      var answer = function (status, error, bytes) {
        clearTimeout(timer);
        if (!self.running.delete(id)) return;  // aborted by the game: no answer wanted
        Module.ccall('mg_fetch_answered', null, ['number', 'number', 'string', 'array', 'number'],
                     [id, status, error, bytes, bytes.length]);
      };
      fetch(url, init).then(function (response) {
        var parts = [], size = 0;
        var finish = function () {
          var all = new Uint8Array(Math.min(size, maxBytes)), at = 0;
          parts.forEach(function (p) {
            var take = p.subarray(0, all.length - at);
            all.set(take, at);
            at += take.length;
          });
          answer(response.status, '', all);
        };
        if (!response.body) return finish();
        var reader = response.body.getReader();
        var next = function () {
          return reader.read().then(function (r) {
            if (!r.done) {
              parts.push(r.value);
              size += r.value.length;
            }
            if (r.done || size >= maxBytes) {
              // A server that talks on is cut off here.
              if (!r.done) reader.cancel().catch(function () {});
              return finish();
            }
            return next();
          });
        };
        return next();
      }).catch(function (e) {
        answer(0, timedOut ? 'timed out' : String((e && e.message) || e), new Uint8Array(0));
      });
    },
    abort: function (id) {
      var c = this.running.get(id);
      this.running.delete(id);
      if (c) c.abort();
    },
  };

  // The storage folder (platform/web/browser_storage.cpp): IndexedDB through the memory file
  // system, read before the game starts, written back after each change. A change while a
  // write-back runs is taken up by one more write-back after it, so the last change always lands.
  Module.mossglenStorage = {
    dir: '/storage',
    running: false,
    again: false,
    full: false,
    usage: 0,
    quota: 0,
    waiting: [],
    mount: function () {
      var self = this;
      FS.mkdir(this.dir);
      FS.mount(IDBFS, {}, this.dir);
      addRunDependency('mossglen-storage');
      FS.syncfs(true, function (err) {
        if (err) console.error('mossglen: cannot read the saved games from the browser: ' + err);
        self.estimate().then(function () { removeRunDependency('mossglen-storage'); });
      });
    },
    report: function () {
      if (Module._mg_storage_state) Module._mg_storage_state(this.full ? 1 : 0, this.usage, this.quota);
    },
    estimate: function () {
      var self = this;
      if (!(navigator.storage && navigator.storage.estimate)) return Promise.resolve();
      return navigator.storage.estimate().then(function (e) {
        self.usage = e.usage || 0;
        self.quota = e.quota || 0;
        self.report();
      }, function () {});
    },
    changed: function () {
      var self = this;
      if (this.running) {
        this.again = true;
        return;
      }
      this.running = true;
      FS.syncfs(false, function (err) {
        self.running = false;
        if (err) {
          var quota = err.name === 'QuotaExceededError' || /quota/i.test(String(err));
          console.error('mossglen: the saved games could not be written to the browser: ' + (err.name || err));
          self.full = quota;
        } else {
          self.full = false;
        }
        self.report();
        if (self.again) {
          self.again = false;
          self.changed();
          return;
        }
        self.estimate().then(function () {
          if (self.running) return;
          var w = self.waiting;
          self.waiting = [];
          w.forEach(function (resolve) { resolve(!self.full); });
        });
      });
    },
    // Resolves once every change so far is written back (true) or could not be (false).
    idle: function () {
      var self = this;
      if (!this.running && !this.again) return Promise.resolve(!this.full);
      return new Promise(function (resolve) { self.waiting.push(resolve); });
    },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () { Module.mossglenStorage.mount(); });
}

// The game's memory, for measuring.
Module.mossglenHeapBytes = function () { return HEAP8.length; };
