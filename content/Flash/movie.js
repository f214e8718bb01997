// The course's movie runtime.
//
// A movie is one HTML document in this folder that loads this script and
// calls QuarvelMovie.define({...}) once, at load. The runtime owns the
// canvas, the timeline and the clock; the movie only says what happens on
// each frame and how the stage looks.
//
// The host (the movie pane and the video window) drives a movie through
// window.quarvelMovie:
//   play(), stop(), gotoFrame(n), setVariable(name, text), getVariable(name),
//   callLabel(target, label), callFrame(target, n), callFunction(xmlRequest),
//   state() -> {frame, totalFrames, playing, ticks, paints}
// Unknown targets, labels and variables have no effect, as a movie that
// lacks them would behave.
//
// A movie sends commands to the host with m.command(cmd, arg). Commands are
// passed on only while the runtime is handling the pupil's click, never from
// the timeline, so moving the movie to a frame can never open a page.
// They travel as a console message the host recognises by its prefix.
//
// The stage is scaled to show all of it in the window with its aspect kept
// ("show all"), centred, letterboxed in the stage's background colour.
// A stopped movie runs no timers: it repaints once when something changes.
//
// The definition (all fields optional except draw):
//   width, height     stage size in stage units (default 550 x 400)
//   frameRate         timeline frames per second (default 24)
//   totalFrames       frames of the main timeline (default 1 = no timeline)
//   loop              wrap at the end of the timeline (default true)
//   background        stage colour (default white)
//   labels            { name: frame } of the main timeline ("_root")
//   autoplay          play at once after loading (default false)
//   init(m)           once, before the first paint
//   enterFrame(m)     each time the timeline reaches a new frame
//   update(m, dt)     each animation step while playing, dt in seconds
//   draw(ctx, m)      paint the stage in stage units (kit.sprite for a
//                     small picture drawn many times)
//   smooth            draw follows m.time between timeline frames: paint
//                     every step while playing (default false: paint when
//                     the frame changes or something else asks for it)
//   clips             { "_root.name_mc": { label(m, name), frame(m, n) } }
//   variable(m, name, value)   a variable was set by the host
//   functions         { name(m, ...args) } callable through callFunction
//   click(m, x, y)    the pupil clicked at stage coordinates
//   cursor(m, x, y)   'pointer' over something clickable, else null
//
// The object m handed to the callbacks has: frame, time (seconds played),
// vars, width, height, playing, and command(cmd, arg), gotoFrame(n),
// play(), stop(), invalidate(), and the drawing kit QuarvelMovie.kit.
(function () {
  'use strict';

  const COMMAND_PREFIX = 'quarvel-movie-command ';

  let def = null;
  let canvas = null;
  let ctx = null;
  let rafId = 0;
  let repaintId = 0;
  let lastStamp = 0;
  let frameClock = 0;
  let inClick = false;
  let ticks = 0;
  let paints = 0;
  // Whether the stage differs from what was last painted. A playing movie
  // paints only then (a new timeline frame, a call from the host, a click):
  // most movies change 24 times a second, and painting each of the
  // display's 60 frames anew tripled the drawing for nothing.
  let dirty = true;

  const m = {
    frame: 0,
    time: 0,
    vars: {},
    width: 550,
    height: 400,
    playing: false,
    command(cmd, arg) {
      if (!inClick) return false;
      console.info(COMMAND_PREFIX + JSON.stringify([String(cmd), arg === undefined ? '' : String(arg)]));
      return true;
    },
    gotoFrame(n) { gotoFrame(n); },
    play() { play(); },
    stop() { stop(); },
    invalidate() { invalidate(); },
  };

  function totalFrames() { return Math.max(1, def && def.totalFrames ? def.totalFrames | 0 : 1); }

  function enterFrame() {
    if (def.enterFrame) def.enterFrame(m);
  }

  function gotoFrame(n) {
    if (!def) return;
    n = Math.floor(Number(n));
    if (!isFinite(n)) return;
    m.frame = Math.min(Math.max(0, n), totalFrames() - 1);
    frameClock = 0;
    enterFrame();
    invalidate();
  }

  function step(stamp) {
    rafId = 0;
    if (!m.playing) return;
    let dt = lastStamp ? (stamp - lastStamp) / 1000 : 0;
    lastStamp = stamp;
    // A stall (a hidden pane, a busy machine) must not fast-forward the movie.
    if (dt > 0.1) dt = 0.1;
    if (dt < 0) dt = 0;
    m.time += dt;
    ticks++;
    if (totalFrames() > 1) {
      frameClock += dt * (def.frameRate || 24);
      while (frameClock >= 1 && m.playing) {
        frameClock -= 1;
        if (m.frame + 1 < totalFrames()) {
          m.frame++;
        } else if (def.loop === false) {
          m.playing = false;
          break;
        } else {
          m.frame = 0;
        }
        enterFrame();
        dirty = true;
      }
    }
    if (def.update) def.update(m, dt);
    // Movies that move with the clock (update, or smooth drawing from
    // m.time) change on every step.
    if (dirty || def.update || def.smooth) paint();
    if (m.playing) rafId = requestAnimationFrame(step);
  }

  function play() {
    if (!def || m.playing) return;
    m.playing = true;
    lastStamp = 0;
    rafId = requestAnimationFrame(step);
  }

  function stop() {
    m.playing = false;
    if (rafId) cancelAnimationFrame(rafId);
    rafId = 0;
    invalidate();
  }

  function invalidate() {
    dirty = true;
    if (m.playing || repaintId || !def) return;
    repaintId = requestAnimationFrame(() => { repaintId = 0; paint(); });
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, window.innerWidth);
    const h = Math.max(1, window.innerHeight);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    const scale = Math.min(w / m.width, h / m.height);
    return {
      ratio, scale,
      ox: (w - m.width * scale) / 2,
      oy: (h - m.height * scale) / 2,
    };
  }

  let view = null;

  function paint() {
    if (!def || !ctx) return;
    dirty = false;
    paints++;
    if (!view) view = layout();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = def.background || '#ffffff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(view.ratio * view.scale, 0, 0, view.ratio * view.scale,
                     view.ratio * view.ox, view.ratio * view.oy);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, m.width, m.height);
    ctx.clip();
    def.draw(ctx, m);
    ctx.restore();
  }

  function toStage(ev) {
    if (!view) view = layout();
    return {
      x: (ev.clientX - view.ox) / view.scale,
      y: (ev.clientY - view.oy) / view.scale,
    };
  }

  function onPointerDown(ev) {
    if (!def || !def.click || ev.button !== 0) return;
    const p = toStage(ev);
    if (p.x < 0 || p.y < 0 || p.x > m.width || p.y > m.height) return;
    inClick = true;
    try {
      def.click(m, p.x, p.y);
    } finally {
      inClick = false;
    }
    invalidate();
  }

  function onPointerMove(ev) {
    if (!def || !def.cursor) return;
    const p = toStage(ev);
    canvas.style.cursor = def.cursor(m, p.x, p.y) || 'default';
  }

  // Exported-function requests arrive in the small XML form the host uses:
  // <invoke name="f" returntype="xml"><arguments><number>1</number>
  // <string>text</string><true/><false/><null/></arguments></invoke>
  function parseInvoke(xml) {
    const doc = new DOMParser().parseFromString(String(xml), 'application/xml');
    const invoke = doc.documentElement;
    if (!invoke || invoke.nodeName !== 'invoke' || doc.getElementsByTagName('parsererror').length)
      return null;
    const args = [];
    const list = invoke.getElementsByTagName('arguments')[0];
    if (list) {
      for (const node of Array.from(list.children)) {
        switch (node.nodeName) {
          case 'number': args.push(Number(node.textContent)); break;
          case 'string': args.push(node.textContent); break;
          case 'true': args.push(true); break;
          case 'false': args.push(false); break;
          default: args.push(null); break;
        }
      }
    }
    return { name: invoke.getAttribute('name') || '', args };
  }

  function escapeXml(text) {
    return String(text).replace(/[&<>"']/g, (c) => ({
      '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' }[c]));
  }

  function encodeResult(value) {
    if (value === undefined) return '<undefined/>';
    if (value === null) return '<null/>';
    if (value === true) return '<true/>';
    if (value === false) return '<false/>';
    if (typeof value === 'number') return '<number>' + value + '</number>';
    return '<string>' + escapeXml(value) + '</string>';
  }

  function findClip(target) {
    if (!def || !def.clips) return null;
    const key = String(target);
    if (Object.prototype.hasOwnProperty.call(def.clips, key)) return def.clips[key];
    // Targets are written with dots or slashes; accept both spellings.
    const dotted = key.replace(/^\/+/, '_root.').replace(/\//g, '.');
    return Object.prototype.hasOwnProperty.call(def.clips, dotted) ? def.clips[dotted] : null;
  }

  function isRoot(target) {
    const t = String(target);
    return t === '' || t === '/' || t === '_root' || t === '_level0';
  }

  const host = {
    play,
    stop,
    gotoFrame,
    setVariable(name, value) {
      if (!def) return;
      name = String(name);
      value = String(value);
      m.vars[name] = value;
      if (def.variable) def.variable(m, name, value);
      invalidate();
    },
    getVariable(name) {
      const v = m.vars[String(name)];
      return v === undefined ? '' : v;
    },
    callLabel(target, label) {
      if (!def) return;
      if (isRoot(target)) {
        const labels = def.labels || {};
        if (Object.prototype.hasOwnProperty.call(labels, label)) gotoFrame(labels[label]);
        return;
      }
      const clip = findClip(target);
      if (clip && clip.label) { clip.label(m, String(label)); invalidate(); }
    },
    callFrame(target, frame) {
      if (!def) return;
      if (isRoot(target)) { gotoFrame(frame); return; }
      const clip = findClip(target);
      if (clip && clip.frame) { clip.frame(m, Math.floor(Number(frame))); invalidate(); }
    },
    callFunction(xml) {
      const call = parseInvoke(xml);
      if (!def || !call || !def.functions ||
          !Object.prototype.hasOwnProperty.call(def.functions, call.name))
        return encodeResult(undefined);
      const result = def.functions[call.name](m, ...call.args);
      invalidate();
      return encodeResult(result);
    },
    state() {
      return { frame: m.frame, totalFrames: totalFrames(), playing: m.playing, ticks, paints };
    },
  };

  // Pictures drawn the same way in every movie: buttons, arrows, labels.
  const kit = {
    font(size, bold) {
      return (bold ? 'bold ' : '') + size + 'px "DejaVu Sans", Arial, sans-serif';
    },
    colours: {
      ink: '#1b2430', blue: '#2f6fb5', darkBlue: '#1d4f8a', paleBlue: '#eef4fb',
      green: '#3f6b12', paleGreen: '#f3f8e9', amber: '#e0a800', red: '#c0392b',
      grey: '#8a94a3', paleGrey: '#eef0f3',
    },
    roundRect(ctx, x, y, w, h, r) {
      r = Math.min(r, w / 2, h / 2);
      ctx.beginPath();
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    },
    // A button: { x, y, w, h, text }; 'on' draws it pressed or selected.
    button(ctx, b, on) {
      kit.roundRect(ctx, b.x, b.y, b.w, b.h, 6);
      const g = ctx.createLinearGradient(0, b.y, 0, b.y + b.h);
      g.addColorStop(0, on ? '#1d4f8a' : '#3f83cf');
      g.addColorStop(1, on ? '#17406f' : '#2f6fb5');
      ctx.fillStyle = g;
      ctx.fill();
      ctx.strokeStyle = '#17406f';
      ctx.lineWidth = 1;
      ctx.stroke();
      ctx.fillStyle = '#ffffff';
      ctx.font = kit.font(Math.min(16, b.h * 0.5), true);
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(b.text, b.x + b.w / 2, b.y + b.h / 2 + 1);
    },
    hit(b, x, y) {
      return x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
    },
    // An arrow from (x1, y1) to (x2, y2) with its head at the second point.
    arrow(ctx, x1, y1, x2, y2, colour, width) {
      const len = Math.hypot(x2 - x1, y2 - y1);
      if (len < 0.5) return;
      const w = width || 4;
      const head = Math.min(len * 0.5, w * 3.5);
      const ux = (x2 - x1) / len;
      const uy = (y2 - y1) / len;
      ctx.strokeStyle = colour;
      ctx.fillStyle = colour;
      ctx.lineWidth = w;
      ctx.lineCap = 'round';
      ctx.beginPath();
      ctx.moveTo(x1, y1);
      ctx.lineTo(x2 - ux * head, y2 - uy * head);
      ctx.stroke();
      ctx.beginPath();
      ctx.moveTo(x2, y2);
      ctx.lineTo(x2 - ux * head - uy * head * 0.6, y2 - uy * head + ux * head * 0.6);
      ctx.lineTo(x2 - ux * head + uy * head * 0.6, y2 - uy * head - ux * head * 0.6);
      ctx.closePath();
      ctx.fill();
    },
    // A text with a white halo so it reads over any picture.
    label(ctx, text, x, y, opts) {
      const o = opts || {};
      ctx.font = kit.font(o.size || 14, o.bold);
      ctx.textAlign = o.align || 'center';
      ctx.textBaseline = o.baseline || 'middle';
      if (o.halo !== false) {
        ctx.lineWidth = 4;
        ctx.lineJoin = 'round';
        ctx.strokeStyle = o.haloColour || 'rgba(255,255,255,0.9)';
        ctx.strokeText(text, x, y);
      }
      ctx.fillStyle = o.colour || kit.colours.ink;
      ctx.fillText(text, x, y);
    },
    // A caption bar across the bottom of the stage.
    caption(ctx, m, text) {
      const h = 34;
      ctx.fillStyle = 'rgba(29,79,138,0.92)';
      ctx.fillRect(0, m.height - h, m.width, h);
      ctx.fillStyle = '#ffffff';
      // A long sentence is set smaller rather than cut off at the edges.
      let size = 15;
      ctx.font = kit.font(size, false);
      while (size > 11 && ctx.measureText(text).width > m.width - 16) {
        size -= 0.5;
        ctx.font = kit.font(size, false);
      }
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(text, m.width / 2, m.height - h / 2);
    },
    // A title bar across the top of the stage.
    title(ctx, m, text) {
      const h = 32;
      const g = ctx.createLinearGradient(0, 0, 0, h);
      g.addColorStop(0, '#2f6fb5');
      g.addColorStop(1, '#1d4f8a');
      ctx.fillStyle = g;
      ctx.fillRect(0, 0, m.width, h);
      ctx.fillStyle = '#ffffff';
      ctx.font = kit.font(17, true);
      ctx.textAlign = 'left';
      ctx.textBaseline = 'middle';
      ctx.fillText(text, 12, h / 2 + 1);
    },
    // A small picture drawn many times a frame (charges, particles), given
    // as a function drawing one with its top left corner at (0, 0); the
    // result draws one with its corner at (x, y). Each copy of a canvas
    // into the stage made the web engine finish the stage's drawing so far
    // (a third of a millisecond a copy on a two-core machine: 40 charges
    // took 15 ms a frame), so the drawing is made again at each place.
    sprite(drawOne) {
      return (ctx, x, y) => {
        ctx.save();
        ctx.translate(x, y);
        drawOne(ctx);
        ctx.restore();
      };
    },
    // A negative charge (an electron) centred at (x, y), as the circuit
    // movies show them.
    charge(ctx, x, y) {
      const g = ctx.createRadialGradient(x - 2, y - 2, 1, x, y, 8);
      g.addColorStop(0, '#d6e6ff');
      g.addColorStop(1, '#2f6fb5');
      ctx.fillStyle = g;
      ctx.beginPath(); ctx.arc(x, y, 7.5, 0, 2 * Math.PI); ctx.fill();
      ctx.strokeStyle = '#17406f'; ctx.lineWidth = 1.2; ctx.stroke();
      ctx.strokeStyle = '#ffffff'; ctx.lineWidth = 2;
      ctx.beginPath(); ctx.moveTo(x - 3.5, y); ctx.lineTo(x + 3.5, y); ctx.stroke();
    },
    lerp(a, b, t) { return a + (b - a) * t; },
    clamp(v, lo, hi) { return Math.min(hi, Math.max(lo, v)); },
    // 0..1 eased in and out over [t0, t1].
    ease(t, t0, t1) {
      const s = kit.clamp((t - t0) / (t1 - t0), 0, 1);
      return s * s * (3 - 2 * s);
    },
  };

  function define(definition) {
    if (def) throw new Error('a movie defines itself once');
    def = definition;
    m.width = def.width || 550;
    m.height = def.height || 400;
    m.kit = kit;
    canvas = document.createElement('canvas');
    canvas.style.display = 'block';
    document.documentElement.style.margin = '0';
    document.body.style.margin = '0';
    document.body.style.overflow = 'hidden';
    document.body.style.background = def.background || '#ffffff';
    document.body.appendChild(canvas);
    ctx = canvas.getContext('2d');
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('contextmenu', (ev) => ev.preventDefault());
    window.addEventListener('resize', () => { view = null; if (m.playing) dirty = true; else paint(); });
    if (def.init) def.init(m);
    // "#frame=N" opens the movie at frame N: pictures of a given moment.
    const start = /(?:^#|&)frame=(\d+)/.exec(window.location.hash);
    if (start) m.frame = Math.min(Number(start[1]), totalFrames() - 1);
    enterFrame();
    paint();
    if (def.autoplay && !start) play();
  }

  window.quarvelMovie = host;
  window.QuarvelMovie = { define, kit, COMMAND_PREFIX };
})();
