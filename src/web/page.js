// The page around the game: the canvas, the splash and the error box, sound start-up, the
// browser's storage and the settings file's download and upload (the game's dialogs and its menu
// are dialogs.js's). The program calls the Module.orvalis* functions.
(function () {
  const $ = (id) => document.getElementById(id);
  // The program may start before or after the document is read (index.js loads async): set-up
  // that needs the document runs as soon as it is there.
  function whenReady(setUp) {
    if (document.readyState === "loading") {
      document.addEventListener("DOMContentLoaded", setUp);
    } else {
      setUp();
    }
  }
  // How far the document was read when the program's script ran (the page's tests try both).
  Module.orvalisLoadedAt = document.readyState;
  // The program's exports once it runs; before that, events have nothing to reach.
  const program = () => (Module.calledRun ? Module : null);
  // Calls the program's function `name` with a text first, then numbers. Unlike ccall, it also
  // answers at once while the program waits for a dialog (ccall then gives a promise).
  Module.orvalisCall = function (name, text, ...numbers) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    try {
      return Module["_" + name](at, ...numbers);
    } finally {
      _free(at);
    }
  };

  // ---- Picture: the game's 632 x 453 picture, scaled with sharp pixels to fit the page: by the
  // largest whole factor that fits, or smaller when the page is smaller than the picture. The
  // canvas keeps the picture's size; the browser scales it (image-rendering: pixelated).
  function fit() {
    const canvas = $("screen");
    const stage = $("stage");
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio;
    const h = stage.clientHeight * ratio;
    let factor = Math.min(w / canvas.width, h / canvas.height);
    if (factor >= 1) factor = Math.floor(factor);
    canvas.style.width = (canvas.width * factor / ratio) + "px";
    canvas.style.height = (canvas.height * factor / ratio) + "px";
  }
  window.addEventListener("resize", fit);
  whenReady(fit);

  // WebGL: the picture is a texture, updated straight from the program's memory each frame
  // (its pixels are 0xAARRGGBB words, so bytes B, G, R, A: the shader swaps red and blue).
  // Where the browser would emulate WebGL in software it costs more than the 2D canvas (measured
  // with SwiftShader), so the page takes the 2D canvas there unless WebGL is asked for.
  function softwareGL() {
    // Asked on a canvas of its own: a canvas with a WebGL context can have no 2D one.
    const gl = document.createElement("canvas").getContext("webgl");
    if (!gl) return true;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(renderer);
  }
  function webglPresenter(canvas, evenInSoftware) {
    if (!evenInSoftware && softwareGL()) return null;
    const gl = canvas.getContext("webgl", {
      alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
      // The page's tests and screenshots read the canvas after the frame.
      preserveDrawingBuffer: true,
    });
    if (!gl) return null;
    const shader = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      "attribute vec2 p; varying vec2 t;" +
      "void main() { t = vec2(p.x + 1.0, 1.0 - p.y) * 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      // Texture coordinates need more than mediump's 10 bits across 632 pixels.
      "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n" +
      "precision mediump float;\n#endif\nuniform sampler2D picture; varying vec2 t;" +
      "void main() { gl_FragColor = vec4(texture2D(picture, t).bgr, 1.0); }"));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]),
                  gl.STATIC_DRAW);
    const where = gl.getAttribLocation(program, "p");
    gl.enableVertexAttribArray(where);
    gl.vertexAttribPointer(where, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, canvas.width, canvas.height, 0, gl.RGBA,
                  gl.UNSIGNED_BYTE, null);
    gl.viewport(0, 0, canvas.width, canvas.height);
    let pixels = null;  // a view of the program's memory, made again only when that grows
    return {
      name: "webgl",
      bgra: true,
      show(address, width, height) {
        const bytes = width * height * 4;
        if (!pixels || pixels.buffer !== HEAPU8.buffer || pixels.byteOffset !== address ||
            pixels.length !== bytes) {
          pixels = new Uint8Array(HEAPU8.buffer, address, bytes);
        }
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE,
                         pixels);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        Module.orvalisCopied += bytes;
      },
    };
  }

  // Without WebGL: RGBA bytes the program prepared, put on a 2D canvas.
  function canvasPresenter(canvas) {
    // desynchronized: each picture goes to the screen on its own, not with a frame of the whole
    // page (with the page woken by a timer, Chromium then spends a third less per picture).
    const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
    let image = null;  // an ImageData over the program's memory, made again only when needed
    return {
      name: "2d",
      bgra: false,
      show(address, width, height) {
        if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== address ||
            image.width !== width || image.height !== height) {
          image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, address, width * height * 4),
                                width, height);
        }
        context.putImageData(image, 0, 0);
        Module.orvalisCopied += width * height * 4;
      },
    };
  }

  // ?present=2d asks for the 2D canvas even where WebGL works; ?present=webgl for WebGL even
  // where the browser emulates it.
  let presenter = null;
  function picture() {
    if (!presenter) {
      const canvas = $("screen");
      const asked = new URLSearchParams(location.search).get("present");
      presenter = (asked !== "2d" && webglPresenter(canvas, asked === "webgl")) ||
                  canvasPresenter(canvas);
      Module.orvalisPresenter = presenter.name;
      fit();
    }
    return presenter;
  }
  // Whether the program hands over its own 0xAARRGGBB pixels (else RGBA bytes).
  Module.orvalisPresentsBgra = () => picture().bgra;
  Module.orvalisBlit = (address, width, height) => picture().show(address, width, height);
  // Bytes of picture copied on the way to the screen: the program's and the page's.
  Module.orvalisCopied = 0;
  Module.orvalisCopiedBytes = () => Module.orvalisCopied + Module._orvalis_copied_bytes();

  // ---- The pace: the program sleeps here until its next tick is due. The time between a wake
  // and the program's next sleep is the page's cost of that frame (for make bench).
  const frameCosts = new Float64Array(1024);
  let frameCount = 0;
  let frameStart = -1;
  let frameResolve = null;
  function frameArrived() {
    frameStart = performance.now();
    const resolve = frameResolve;
    frameResolve = null;
    resolve(frameStart);
  }
  Module.orvalisNextFrame = function (wait) {
    if (frameStart >= 0) {
      frameCosts[frameCount++ % frameCosts.length] = performance.now() - frameStart;
    }
    return new Promise((resolve) => {
      frameResolve = resolve;
      setTimeout(frameArrived, wait);
    });
  };
  Module.orvalisFrameCosts = {
    reset() { frameCount = 0; },
    // [median, 99th percentile] in milliseconds of the frames since the last reset.
    summary() {
      const costs = frameCosts.slice(0, Math.min(frameCount, frameCosts.length)).sort();
      if (costs.length === 0) return null;
      const at = (q) => costs[Math.min(costs.length - 1, Math.floor(q * costs.length))];
      return [at(0.5), at(0.99)];
    },
  };
  Module.orvalisCursor = (hidden) => $("screen").classList.toggle("nocursor", !!hidden);

  // ---- The player's language: the program chooses it (navigator.languages, or the player's
  // choice in the options) and holds the catalogue; the page's own texts follow it. Texts are
  // marked for the catalogue: T("...") here, data-tr on the page's elements. The program is
  // called directly, not through ccall: while it waits for the next frame ccall would take the
  // call for an asynchronous one and hand back a promise.
  const T = (text) => {
    const m = program();
    if (!m || !m._orvalis_text) return text;
    const size = lengthBytesUTF8(text) + 1;
    const source = _malloc(size);
    stringToUTF8(text, source, size);
    const translated = UTF8ToString(m._orvalis_text(source));
    _free(source);
    return translated;
  };
  Module.orvalisText = T;
  const pageTexts = new Map();  // each marked element's text as designed
  Module.orvalisTexts = (language) => whenReady(() => {
    document.documentElement.lang = (language || "ja").replace("_", "-");
    document.querySelectorAll("[data-tr]").forEach((element) => {
      if (!pageTexts.has(element)) pageTexts.set(element, element.textContent);
      element.textContent = T(pageTexts.get(element));
    });
  });

  // ---- Sound: browsers allow it only after a gesture on the page.
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!Module.orvalisAudio) Module.orvalisAudio = new Context();
    Module.orvalisAudio.resume().then(() => {
      const note = $("sound-note");
      if (note) {
        note.textContent = "";
        note.removeAttribute("data-tr");  // no language change brings it back
      }
    });
  }
  window.addEventListener("keydown", startAudio, { capture: true });
  window.addEventListener("pointerdown", startAudio, { capture: true });

  // ---- Input: every key, the focus and the tab's visibility go to the program first, which
  // decides what they do in the game (src/game/live_input.h). Listeners added later (the
  // dialogs') find its answer for the event in Module.orvalisKey: fresh, a press made after
  // the latest opening or closing of a dialog or the menu; game, the game took the key.
  Module.orvalisKey = { fresh: false, game: false };
  function forwardKey(e) {
    const down = e.type === "keydown";
    Module.orvalisKey = { fresh: false, game: false };
    // The browser's own shortcuts stay the browser's; their key-ups still count.
    if (down && (e.ctrlKey || e.altKey || e.metaKey)) return;
    const m = program();
    if (!m) return;
    const answer = Module.orvalisCall("orvalis_key", e.code, down ? 1 : 0, e.repeat ? 1 : 0);
    Module.orvalisKey = { fresh: (answer & 1) !== 0, game: (answer & 2) !== 0 };
    // Keys the game takes do nothing else on the page (no scrolling with the arrow keys).
    if (Module.orvalisKey.game) e.preventDefault();
  }
  window.addEventListener("keydown", forwardKey, { capture: true });
  window.addEventListener("keyup", forwardKey, { capture: true });
  function forwardFocus() {
    const m = program();
    if (m) {
      m._orvalis_focus(document.hasFocus() && !document.hidden ? 1 : 0, document.hidden ? 1 : 0);
    }
  }
  window.addEventListener("blur", forwardFocus);
  window.addEventListener("focus", forwardFocus);
  document.addEventListener("visibilitychange", forwardFocus);
  // A box of the page's own or the menu: keys held as it opens or closes do nothing in the game
  // until let go of.
  function modalChanged(open) {
    const m = program();
    if (m) m._orvalis_modal(open ? 1 : 0);
  }

  // ---- The splash and the error box: modal, over the canvas; the game waits for the box.
  Module.orvalisDialogOpen = false;
  function open(id) {
    Module.orvalisDialogOpen = true;
    $(id).classList.add("open");
  }
  function close(id) {
    $(id).classList.remove("open");
    Module.orvalisDialogOpen = false;
    $("screen").focus();
  }
  // Resolves with what answer() is called with; keys go to the dialog meanwhile.
  function modal(id, setup) {
    return new Promise((resolve) => {
      const keys = (e) => setup.key && setup.key(e, done);
      function done(value) {
        window.removeEventListener("keydown", keys, true);
        close(id);
        resolve(value);
      }
      window.addEventListener("keydown", keys, true);
      open(id);
      setup.start(done);
    });
  }

  Module.orvalisSplash = function (position) {
    if (position < 0) {
      $("splash").classList.remove("open");
      return;
    }
    $("splash").classList.add("open");
    $("splash-bar").value = position;
  };

  Module.orvalisErrorBox = (message) => modal("error", {
    start(done) {
      $("error-text").textContent = message;
      $("error-ok").onclick = () => done(0);
      $("error-ok").focus();
    },
    key(e, done) {
      if (e.key === "Enter" || e.key === "Escape") { e.preventDefault(); done(0); }
    },
  });

  // ---- The right-click menu (and the pad's menu button), built from the program's description
  // of it (dialogs.js); a double click is the O key.
  Module.orvalisModalChanged = modalChanged;
  Module.orvalisOpenMenu = function () {
    const r = $("screen").getBoundingClientRect();
    Module.orvalisShowMenu(r.left + r.width / 2, r.top + r.height / 2, true);
  };
  whenReady(() => {
    const canvas = $("screen");
    canvas.addEventListener("contextmenu", (e) => {
      e.preventDefault();
      if (program()) Module.orvalisShowMenu(e.clientX, e.clientY, false);
    });
    document.addEventListener("pointerdown", (e) => {
      if (program()) Module.orvalisHideMenu(e.target);
    });
    canvas.addEventListener("dblclick", () => {
      const m = program();
      if (m && !Module.orvalisDialogOpen) m._orvalis_menu(0);
    });
    canvas.focus();
  });

  Module.orvalisEnded = function () {
    $("sound-note").removeAttribute("data-tr");
    $("sound-note").textContent = T("Orvalis has ended. Reload the page to play again.");
  };

  // A message of the page's own, in the error box; the game's keys wait meanwhile.
  async function pageMessage(text) {
    modalChanged(true);
    try {
      await Module.orvalisErrorBox(text);
    } finally {
      modalChanged(false);
    }
  }

  // ---- Storage: the home folder lives in the browser's IndexedDB, saved after every write.
  // Where the browser keeps none (a private window, storage blocked), the game still runs from
  // memory and the page says once that nothing will be kept.
  let storage = true;
  function storageBlocked(why) {
    if (!storage) return;
    storage = false;
    console.warn("orvalis: the browser's storage cannot be used:", why);
    whenReady(() => {
      $("storage-note").textContent =
        T("This browser keeps no storage for this page: settings and ranking will not be kept.");
    });
  }
  let syncing = false;
  let again = false;
  Module.orvalisMountStorage = function (home) {
    try { FS.mkdirTree(home); } catch (e) {}
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, home);
    } catch (e) {
      storageBlocked(e);
      return Promise.resolve();
    }
    return new Promise((resolve) => FS.syncfs(true, (err) => {
      if (err) storageBlocked(err);
      resolve();
    }));
  };
  Module.orvalisSyncStorage = function () {
    if (!storage) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) storageBlocked(err);
      if (again) { again = false; Module.orvalisSyncStorage(); }
      else Module.orvalisSaved = (Module.orvalisSaved || 0) + 1;
    });
  };

  whenReady(() => {
    $("settings-download").addEventListener("click", () => {
      let bytes;
      try { bytes = FS.readFile(Module.orvalisSettingsPath); } catch (e) {
        pageMessage(T("There is no settings file yet: it is written when you change an option or enter the ranking."));
        return;
      }
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = Module.orvalisSettingsPath.split("/").pop();
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
    // An uploaded settings file replaces the stored one, and the game starts again with it.
    $("settings-upload").addEventListener("change", async (e) => {
      const file = e.target.files[0];
      e.target.value = "";
      if (!file || !Module.orvalisSettingsPath) return;
      if (file.size > 1 << 20) {
        pageMessage(T("That file is too big to be a settings file."));
        return;
      }
      if (!storage) {
        pageMessage(T("This browser keeps no storage for this page: an uploaded settings file would be lost at once."));
        return;
      }
      const path = Module.orvalisSettingsPath;
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      FS.syncfs(false, () => location.reload());
    });
  });

  // ---- ?play=URL: the state dump at the end of the replay.
  Module.orvalisShowDump = (text) => { $("state-dump").textContent = text; };
  // Why it cannot be played, over the picture.
  Module.orvalisPlayError = (text) => whenReady(() => {
    $("play-error").textContent = T("The recording cannot be played: %s").replace("%s", text);
    $("play-error").hidden = false;
  });

  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.canvas = null;
})();
