// The page's side of the web backend, run before the program starts: the canvas and its
// pointer events, the waits the program yields in, and the page around the picture
// (the messages it writes, its end, the buttons, the frame's count, the page's words in
// the reader's language). The program's side is in the .cpp files.
var lifePage = (function () {
  'use strict';
  // The page speaks French to a browser whose language is French, English (its HTML's)
  // to any other. The program's side says its messages in the same language
  // (words_logic.cpp); the program's own words about patterns stay English.
  var french = /^fr/i.test(navigator.language || '');
  if (french) {
    document.documentElement.lang = 'fr';
    var text = function (id, words) { document.getElementById(id).textContent = words; };
    var attribute = function (id, name, words) { document.getElementById(id).setAttribute(name, words); };
    attribute('screen', 'aria-label', 'L’écran du jeu');
    text('help', 'Cliquez sur un mot du menu. Bouton droit ou toucher à deux doigts : arrêter de dessiner. ' +
         'Une touche : arrêter l’évolution. Alt+Haut, Alt+Bas : plus vite, plus lentement. ' +
         'Déposez ou collez un motif pour l’ouvrir.');
    document.getElementById('open-pattern').previousSibling.textContent = 'Ouvrir un motif ';
    attribute('library', 'aria-label', 'Motifs fournis');
    document.querySelector('#library option').textContent = 'Motifs fournis';
    [['save-pattern', 'Enregistrer le motif', 'Télécharger les cellules du cadre en fichier RLE (Ctrl+S)'],
     ['slower', 'Plus lent', 'Diviser par deux la vitesse des évolutions (Alt+Bas)'],
     ['faster', 'Plus vite', 'Doubler la vitesse des évolutions (Alt+Haut)'],
     ['step', 'Étape', 'Une génération (Alt+Droite)'],
     ['reset', 'Réinitialiser', 'Le cadre tel qu’il était avant sa première génération (Ctrl+R)'],
     ['random', 'Aléatoire', 'Remplir le cadre au hasard (Ctrl+5)'],
     ['save', 'Enregistrer l’image', null],
     ['fullscreen', 'Plein écran', null],
     ['zoom-in', null, 'Agrandir autour du pointeur : Alt+=, Ctrl+molette ou en pinçant', 'Agrandir'],
     ['zoom-out', null, 'Réduire : Alt+−, Ctrl+molette ; Alt+0 montre toute l’image', 'Réduire'],
     ['again', 'Recommencer', null]].forEach(function (button) {
      if (button[1]) text(button[0], button[1]);
      if (button[2]) attribute(button[0], 'title', button[2]);
      if (button[3]) attribute(button[0], 'aria-label', button[3]);
    });
    // The menu's four words are French already: what they do, in French too.
    var meanings = { cadre: 'choisir le cadre', dessine: 'dessiner des cellules', lance: 'lancer', fin: 'quitter' };
    attribute('glossary', 'aria-label', 'Les mots du menu');
    document.querySelectorAll('#glossary div').forEach(function (entry) {
      entry.querySelector('dd').textContent = meanings[entry.querySelector('dt').textContent];
    });
  }
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  // The whole-factor enlargement of the picture (or of the magnifier's part of it), made
  // here pixel by pixel and kept off the page; the canvas shows it scaled smoothly.
  var enlarged = document.createElement('canvas');
  var enlargedContext = enlarged.getContext('2d', { alpha: false });
  var enlargedImage = null;
  // What the canvas shows: the screen's RGBA and the layout it was drawn with, and where
  // a message went over it. A picture draws again only the rows that changed since.
  var drawnRgba = new Uint8Array(256000);
  var drawnWords = new Uint32Array(drawnRgba.buffer);
  var drawnLayout = '';
  var overlayDrawn = null;

  var help = document.getElementById('help');
  // A finger has no buttons to name: the help a touch screen needs.
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var usualHelp = !coarse ? help.textContent.replace(/\s+/g, ' ').trim()
    : french ? 'Touchez un mot du menu. Touchez avec deux doigts pour arrêter de dessiner. ' +
               'Gardez un doigt posé pour arrêter l’évolution. Pincez pour agrandir.'
    : 'Tap a word of the menu. Tap with two fingers to stop drawing. Hold a finger to stop a run. ' +
      'Pinch to magnify.';
  // What the help line says when no message of the page's own stands in for it.
  var restingHelp = usualHelp;
  var messageTimer = 0;
  // The help line never shrinks while it keeps its width: a message shorter than the
  // help it stands in for would hand its rows to the picture, which would then move (under
  // the pointer, between two zoom steps) and move back when the message ends.
  var helpWidth = 0;
  function setHelp(text) {
    help.textContent = text;
    if (help.clientWidth !== helpWidth) {
      helpWidth = help.clientWidth;
      help.style.minHeight = '';
    }
    var height = help.getBoundingClientRect().height;
    if (height > (parseFloat(help.style.minHeight) || 0)) help.style.minHeight = height + 'px';
  }
  // A message on the help line for `milliseconds`, then the resting help again.
  function sayOnHelp(text, milliseconds) {
    setHelp(text);
    clearTimeout(messageTimer);
    messageTimer = setTimeout(function () {
      messageTimer = 0;
      delete help.dataset.pattern;
      setHelp(restingHelp);
    }, milliseconds);
  }
  setHelp(usualHelp);

  // The frame's count at the help line's end, as the program hands it over (at most every
  // 100 ms, and only when it changed): "generation G, P cells", after the placed pattern's
  // name. The start hint stands in for it until the title ends. Its figures are one text
  // node in a box of fixed size, which widens, a whole character at a time, only for a
  // text longer than any before, and never narrows.
  var count = document.getElementById('count');
  var countName = document.getElementById('count-name');
  var countFigures = document.createTextNode('');
  var countBox = document.getElementById('count-figures');
  countBox.appendChild(countFigures);
  var countWidth = 0;
  count.style.visibility = 'hidden';
  function countWords(generation, population) {
    if (french) return 'génération ' + generation + ', ' + population + (population < 2 ? ' cellule' : ' cellules');
    return 'generation ' + generation + ', ' + population + (population === 1 ? ' cell' : ' cells');
  }
  function showCount(generation, population, name) {
    var named = name ? name + ' - ' : '';
    if (countName.textContent !== named) countName.textContent = named;
    var figures = countWords(generation, population);
    if (figures === countFigures.data) return;
    if (figures.length > countWidth) {
      // Room from the start for a six-figure generation and a full field.
      countWidth = Math.max(figures.length, countWords('999999', 64000).length);
      countBox.style.width = countWidth + 'ch';
    }
    countFigures.data = figures;
    stats.countsShown++;
  }
  var resume = null;  // how to resume the program waiting for input
  var timer = 0;
  var messages = [];
  var over = false;  // the program has ended (or failed): nothing more goes to it
  // Counts for measuring from outside (tests, benchmarks): read window.lifeStats.
  // firstDrawnPicture: the RGBA of the first picture with anything drawn on it, and
  // picturesBeforeDrawn the pictures shown before it.
  // messageOnPicture: the message on the picture shown, or null; messagesShown: all so far;
  // messageBox: where on the canvas that message stands ({x, y, width, height}), or null;
  // helpMessages: the messages the help line has stood in for its usual text;
  // lastSaid: the last message of the page's own or about a pattern ({text, at, waitEndsAt}),
  // and the first picture after it ({at, message}) once there is one;
  // waitEndsAt: when the program's wait for input ends by itself, null when it is not waiting;
  // generations: generations of runs so far (the title's too), as of the program's last turn.
  // generation, population: the frame's count as the help line has it (G and P);
  // countsShown: how many times its figures have changed there.
  // rowsDrawn, pixelsDrawn: canvas rows and pixels drawn so far (a picture draws again only
  // the rows that changed, from the left edge to the right of what changed).
  // view: the part of the screen the last picture showed (the magnifier's).
  var stats = { pictures: 0, frameWaits: 0, inputWaits: 0, wakeups: 0, firstPictureMs: null,
                firstDrawnPicture: null, firstDrawnPictureMs: null,
                keystrokes: 0, keystrokesDropped: 0, lastKeystroke: null,
                messageOnPicture: null, messageBox: null, messagesShown: [], helpMessages: [],
                lastSaid: null, waitEndsAt: null, generations: 0, generation: 0, population: 0,
                countsShown: 0, rowsDrawn: 0, pixelsDrawn: 0 };
  var lastPicture = null;
  function noteSaid(text) {
    stats.lastSaid = { text: text, at: performance.now(), waitEndsAt: stats.waitEndsAt, firstPicture: null };
  }
  window.lifeStats = stats;

  function resumeWith(wokenByInput) {
    if (!resume) return;
    var go = resume;
    resume = null;
    stats.waitEndsAt = null;
    clearTimeout(timer);
    stats.wakeups++;
    go(wokenByInput);
  }

  // The program must not be resumed from inside an event handler that called into it,
  // so a wake-up waits until the handlers have returned.
  function wake() {
    if (resume) queueMicrotask(function () { resumeWith(1); });
  }

  function pointer(phase) {
    return function (event) {
      if (!Module['calledRun']) return;  // the program is not there yet
      var box = canvas.getBoundingClientRect();
      Module['_life_web_pointer'](phase, event.pointerType === 'touch' ? 1 : 0, event.pointerId,
                                  event.clientX - box.left, event.clientY - box.top,
                                  event.button, event.buttons, event.timeStamp);
      wake();
    };
  }

  canvas.addEventListener('pointerdown', function (event) {
    canvas.focus();
    // The pointer stays the canvas's while a button is held, even outside it.
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
  });
  canvas.addEventListener('pointerdown', pointer(0));
  document.addEventListener('pointermove', pointer(1));
  document.addEventListener('pointerup', pointer(2));
  document.addEventListener('pointercancel', pointer(3));
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The magnifier: Ctrl+wheel (or Alt+wheel, as in the window) steps it around the
  // pointer instead of zooming the page; the bar's buttons step it around the centre.
  canvas.addEventListener('wheel', function (event) {
    if (!(event.ctrlKey || event.altKey) || event.deltaY === 0) return;
    event.preventDefault();
    if (!Module['calledRun']) return;
    var box = canvas.getBoundingClientRect();
    Module['_life_web_zoom_at'](event.deltaY < 0 ? 1 : -1, event.clientX - box.left, event.clientY - box.top);
  }, { passive: false });
  function zoomButton(id, steps) {
    document.getElementById(id).addEventListener('click', function () {
      if (Module['calledRun']) Module['_life_web_zoom_centre'](steps);
      canvas.focus();
    });
  }
  zoomButton('zoom-in', 1);
  zoomButton('zoom-out', -1);

  // The canvas in whole device pixels: the stage is what the help line leaves of the page,
  // which with some fonts is a fraction of a pixel, and a canvas a fraction larger than
  // its backing store is drawn rescaled, a row doubled here and there.
  var stage = document.getElementById('stage');
  function fitCanvas() {
    var box = stage.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = Math.floor(box.width * ratio) / ratio + 'px';
    canvas.style.height = Math.floor(box.height * ratio) / ratio + 'px';
  }
  if (window.ResizeObserver) new ResizeObserver(fitCanvas).observe(stage);
  window.addEventListener('resize', fitCanvas);  // a new device pixel ratio (zoom) too
  fitCanvas();

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
    canvas.focus();
  }

  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('save').addEventListener('click', function () {
    Module['_life_web_save_picture']();
    canvas.focus();
  });
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // The player's controls: the program takes them once its menu is back, as their keys.
  var controls = [['step', '_life_web_step'], ['reset', '_life_web_reset'], ['random', '_life_web_random']]
    .map(function (control) {
      var button = document.getElementById(control[0]);
      button.addEventListener('click', function () {
        if (Module['calledRun']) Module[control[1]]();
        canvas.focus();
      });
      return button;
    });

  // The speed of runs: the buttons do what Alt+Down and Alt+Up do. The refresh rate, which
  // the default speed follows and the words for it name, is measured once over a few
  // frames at load (an idle page asks for no frames after that).
  document.getElementById('slower').addEventListener('click', function () {
    if (Module['calledRun']) Module['_life_web_speed'](0);
    canvas.focus();
  });
  document.getElementById('faster').addEventListener('click', function () {
    if (Module['calledRun']) Module['_life_web_speed'](1);
    canvas.focus();
  });
  var refreshMs = 1000 / 60;
  (function measureRefresh() {
    var times = [];
    function tick(time) {
      times.push(time);
      if (times.length < 16) {
        requestAnimationFrame(tick);
        return;
      }
      var gaps = times.slice(1).map(function (t, i) { return t - times[i]; }).sort(function (a, b) { return a - b; });
      var median = gaps[gaps.length >> 1];
      if (median >= 2 && median <= 100) refreshMs = median;
    }
    requestAnimationFrame(tick);
  })();

  // Patterns: a chosen or dropped file, pasted text or a shipped pattern goes to the
  // program as bytes (at most its limit and one byte, enough to tell a larger file); its
  // answer, and anything saved, is said on the help line for a while.
  var patternBytes = 0;  // the program's limit, which it gives as it starts
  function patternSaid(taken, text) {
    sayOnHelp(text, 8000);
    help.dataset.pattern = taken ? 'taken' : 'refused';
    noteSaid(text);
    console.log(text);
  }
  // Once the program has ended, nothing opens: a pattern that comes is refused, with why.
  function refusedAtTheEnd(name) { patternSaid(0, 'the program has ended: ' + name + ' not opened'); }
  function offerPattern(name, bytes, text) {
    if (over) return refusedAtTheEnd(name);
    if (!Module['calledRun']) return;
    var encodedName = new TextEncoder().encode(name);
    bytes = bytes.subarray(0, patternBytes + 1);
    var at = Module['_life_web_pattern_buffer'](encodedName.length + bytes.length);
    HEAPU8.set(encodedName, at);
    HEAPU8.set(bytes, at + encodedName.length);
    Module['_life_web_offer_pattern'](encodedName.length, bytes.length, text ? 1 : 0);
  }
  // What never reached the program is said by it all the same, so it shows on the picture too.
  function patternFault(text) {
    if (over || !Module['calledRun']) return patternSaid(0, text);
    var encoded = new TextEncoder().encode(text);
    HEAPU8.set(encoded, Module['_life_web_pattern_buffer'](encoded.length));
    Module['_life_web_pattern_fault'](encoded.length);
  }
  function offerFile(file) {
    if (over) return refusedAtTheEnd(file.name);
    if (!Module['calledRun']) return;  // the program, and its limit, are not there yet
    file.slice(0, patternBytes + 1).arrayBuffer().then(function (buffer) {
      offerPattern(file.name, new Uint8Array(buffer));
    }, function () { patternFault('cannot read ' + file.name); });
  }
  var openInput = document.getElementById('open-pattern');
  openInput.addEventListener('change', function () {
    if (openInput.files.length > 0) offerFile(openInput.files[0]);
    openInput.value = '';
    canvas.focus();
  });
  // On the stage, so that a drop on the end's notice over the canvas is one too.
  stage.addEventListener('dragover', function (event) { event.preventDefault(); });
  stage.addEventListener('drop', function (event) {
    event.preventDefault();
    var data = event.dataTransfer;
    if (data.files.length > 0) {
      offerFile(data.files[0]);
    } else if (data.getData('text/plain')) {
      offerPattern('the dropped text', new TextEncoder().encode(data.getData('text/plain')), true);
    }
    canvas.focus();
  });
  document.addEventListener('paste', function (event) {
    if (document.activeElement !== canvas && !over) return;
    event.preventDefault();
    offerPattern('the pasted text', new TextEncoder().encode(event.clipboardData.getData('text/plain')), true);
  });
  var library = document.getElementById('library');
  fetch('patterns/index.txt').then(function (response) {
    return response.ok ? response.text() : '';
  }).then(function (text) {
    text.split('\n').filter(Boolean).forEach(function (name) {
      var option = document.createElement('option');
      option.value = name;
      option.textContent = name;
      library.appendChild(option);
    });
  }, function () {});
  library.addEventListener('change', function () {
    var name = library.value;
    library.value = '';
    canvas.focus();
    if (!name) return;
    if (over) return refusedAtTheEnd(name + '.rle');
    fetch('patterns/' + encodeURIComponent(name) + '.rle').then(function (response) {
      if (!response.ok) throw new Error(String(response.status));
      return response.arrayBuffer();
    }).then(function (buffer) { offerPattern(name + '.rle', new Uint8Array(buffer)); },
            function () { patternFault('cannot fetch the pattern ' + name); });
  });
  document.getElementById('save-pattern').addEventListener('click', function () {
    Module['_life_web_save_pattern']();
    canvas.focus();
  });

  function say(text) {
    messages.push(text);
    console.log(text);
  }
  Module['print'] = say;
  Module['printErr'] = say;
  Module['onAbort'] = function (what) { ended('failed', String(what)); };
  // Before the program runs, a failure to load it (its .wasm unreachable, say) may come as
  // a rejected promise and no abort: said all the same, instead of a black picture.
  window.addEventListener('unhandledrejection', function (event) {
    if (Module['calledRun'] || document.body.dataset.exitStatus) return;
    var reason = event.reason && event.reason.message ? event.reason.message : String(event.reason);
    ended('failed', (french ? 'impossible de charger le programme (' : 'cannot load the program (') + reason + ')');
  });

  // The page after the end: the controls that need the program off, the help line on how to
  // start again, and no message of before standing in for it.
  function ended(status, reason) {
    over = true;
    document.querySelectorAll('[data-needs-program]').forEach(function (control) { control.disabled = true; });
    clearTimeout(messageTimer);
    messageTimer = 0;
    delete help.dataset.pattern;
    restingHelp = (status === 'failed' ? 'The program has failed' : 'The program has ended') +
      ': Start again, or reload the page, to ' + (status === 'failed' ? 'try once more.' : 'play once more.');
    setHelp(restingHelp);
    document.body.dataset.exitStatus = String(status);
    document.getElementById('ended-status').textContent = french
      ? (status === 0 ? 'Le programme s’est terminé.' :
         status === 'failed' ? 'Le programme a échoué : ' + reason :
         'Le programme s’est terminé avec le code ' + status + '.')
      : (status === 0 ? 'The program has ended.' :
         status === 'failed' ? 'The program has failed: ' + reason :
         'The program has ended with status ' + status + '.');
    document.getElementById('messages').textContent = messages.join('\n');
    controls.forEach(function (button) { button.disabled = true; });
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }

  // The picture's changes, row by row. The screen's RGBA is copied first: the wasm's
  // array need not lie on a word boundary.
  var incoming = new Uint8Array(256000);
  var incomingWords = new Uint32Array(incoming.buffer);
  // The rows of the view (from its top) that differ from the picture drawn, as spans of
  // {first, count} rows with the view's columns {left, right} that differ in them; spans a
  // few rows apart are one, since each span costs a draw.
  function changedRows(rgba, viewX, viewY, viewWidth, viewHeight, whole) {
    incoming.set(rgba);
    if (whole) return [{ first: 0, count: viewHeight, left: 0, right: viewWidth - 1 }];
    var spans = [];
    var last = null;
    for (var row = 0; row < viewHeight; row++) {
      var at = (viewY + row) * 320 + viewX;
      var left = 0;
      while (left < viewWidth && incomingWords[at + left] === drawnWords[at + left]) left++;
      if (left === viewWidth) continue;
      var right = viewWidth - 1;
      while (incomingWords[at + right] === drawnWords[at + right]) right--;
      if (last && row - (last.first + last.count) <= 4) {
        last.count = row + 1 - last.first;
        last.left = Math.min(last.left, left);
        last.right = Math.max(last.right, right);
      } else {
        last = { first: row, count: 1, left: left, right: right };
        spans.push(last);
      }
    }
    return spans;
  }
  // The spans' pixels of the view enlarged into the enlargement, each screen pixel a
  // block of factorX x factorY.
  function enlargeRows(spans, viewX, viewY, viewWidth, factorX, factorY) {
    var words = new Uint32Array(enlargedImage.data.buffer);
    var width = viewWidth * factorX;
    spans.forEach(function (span) {
      var across = (span.right + 1 - span.left) * factorX;
      for (var row = span.first; row < span.first + span.count; row++) {
        var from = (viewY + row) * 320 + viewX;
        var start = row * factorY * width + span.left * factorX;
        var to = start;
        for (var column = span.left; column <= span.right; column++) {
          var pixel = incomingWords[from + column];
          for (var k = 0; k < factorX; k++) words[to++] = pixel;
        }
        for (var copy = 1; copy < factorY; copy++) words.copyWithin(start + copy * width, start, start + across);
      }
      enlargedContext.putImageData(enlargedImage, 0, 0, span.left * factorX, span.first * factorY,
                                   across, span.count * factorY);
    });
  }
  // The part of the canvas a span's enlarged pixels reach once scaled smoothly: each
  // canvas pixel blends the enlarged pixels around its centre, so two more enlarged rows
  // (and columns) on each side. It starts at the canvas's left edge, whatever the span:
  // the browser steps its samples along a row from where the row's drawing starts, so a
  // draw cut short on the left can round a pixel otherwise; cut short on the right it
  // cannot.
  function destinationRegion(span, x, y, pictureWidth, pictureHeight, width, factorX, factorY) {
    var scaleY = pictureHeight / enlarged.height;
    var top = Math.max(y, Math.floor(y + (span.first * factorY - 2) * scaleY));
    var bottom = Math.min(y + pictureHeight, Math.ceil(y + ((span.first + span.count) * factorY + 2) * scaleY));
    var right = Math.min(width, Math.ceil(x + ((span.right + 1) * factorX + 2) * pictureWidth / enlarged.width));
    return { x: 0, y: top, width: right, height: Math.max(0, bottom - top) };
  }

  canvas.focus();

  return {
    wake: wake,
    toggleFullscreen: toggleFullscreen,
    ended: ended,

    nextFrame: function () {
      stats.frameWaits++;
      return new Promise(function (done) {
        requestAnimationFrame(function () { stats.wakeups++; done(); });
      });
    },

    inputOrTimeout: function (milliseconds) {
      stats.inputWaits++;
      return new Promise(function (done) {
        resume = done;
        stats.waitEndsAt = performance.now() + milliseconds;
        timer = setTimeout(function () { resumeWith(0); }, milliseconds);
      });
    },

    // The picture enlarged with sharp edges, then scaled smoothly (bilinear, as the
    // window does) into its 4:3 rectangle, black around it.
    // Only the magnifier's part of the screen (view*) is enlarged and shown.
    present: function (rgba, width, height, x, y, pictureWidth, pictureHeight, factorX, factorY,
                       viewX, viewY, viewWidth, viewHeight) {
      var layout = [width, height, x, y, pictureWidth, pictureHeight, factorX, factorY,
                    viewX, viewY, viewWidth, viewHeight].join(' ');
      var whole = layout !== drawnLayout;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        whole = true;
      }
      if (enlarged.width !== viewWidth * factorX || enlarged.height !== viewHeight * factorY) {
        enlarged.width = viewWidth * factorX;
        enlarged.height = viewHeight * factorY;
        enlargedImage = null;
        whole = true;
      }
      if (!enlargedImage) enlargedImage = enlargedContext.createImageData(enlarged.width, enlarged.height);
      var spans = changedRows(rgba, viewX, viewY, viewWidth, viewHeight, whole);
      enlargeRows(spans, viewX, viewY, viewWidth, factorX, factorY);
      var regions = whole ? [{ x: 0, y: 0, width: width, height: height }]
        : spans.map(function (span) {
          return destinationRegion(span, x, y, pictureWidth, pictureHeight, width, factorX, factorY);
        });
      if (!whole && overlayDrawn) regions.push(overlayDrawn);
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'low';
      regions.forEach(function (region) {
        // The same scaled draw over the whole picture each time, kept to the region: its
        // pixels are the ones a whole draw gives.
        context.save();
        context.beginPath();
        context.rect(region.x, region.y, region.width, region.height);
        context.clip();
        context.fillStyle = '#000';
        context.fillRect(region.x, region.y, region.width, region.height);
        context.drawImage(enlarged, x, y, pictureWidth, pictureHeight);
        context.restore();
      });
      drawnRgba.set(rgba);
      drawnLayout = layout;
      overlayDrawn = null;
      stats.view = { x: viewX, y: viewY, width: viewWidth, height: viewHeight };
      stats.messageOnPicture = null;  // until overlay() draws one over this picture
      stats.messageBox = null;
      stats.pictures++;
      lastPicture = { at: performance.now(), message: null };
      if (stats.lastSaid && !stats.lastSaid.firstPicture) stats.lastSaid.firstPicture = lastPicture;
      regions.forEach(function (region) {
        stats.rowsDrawn += region.height;
        stats.pixelsDrawn += region.width * region.height;
      });
      if (stats.firstPictureMs === null) stats.firstPictureMs = performance.now();
    },

    // A message over the picture's corner: 0xAARRGGBB pixels, in the wasm's byte order.
    overlay: function (text, argb, width, height, x, y) {
      stats.messageOnPicture = text;
      stats.messageBox = { x: x, y: y, width: width, height: height };
      if (lastPicture) lastPicture.message = text;
      if (stats.messagesShown.indexOf(text) < 0) stats.messagesShown.push(text);
      var message = context.createImageData(width, height);
      for (var i = 0; i < argb.length; i += 4) {
        message.data[i] = argb[i + 2];
        message.data[i + 1] = argb[i + 1];
        message.data[i + 2] = argb[i];
        message.data[i + 3] = argb[i + 3];
      }
      context.putImageData(message, x, y);
      // The next picture draws the picture under it again.
      overlayDrawn = { x: x, y: y, width: width, height: height };
    },

    // For the tests: the canvas as one whole draw of the picture last presented makes it
    // (the enlargement by drawImage without smoothing, then the smooth scale), as RGBA, and
    // where a message stands over the canvas (null for none); the counts.
    stats: function () { return stats; },
    wholeDraw: function () {
      var view = stats.view;
      var parts = drawnLayout.split(' ').map(Number);
      var small = document.createElement('canvas');
      small.width = 320;
      small.height = 200;
      var smallContext = small.getContext('2d');
      var image = smallContext.createImageData(320, 200);
      image.data.set(drawnRgba);
      smallContext.putImageData(image, 0, 0);
      var big = document.createElement('canvas');
      big.width = view.width * parts[6];
      big.height = view.height * parts[7];
      var bigContext = big.getContext('2d');
      bigContext.imageSmoothingEnabled = false;
      bigContext.drawImage(small, view.x, view.y, view.width, view.height, 0, 0, big.width, big.height);
      var out = document.createElement('canvas');
      out.width = parts[0];
      out.height = parts[1];
      var outContext = out.getContext('2d', { alpha: false });
      outContext.fillStyle = '#000';
      outContext.fillRect(0, 0, out.width, out.height);
      outContext.imageSmoothingEnabled = true;
      outContext.imageSmoothingQuality = 'low';
      outContext.drawImage(big, parts[2], parts[3], parts[4], parts[5]);
      return { rgba: outContext.getImageData(0, 0, out.width, out.height).data, overlay: overlayDrawn };
    },

    // The picture just presented is the first with anything drawn on it.
    keepFirstDrawn: function (rgba) {
      stats.picturesBeforeDrawn = stats.pictures - 1;
      stats.firstDrawnPicture = new Uint8Array(rgba);
      stats.firstDrawnPictureMs = performance.now();
    },

    // How to go on from the title, in place of the usual help until it is ended.
    showHint: function (text) {
      restingHelp = text;
      if (!messageTimer) setHelp(text);
    },
    endHint: function () {
      restingHelp = usualHelp;
      if (!messageTimer) setHelp(usualHelp);
      count.style.visibility = '';
    },
    // A message of the page's own on the help line for 3 s (the picture shows it too).
    message: function (text) {
      delete help.dataset.pattern;
      sayOnHelp(text, 3000);
      noteSaid(text);
      stats.helpMessages.push(text);
    },

    blank: function () {
      drawnLayout = '';
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },

    // A keystroke the keyboard buffer took, or dropped because it was full.
    countKeystroke: function (accepted, codes) {
      if (accepted) stats.keystrokes++; else stats.keystrokesDropped++;
      stats.lastKeystroke = codes;
    },

    hideCursor: function () { canvas.style.cursor = 'none'; },

    // Whether the pointer is a finger: the hints then say "tap".
    pointerCoarse: function () { return coarse; },

    refreshHz: function () { return 1000 / refreshMs; },
    // ?speed= in the address, or null.
    speedAsked: function () { return new URLSearchParams(location.search).get('speed'); },
    countGenerations: function (generations) { stats.generations = generations; },
    // The frame's count: the generation in decimal, the population, the placed pattern's name.
    count: function (generation, population, name) {
      stats.generation = Number(generation);
      stats.population = population;
      showCount(generation, population, name);
    },
    french: function () { return french; },

    patternSaid: patternSaid,
    patternLimit: function (bytes) { patternBytes = bytes; },

    download: function (bytes, name, type) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: type || 'image/png' }));
      link.download = name;
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    },
  };
})();
