// The page's side of the game, run before the game's runtime starts (emcc --pre-js):
//  - the canvas: 9:16, as large as the window allows, letterboxed, sharp at the device's pixel ratio;
//  - the loading bar while the packaged data arrives;
//  - the profile: /profile lives in IndexedDB; it is read before main and written back shortly
//    after every change, and at once when the page is hidden or left;
//  - visibility: hidden pauses the game (its pause step saves the level in progress), shown resumes;
//  - the CJK font, fetched when the game asks for it (Chinese and Japanese);
//  - developer options from the address (?log=off&lang=de&level=3&server=https://...) as the
//    game's command line;
//  - what tests read: Module.flaskoState(), Module.flaskoNode(name), Module.flaskoBoardShownAt.

var flaskoPage = (function () {
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var message = document.getElementById('loading-text');

  // Whole CSS pixels: SDL gives the canvas its CSS size times the device's pixel ratio, and the
  // browser lays sizes out in 1/64 px, so a fractional size would lose a pixel row to rounding.
  function fitCanvas() {
    var w = window.innerWidth, h = window.innerHeight;
    var cssW = Math.max(1, Math.floor(Math.min(w, h * 9 / 16)));
    var cssH = Math.round(cssW * 16 / 9);
    if (cssH > h) {
      cssH = Math.max(1, Math.floor(h));
      cssW = Math.max(1, Math.round(cssH * 9 / 16));
    }
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);  // before SDL's own listener, which reads the size

  function setProgress(fraction, text) {
    if (bar) bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (message && text) message.textContent = text;
  }

  function showError(text) {
    if (overlay) overlay.classList.add('failed');
    if (overlay) overlay.style.display = '';
    setProgress(1, text);
  }

  var args = [];
  var query = new URLSearchParams(window.location.search);
  ['log', 'lang', 'level', 'server'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });

  // --- the profile in IndexedDB ---
  // save() is emscripten's sync, which reads the stored files before it writes; saveNow() writes
  // what changed since the last save in one transaction started at once, for a page that is being
  // left (it may get no second turn of the event loop).
  var saving = false, again = false, timer = 0, saves = 0, writing = 0;
  var stored = null;  // path -> mtime of what IndexedDB holds, as of the last save
  function profileMount() { return FS.lookupPath('/profile').node.mount; }
  function localTimes() {
    var times = null;
    IDBFS.getLocalSet(profileMount(), function (err, local) {
      if (err) return;
      times = {};
      Object.keys(local.entries).forEach(function (p) { times[p] = local.entries[p].timestamp.getTime(); });
    });
    return times;
  }
  function save() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (saving) { again = true; return; }
    saving = true;
    var pending = localTimes();  // no later than what the sync will store
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('flasko: the profile could not be saved: ' + err);
      else { saves++; stored = pending; }
      if (again) { again = false; save(); }
    });
  }
  function saveNow() {
    var db = IDBFS.dbs[profileMount().mountpoint];
    var local = localTimes();
    if (!db || !stored || !local) return save();
    if (timer) { clearTimeout(timer); timer = 0; }
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      writing++;
      tx.oncomplete = function () { writing--; };
      tx.onabort = function () {  // a failed write aborts the transaction
        writing--;
        stored = null;  // the next save is a full one
        console.error('flasko: the profile could not be saved: ' + tx.error);
      };
      Object.keys(local).forEach(function (p) {
        if (stored[p] === local[p]) return;
        IDBFS.loadLocalEntry(p, function (err, entry) { if (!err) store.put(entry, p); });
      });
      Object.keys(stored).forEach(function (p) { if (!(p in local)) store.delete(p); });
      // Committed at once: a transaction left to finish on its own dies with the page.
      if (tx.commit) tx.commit();
      stored = local;
      saves++;
    } catch (e) {
      console.error('flasko: the profile could not be saved: ' + e);
    }
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf('/profile') !== 0) return;
    if (!timer) timer = setTimeout(save, 200);
  }
  function loaded() { stored = localTimes(); }

  // --- the CJK font, fetched only for a language that needs it ---
  // The game asks for it (fetchFont) once it knows the language; an address or browser language
  // that names Chinese or Japanese starts the download early, beside the data's.
  var fonts = {};
  function download(name) {
    if (!fonts[name]) {
      fonts[name] = fetch(name).then(function (response) {
        if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
        return response.arrayBuffer();
      });
      fonts[name].catch(function () {});  // reported when the game asks
    }
    return fonts[name];
  }
  var asked = query.get('lang') || (navigator.languages && navigator.languages[0]) || navigator.language || '';
  if (/^(zh|ja|cn|jp|chinese|japanese)/i.test(asked)) download('DroidSansFallbackFull.ttf');
  function fetchFont(name, folder, onDone) {
    setProgress(0.5, 'Loading');
    download(name).then(function (buffer) {
      FS.writeFile(folder + '/' + name, new Uint8Array(buffer));
      onDone(true);
    }, function (e) {
      console.error('flasko: the font ' + name + ' could not be fetched: ' + e);
      onDone(false);
    });
  }

  function setHidden(hidden) {
    if (Module['_flasko_web_set_hidden']) Module['_flasko_web_set_hidden'](hidden ? 1 : 0);
    if (hidden && Module['calledRun']) saveNow();
  }
  document.addEventListener('visibilitychange', function () { setHidden(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { setHidden(true); });
  window.addEventListener('pageshow', function (e) { if (e.persisted) setHidden(false); });

  return {
    canvas: canvas, args: args, setProgress: setProgress, showError: showError,
    changed: changed, save: save, loaded: loaded, fetchFont: fetchFont,
    saving: function () { return saving || timer !== 0 || writing > 0; },
    saves: function () { return saves; },
    hideOverlay: function () { if (overlay) overlay.style.display = 'none'; }
  };
})();

