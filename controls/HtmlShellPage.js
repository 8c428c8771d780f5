// The script of the shell page (HtmlShellPage.cpp) through which C++ changes the page and
// hears of its events. C++ never reads the document: every operation is a call of the "L"
// object below, and every event is reported over the web channel with what C++ needs to
// know of it, after the page has decided whether to cancel it.
"use strict";
(function () {
  // The document's own members, taken before any content comes: an element a page brings
  // with a name ("<img name=body>", "<form name=querySelectorAll>") would otherwise stand
  // in for them on the document.
  var D = {};
  ['activeElement', 'bgColor', 'body', 'documentElement', 'head', 'scrollingElement'].forEach(
    function (k) {
      var d = Object.getOwnPropertyDescriptor(Document.prototype, k);
      Object.defineProperty(D, k, {
        get: function () { return d.get.call(document); },
        set: d.set ? function (v) { d.set.call(document, v); } : undefined });
    });
  ['createElement', 'createRange', 'createTreeWalker', 'elementFromPoint', 'getElementById',
   'getElementsByTagName', 'importNode', 'querySelectorAll'].forEach(function (k) {
    var f = Document.prototype[k];
    D[k] = function () { return f.apply(document, arguments); };
  });
  var host = null, early = [];
  var lastButton = 8;  // the button of the last mouse-down; 8 before any
  var L = window.L = { listRules: false, hasList: false, words: [], groups: [], pending: 0 };

  function send(m) { if (host) host.event(m); else early.push(m); }
  function up(el, pred) {
    for (; el; el = el.parentElement) if (el.nodeType === 1 && pred(el)) return el;
    return null;
  }
  function hasClass(el, c) {
    var list = (el.getAttribute('class') || '').toLowerCase().split(/\s+/);
    return list.indexOf(c.toLowerCase()) >= 0;
  }
  function is(tag, cls) {
    return function (el) { return el.tagName.toLowerCase() === tag && (!cls || hasClass(el, cls)); };
  }
  function isFormElement(el) {
    var t = el.tagName; return t === 'INPUT' || t === 'LABEL' || t === 'SELECT';
  }
  // The words as a live collection: a copy into an array would make a script object for
  // every word of a long list at every rebuild, and collecting those costs more than the
  // list itself.
  function collect() {
    L.words = D.getElementsByTagName('b');
    L.groups = Array.prototype.filter.call(D.getElementsByTagName('div'), is('div', 'group'));
  }
  function rectOf(el) {
    var r = el.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top), el.offsetWidth, el.offsetHeight];
  }
  function entryOf(el) { var d = up(el, is('div', 'Entry')); return d ? (d.id || '') : ''; }
  function forms() {
    var out = [], els = D.querySelectorAll('input,select,textarea');
    for (var i = 0; i < els.length; ++i) {
      var e = els[i];
      out.push({ id: e.id, tag: e.tagName.toLowerCase(), type: e.getAttribute('type') || '',
                 checked: !!e.checked, selectedIndex: e.tagName === 'SELECT' ? e.selectedIndex : -1,
                 value: e.value === undefined ? '' : String(e.value), disabled: !!e.disabled });
    }
    return out;
  }
  function reportForms() { send({ type: 'forms', forms: forms() }); }
  function ieButton(b) { return [1, 4, 2, 8, 16][b] || 0; }

  // What the word list's handlers answer, decided here because the default action is
  // taken before C++ hears of the event.
  function cancels(m) {
    if (m.type === 'drop' || m.type === 'dragover') return true;
    if (!L.listRules) return false;
    if (m.type === 'selectstart') return true;
    if (m.form) return false;
    switch (m.type) {
      case 'mousedown': case 'mouseup': case 'mouseover': case 'contextmenu': case 'click':
        return true;
      case 'dblclick': return m.button !== 1 || !L.hasList;
    }
    return false;
  }

  // Whether a click at (x, y) fell on what the user sees of a link: a letter of its own
  // text or its picture, drawn opaque enough to read, with the link on top there. An empty
  // anchor stretched over the page, a transparent one, or padding round a dot shows
  // nothing to click, so an address behind it is not the user's choice.
  function alphaOf(color) {
    var m = /rgba?\(([^)]*)\)/.exec(color || '');
    if (!m) return color === 'transparent' ? 0 : 1;
    var parts = m[1].split(/[\s,\/]+/).filter(function (s) { return s !== ''; });
    return parts.length > 3 ? parseFloat(parts[3]) : 1;
  }
  function drawn(el) {
    for (var p = el; p && p.nodeType === 1; p = p.parentElement) {
      var cs = getComputedStyle(p);
      if (parseFloat(cs.opacity) < 0.2 || cs.display === 'none') return false;
      var f = /opacity\(([\d.]+)(%?)\)/.exec(cs.filter);
      if (f && parseFloat(f[1]) / (f[2] ? 100 : 1) < 0.2) return false;
    }
    var own = getComputedStyle(el);
    return own.visibility === 'visible';
  }
  function inside(r, x, y) {
    return r.width >= 2 && r.height >= 2 && x >= r.left - 1 && x <= r.right + 1 &&
           y >= r.top - 1 && y <= r.bottom + 1;
  }
  function seenAt(a, x, y) {
    var hit = D.elementFromPoint(x, y);
    if (!hit || !a.contains(hit)) return false;
    var walker = D.createTreeWalker(a, NodeFilter.SHOW_TEXT), range = D.createRange();
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
      var p = n.parentElement;
      if (!/\S/.test(n.data) || !p || !drawn(p)) continue;
      var cs = getComputedStyle(p);
      if (parseFloat(cs.fontSize) < 6 || alphaOf(cs.color) < 0.2 ||
          alphaOf(cs.webkitTextFillColor || cs.color) < 0.2) continue;
      range.selectNodeContents(n);
      var rects = range.getClientRects();
      for (var i = 0; i < rects.length; ++i) if (inside(rects[i], x, y)) return true;
    }
    var pictures = a.getElementsByTagName('img');
    for (var k = 0; k < pictures.length; ++k) {
      var img = pictures[k], r = img.getBoundingClientRect();
      if (r.width >= 4 && r.height >= 4 && drawn(img) && inside(r, x, y)) return true;
    }
    return false;
  }

  function describe(e) {
    var t = e.target;
    if (t && t.nodeType !== 1) t = t.parentElement;
    var m = { type: e.type, x: e.clientX | 0, y: e.clientY | 0, shift: !!e.shiftKey,
              ctrl: !!e.ctrlKey, alt: !!e.altKey, button: 0, tag: t ? t.tagName.toLowerCase() : '',
              buttons: e.buttons | 0, word: -1, group: -1 };
    if (e.type === 'mousedown') lastButton = ieButton(e.button);
    if (e.type === 'click' || e.type === 'dblclick') m.button = lastButton;
    else if (e.type === 'mousedown' || e.type === 'mouseup') m.button = ieButton(e.button);
    if (!t) return m;
    var at = (e.type === 'mouseover' || e.type === 'mouseout') ? t
             : (D.elementFromPoint(m.x, m.y) || t);
    var b = up(at, is('b'));
    if (b) { m.word = wordIndex(b); m.wordRect = rectOf(b); }
    var g = up(at, is('div', 'group'));
    if (g) { m.group = L.groups.indexOf(g); m.groupRect = rectOf(g); }
    var f = up(t, isFormElement);
    if (f) m.form = { tag: f.tagName.toLowerCase(), id: f.id || '', type: f.getAttribute('type') || '',
                      checked: !!f.checked };
    var a = up(t, is('a'));
    if (a) m.anchor = { id: a.id || '', msg: a.getAttribute('msg') || '',
                        href: a.getAttribute('href') || '', text: a.innerText || '', entry: entryOf(a),
                        seen: e.type === 'click' && seenAt(a, m.x, m.y) };
    if (e.type === 'click' && !L.hasList) {
      if (b) { if (up(b, is('div', 'Entry'))) m.card = { html: b.innerHTML, entry: entryOf(b) }; }
      else {
        var h = up(at, is('span', 'Headword'));
        if (h) m.card = { html: h.innerHTML, entry: entryOf(h) };
      }
    }
    if (e.type === 'click' || e.type === 'change') m.forms = forms();
    return m;
  }

  function onEvent(e) {
    // A click a script made is no user's: only the engine's own input is reported as one.
    if (!e.isTrusted && (e.type === 'click' || e.type === 'dblclick')) return;
    var de = D.documentElement;
    // A press on the page's scroll bars is the scroll bar's, not the page's.
    if (e.clientX !== undefined && e.type !== 'mouseout' &&
        (e.clientX >= de.clientWidth || e.clientY >= de.clientHeight)) return;
    var m = describe(e);
    if (cancels(m)) { e.preventDefault(); m.cancelled = true; }
    send(m);
  }
  ['mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'mouseover', 'mouseout',
   'selectstart', 'dragover', 'drop', 'change'].forEach(function (name) {
    window.addEventListener(name, onEvent, true);
  });
  // A move is reported at most once a frame, the last one of it; a wheel turn is reported
  // and never held up, the page scrolling as it turns.
  var pendingMove = null;
  window.addEventListener('mousemove', function (e) {
    if (pendingMove === null)
      requestAnimationFrame(function () { var m = pendingMove; pendingMove = null; onEvent(m); });
    pendingMove = e;
  }, true);
  window.addEventListener('wheel', onEvent, { capture: true, passive: true });
  // Tab goes round a form's fields rather than out of the page, where it would land on a
  // control of the window and the next Tab there would switch dictionaries.
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
    var fields = Array.prototype.filter.call(
        D.querySelectorAll('input,select,textarea,button,a[href]'),
        function (el) { return !el.disabled && el.getClientRects().length > 0; });
    if (!fields.length) return;
    var i = fields.indexOf(D.activeElement);
    if (e.shiftKey ? i === 0 || i < 0 : i === fields.length - 1) {
      e.preventDefault();
      fields[e.shiftKey ? fields.length - 1 : 0].focus();
    }
  }, true);
  window.addEventListener('focus', function () { send({ type: 'focusin' }); });
  window.addEventListener('blur', function () { send({ type: 'focusout' }); });

  function keepRulesLast() {
    var head = D.head;
    Array.prototype.forEach.call(head.querySelectorAll('style[data-rule]'),
                                 function (s) { head.appendChild(s); });
  }

  // A long list reaches the page in chunks of words, each with its place already in the
  // document: the chunks on the screen are filled before the first frame, the rest while
  // the page is idle. A word's index is its chunk's first index and its place in the
  // chunk, so it is right while chunks before it are still empty; what C++ changes on a
  // word not yet there is kept with its chunk and done when the chunk is filled.
  var chunks = [], fillRun = 0;
  function dropChunks() { chunks = []; ++fillRun; L.pending = 0; }
  function chunkAt(i) {
    var lo = 0, hi = chunks.length - 1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1, c = chunks[mid];
      if (i < c.start) hi = mid - 1;
      else if (i >= c.start + c.n) lo = mid + 1;
      else return c;
    }
    return null;
  }
  function wordIndex(b) {
    var k = up(b, function (el) { return !!el._chunk; });
    if (k) return k._chunk.start + Array.prototype.indexOf.call(k.getElementsByTagName('b'), b);
    return Array.prototype.indexOf.call(L.words, b);
  }
  // The element of word i, or its chunk while that is not filled yet.
  function wordElement(i) {
    var c = chunks.length ? chunkAt(i) : null;
    if (!c) return L.words[i];
    return c.html === null ? c.el.getElementsByTagName('b')[i - c.start] : c;
  }
  function fill(c) {
    if (c.html === null) return;
    c.el.innerHTML = c.html;
    c.html = null;
    if (c.ops) {
      var words = c.el.getElementsByTagName('b');
      for (var k in c.ops) {
        var op = c.ops[k], el = words[k];
        if (!el) continue;
        if (op.inner !== undefined) el.innerHTML = op.inner;
        if (op.cls !== undefined) el.className = op.cls;
      }
      c.ops = null;
    }
    if (--c.list._pending === 0) c.list.style.minHeight = '';
    --L.pending;
  }
  function later(c, i, what, value) {
    var op = (c.ops = c.ops || {})[i - c.start] || (c.ops[i - c.start] = {});
    op[what] = value;
  }
  // Before the first frame: the chunks that may lie on the screen, or above it. Where a
  // chunk will be is estimated from its column's top, read once for all (reading after
  // each fill would lay the page out each time): rows and lines are taken a little
  // short, so a chunk near the bottom edge is rather filled than left empty.
  function fillVisible(queues, run) {
    if (queues.started || run !== fillRun) return;
    queues.started = true;
    var fontPx = parseFloat(getComputedStyle(D.body).fontSize) || 16;
    var bottom = window.innerHeight + 40;
    var perLine = Math.max(window.innerWidth - 16, 100) / (fontPx * 0.45);
    var tops = [], q;
    for (q = 0; q < queues.length; ++q) {
      var queue = queues[q];
      tops.push(queue.length && queue.list.style.display !== 'none'
                ? queue.column.getBoundingClientRect().top : Infinity);
    }
    for (q = 0; q < queues.length; ++q) {
      var queue = queues[q], y = tops[q], inLine = queue.column === queue.list &&
          /\binLine\b/.test(queue.list.className);
      while (queue.length && y <= bottom) {
        var c = queue.shift();
        y += inLine ? Math.floor(c.letters / perLine) * fontPx * 1.5 : c.n * fontPx;
        fill(c);
      }
    }
    idle(queues, run);
  }
  // The rest in document order, a few milliseconds at a time.
  function idle(queues, run) {
    var go = function (deadline) {
      if (run !== fillRun) return;
      var end = performance.now() + Math.min(Math.max(deadline.timeRemaining(), 4), 8);
      for (var q = 0; q < queues.length; ++q) {
        var queue = queues[q];
        while (queue.length) {
          if (performance.now() > end) { idle(queues, run); return; }
          fill(queue.shift());
        }
      }
    };
    if (window.requestIdleCallback) requestIdleCallback(go, { timeout: 60 });
    else setTimeout(function () { go({ timeRemaining: function () { return 0; } }); }, 0);
  }
  // A list: its HTML with the chunks empty, and four items a chunk: the index of its first
  // word, its word count, its length in letters and its content.
  L.list = function (html, parts) {
    var body = D.body;
    var fontPx = parseFloat(getComputedStyle(body).fontSize) || 16;
    body.insertAdjacentHTML('beforeend', html);
    var all = body.getElementsByClassName('k'), n = parts.length / 4, base = all.length - n;
    var queues = [], last = null;
    for (var i = 0; i < n; ++i) {
      var el = all[base + i], column = el.parentElement;
      var list = up(column, is('div', 'wordlist')) || column;
      var c = { isChunk: true, el: el, start: parts[4 * i], n: parts[4 * i + 1],
                letters: parts[4 * i + 2], html: parts[4 * i + 3], ops: null, list: list };
      el._chunk = c;
      chunks.push(c);
      list._pending = (list._pending || 0) + 1;
      list._letters = (list._letters || 0) + c.letters;
      column._words = (column._words || 0) + c.n;
      if (!last || last.column !== column) {
        last = [];
        last.column = column;
        last.list = list;
        queues.push(last);
      }
      last.push(c);
    }
    L.pending += n;
    collect();
    sizeListBlocks(fontPx);
    // A page that draws no frames (its view hidden) fills them all the same.
    var run = fillRun, first = function () { fillVisible(queues, run); };
    requestAnimationFrame(first);
    setTimeout(first, 300);
  };

  L.policy = function (listRules, hasList) { L.listRules = listRules; L.hasList = hasList; };
  // A whole document: its head's styles and links, its body's attributes and content.
  L.write = function (html) {
    var doc = new DOMParser().parseFromString(html, 'text/html');
    var head = D.head, body = D.body;
    Array.prototype.slice.call(head.children).forEach(function (n) {
      if (!n.hasAttribute('data-shell') && !n.hasAttribute('data-rule')) head.removeChild(n);
    });
    Array.prototype.forEach.call(doc.head.children, function (n) {
      if (n.tagName !== 'SCRIPT') head.appendChild(D.importNode(n, true));
    });
    keepRulesLast();
    while (body.attributes.length) body.removeAttribute(body.attributes[0].name);
    Array.prototype.forEach.call(doc.body.attributes,
                                 function (a) { body.setAttribute(a.name, a.value); });
    dropChunks();
    body.innerHTML = doc.body.innerHTML;
    collect();
    reportForms();
  };
  L.resetBody = function (cls) {
    var body = D.body;
    body.className = cls;
    dropChunks();
    body.innerHTML = '';
    body.scrollIntoView(true);
    collect();
    reportForms();
  };
  // A list block is laid out only while it is near the screen (the style sheet makes it
  // so); until then it stands in with the height its words will take, so the scroll bar
  // is right from the start. The estimate needs the font size, read while the list's
  // words are not yet in the document, so reading it costs no layout of them.
  function sizeListBlocks(fontPx) {
    var lists = D.body.getElementsByClassName('wordlist');
    for (var i = 0; i < lists.length; ++i) {
      var wl = lists[i];
      if (wl.sized) continue;
      wl.sized = true;
      var height;
      if (/\binLine\b/.test(wl.className)) {
        var perLine = Math.max(window.innerWidth - 40, 100) / (fontPx * 0.6);
        height = Math.ceil((wl.textContent.length + (wl._letters || 0) + 1) / perLine) * fontPx * 1.6;
      } else {
        var columns = wl.getElementsByClassName('column'), rows = 0;
        for (var k = 0; k < columns.length; ++k)
          rows = Math.max(rows, columns[k].getElementsByTagName('b').length + (columns[k]._words || 0));
        if (!columns.length) rows = wl.getElementsByTagName('b').length + (wl._words || 0);
        height = rows * fontPx * 1.17;
      }
      // A plain length: with "auto" the engine would remember each laid out size through
      // a resize observer of its own, whose notices loop while blocks come and go.
      wl.style.containIntrinsicSize = Math.ceil(height) + 'px';
      // Words still to come keep their room, so the scroll bar does not creep.
      if (wl._pending) wl.style.minHeight = Math.ceil(height) + 'px';
    }
  }
  L.append = function (html) {
    var lists = /class='wordlist/.test(html);
    var fontPx = lists ? parseFloat(getComputedStyle(D.body).fontSize) || 16 : 0;
    D.body.insertAdjacentHTML('beforeend', html);
    collect();
    if (lists) sizeListBlocks(fontPx);
    if (/<(input|select|textarea)\b/i.test(html)) reportForms();
  };
  L.bodyClass = function (cls) { D.body.className = cls; };
  L.setInner = function (html) {
    dropChunks(); D.body.innerHTML = html; collect(); reportForms();
  };
  L.addSheet = function (url) {
    var l = D.createElement('link');
    l.rel = 'stylesheet'; l.href = url;
    D.head.appendChild(l); keepRulesLast();
  };
  L.addStyle = function (css) {
    var s = D.createElement('style');
    s.textContent = css;
    D.head.appendChild(s); keepRulesLast();
  };
  // A rule of its own element: setting it again replaces it, so the page never grows.
  L.setRule = function (n, css) {
    var s = D.head.querySelector('style[data-rule="' + n + '"]');
    if (!s) {
      s = D.createElement('style');
      s.setAttribute('data-rule', String(n));
      D.head.appendChild(s);
    }
    s.textContent = css;
  };
  L.bg = function (color) { D.bgColor = color; };
  // Class or inner HTML of words (kind 0) and group headers (kind 1): triples.
  function change(list, what) {
    for (var i = 0; i + 2 < list.length; i += 3) {
      var el = list[i] ? L.groups[list[i + 1]] : wordElement(list[i + 1]);
      if (!el) continue;
      if (el.isChunk) later(el, list[i + 1], what, list[i + 2]);
      else if (what === 'cls') el.className = list[i + 2];
      else el.innerHTML = list[i + 2];
    }
  }
  L.classes = function (list) { change(list, 'cls'); };
  L.inner = function (list) { change(list, 'inner'); };
  L.display = function (group, value) {
    var h = L.groups[group];
    if (h && h.nextElementSibling) h.nextElementSibling.style.display = value;
  };
  var saved = null;
  L.saveScroll = function () { saved = [D.body.scrollTop, D.documentElement.scrollTop]; };
  L.restoreScroll = function () {
    // The new body starts at the top: a top position needs no write (a write lays out).
    if (saved && saved[0]) D.body.scrollTop = saved[0];
    if (saved && saved[1]) D.documentElement.scrollTop = saved[1];
    saved = null;
  };
  function scroller() { return D.scrollingElement || D.documentElement; }
  L.scrollTo = function (id) {
    var el = D.getElementById(id);
    if (!el) return;
    el.scrollIntoView(true);
    scroller().scrollLeft = 0;
  };
  L.scrollKey = function (key, ctrl) {
    var s = scroller(), page = Math.max(s.clientHeight - 40, 40);
    switch (key) {
      case 'home': s.scrollTop = 0; if (ctrl) s.scrollLeft = 0; break;
      case 'end': s.scrollTop = s.scrollHeight; if (ctrl) s.scrollLeft = s.scrollWidth; break;
      case 'pageUp': s.scrollTop -= page; break;
      case 'pageDown': s.scrollTop += page; break;
      case 'up': s.scrollTop -= 40; break;
      case 'down': s.scrollTop += 40; break;
    }
  };
  L.enable = function (id, on) {
    var el = D.getElementById(id);
    if (!el) return;
    el.classList.toggle('disabled', !on);
    el.disabled = !on;
  };
  L.selectIndex = function (id, i) { var el = D.getElementById(id); if (el) el.selectedIndex = i; };
  L.check = function (id, on) {
    var el = D.getElementById(id);
    if (!el) return;
    if (on) el.setAttribute('checked', 'checked'); else el.removeAttribute('checked');
    el.checked = on;
  };
  // Told once the changes before it are on the screen: after the next frame is drawn.
  // A page that draws no frames (its view hidden) reports once laid out.
  L.shown = function (seq) {
    var told = false;
    function tell() {
      if (told) return;
      told = true;
      if (host) host.shown(seq);
    }
    requestAnimationFrame(function () { setTimeout(tell, 0); });
    setTimeout(function () {
      if (!told) void D.body.offsetHeight;
      tell();
    }, 500);
  };

  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.host;
    var ext = channel.objects.external;
    // Scripts see our object as window.external: a name is known when it begins as the
    // one member does.
    var external = new Proxy({}, {
      get: function (target, name) {
        return typeof name === 'string' && name.substr(0, 3) === 'xxy' ? ext.xxyyzz : undefined;
      },
      has: function (target, name) { return typeof name === 'string' && name.substr(0, 3) === 'xxy'; }
    });
    try { Object.defineProperty(window, 'external', { value: external, configurable: true }); }
    catch (e) { }
    early.forEach(function (m) { host.event(m); });
    early = [];
    host.ready();
  });
})();