// Milestones of the start, in ms since navigation (the benchmark reports them).
Module['flaskoTimes'] = { script: performance.now() };
Module['onRuntimeInitialized'] = function () { Module['flaskoTimes'].runtime = performance.now(); };
Module['canvas'] = flaskoPage.canvas;
Module['arguments'] = flaskoPage.args;
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  Module['flaskoTimes'].preRun = performance.now();
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('flasko-profile');
  FS.syncfs(true, function (err) {
    if (err) console.error('flasko: the saved profile could not be read: ' + err);
    // Every change to a file goes through one of these: each marks the profile for saving.
    var byPath = function (name) {
      var original = FS[name];
      FS[name] = function (path) {
        var result = original.apply(this, arguments);
        flaskoPage.changed(path);
        return result;
      };
    };
    ['rename', 'unlink', 'rmdir', 'mkdir', 'truncate'].forEach(byPath);
    ['write', 'ftruncate'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (stream) {
        var result = original.apply(this, arguments);
        var s = typeof stream === 'number' ? FS.getStream(stream) : stream;
        if (s) flaskoPage.changed(s.path);
        return result;
      };
    });
    Module['flaskoTimes'].profile = performance.now();
    if (!err) flaskoPage.loaded();
    removeRunDependency('flasko-profile');
  });
}]);
// The data package reports "Downloading data... (loaded/total)".
Module['setStatus'] = function (text) {
  var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
  if (m) flaskoPage.setProgress(Number(m[1]) / Math.max(1, Number(m[2])), 'Loading');
  else if (text) flaskoPage.setProgress(1, 'Starting');
};
Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.warn(text); };
Module['flaskoBoardShown'] = function () {
  Module['flaskoBoardShownAt'] = Module['flaskoTimes'].board = performance.now();
  flaskoPage.hideOverlay();
  window.dispatchEvent(new Event('flasko-board'));
};
Module['flaskoStopped'] = function (what) {
  Module['flaskoError'] = what;
  flaskoPage.showError('The game stopped: ' + what);
};
Module['onAbort'] = function (what) { Module['flaskoStopped'](String(what)); };
Module['flaskoState'] = function () {
  return JSON.parse(UTF8ToString(Module['_flasko_web_state']()));
};
Module['flaskoNode'] = function (name) {
  var bytes = lengthBytesUTF8(name) + 1, ptr = _malloc(bytes);
  stringToUTF8(name, ptr, bytes);
  var rect = JSON.parse(UTF8ToString(Module['_flasko_web_node'](ptr)));
  _free(ptr);
  if (!rect) return null;
  // Canvas pixels to CSS pixels of the page.
  var box = flaskoPage.canvas.getBoundingClientRect();
  var sx = box.width / flaskoPage.canvas.width, sy = box.height / flaskoPage.canvas.height;
  return { x: box.left + rect.x * sx, y: box.top + rect.y * sy, w: rect.w * sx, h: rect.h * sy, text: rect.text,
    focused: rect.focused };
};
Module['flaskoFetchFont'] = flaskoPage.fetchFont;
Module['flaskoSaving'] = flaskoPage.saving;
Module['flaskoSaves'] = flaskoPage.saves;
window.Module = Module;
