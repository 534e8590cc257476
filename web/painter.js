// Paints the game's draw list on a 2D canvas, as the window's renderer paints
// it: the 1080 x 1920 canvas letterboxed into the page, sprites (our SVGs and
// the Noto emoji drawn at the size shown, vector shapes as paths), text in
// the page's font, boxes and ellipses of masks as clip paths, pressed
// buttons a shade darker, and the haptic rings on top.

// Rows as src/platform/web/draw_encoding.h writes them.
const F = {
    kind: 0, string: 1, m00: 2, m01: 3, m10: 4, m11: 5, tx: 6, ty: 7, x: 8, y: 9, w: 10, h: 11,
    r: 12, g: 13, b: 14, a: 15, fill: 16, fillMethod: 17, pressed: 18,
    clipped: 19, clipMinX: 20, clipMinY: 21, clipMaxX: 22, clipMaxY: 23, ellipse: 24,
    fontSize: 25, align: 26, valign: 27, bold: 28, outline: 29, or: 30, og: 31, ob: 32, oa: 33, line: 34,
    stride: 35,
};
const L = { points: 0, startWidth: 1, endWidth: 2, start: 3, end: 7, material: 11, emission: 15, glow: 16, stride: 20 };
const E = { m00: 0, m01: 1, m10: 2, m11: 3, tx: 4, ty: 5, outer: 6, stride: 7 };
const R = { x: 0, y: 1, radius: 2, width: 3, alpha: 4, stride: 5 };
// An emitting line glows in a band this much wider than itself, this opaque (as in the window).
const kGlowWiden = 1.9, kGlowAlpha = 0.3;

export const kCanvas = { w: 1080, h: 1920 };
export const kTextFont = 'RescueText';
const kLetterbox = 'rgb(250, 232, 200)';  // the window's bars: warm sand
const kPressedShade = 0.85;
const kForgetAfterFrames = 120;  // pictures and labels not drawn for two seconds are let go

// The window's size steps (about 3 %), so that nearby sizes share a picture.
function pixelStep(pixels) {
    const p = Math.max(1, Math.ceil(pixels));
    let step = 2;
    while (step * 32 < p) step *= 2;
    return Math.min(4096, Math.ceil(p / step) * step);
}

function rgba(r, g, b, a) {
    const c = v => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(r)}, ${c(g)}, ${c(b)}, ${Math.min(1, Math.max(0, a))})`;
}

// Where the canvas sits in a screen of w x h pixels.
export function letterbox(w, h) {
    const scale = Math.min(w / kCanvas.w, h / kCanvas.h);
    return { scale, x: (w - kCanvas.w * scale) / 2, y: (h - kCanvas.h * scale) / 2 };
}

// An SVG's aspect, from its width and height or its viewBox.
function svgAspect(text) {
    const tag = (text.match(/<svg[^>]*>/) || [''])[0];
    const attr = name => { const m = tag.match(new RegExp(`\\s${name}\\s*=\\s*["']([^"']*)["']`)); return m ? m[1] : null; };
    const w = parseFloat(attr('width')), h = parseFloat(attr('height'));
    if (w > 0 && h > 0 && !/%/.test(attr('width') + attr('height'))) return w / h;
    const box = (attr('viewBox') || '').trim().split(/[\s,]+/).map(Number);
    return box.length === 4 && box[2] > 0 && box[3] > 0 ? box[2] / box[3] : 1;
}

// Things made once and kept while they are drawn.
class Kept {
    constructor() { this.map = new Map(); }
    get(key, make, frame) {
        let e = this.map.get(key);
        if (!e) { e = { value: make() }; this.map.set(key, e); }
        e.frame = frame;
        return e.value;
    }
    forget(frame) {
        for (const [key, e] of this.map) if (frame - e.frame > kForgetAfterFrames) this.map.delete(key);
    }
}

export class Painter {
    constructor(canvas, module) {
        this.canvas = canvas;
        this.ctx = canvas.getContext('2d');
        this.M = module;
        if ([F, E, R, L].some((rows, i) => module._rt_stride(i) !== rows.stride)) throw new Error('the page and the module disagree on the draw list');
        this.sprites = JSON.parse(module.UTF8ToString(module._rt_sprites()));
        this.images = new Map();  // SVG path -> {image, aspect, ready}, loaded when first drawn or when the page is idle
        this.strings = new Map();
        this.generation = -1;
        this.pictures = new Kept();
        this.labels = new Kept();
        this.frame = 0;
        this.complete = false;  // the last paint drew everything it was asked to
    }

    image(path) {
        return this.images.get(path) || this.load(path);
    }

    // Loads the pictures not drawn yet, a few at a time while the page is idle,
    // so that a level's art is ready when the level opens.
    preload() {
        const waiting = [...new Set(Object.values(this.sprites).map(d => d.svg).filter(p => p && !this.images.has(p)))];
        const idle = window.requestIdleCallback || (f => setTimeout(() => f({ timeRemaining: () => 8 }), 16));
        const some = deadline => {
            while (waiting.length && deadline.timeRemaining() > 2) this.image(waiting.shift());
            if (waiting.length) idle(some);
        };
        idle(some);
    }

    load(path) {
        const text = this.M.UTF8ToString(this.M.ccall('rt_document', 'number', ['string'], [path]));
        const image = new Image();
        const entry = { image, aspect: svgAspect(text), ready: false };
        image.onload = () => { entry.ready = true; };
        image.onerror = () => {
            entry.failed = true;  // said once; the frame counts as whole without it
            console.error(`ERROR cannot draw ${path}`);
        };
        image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
        this.images.set(path, entry);
        return entry;
    }

    string(id) {
        let s = this.strings.get(id);
        if (s === undefined) { s = this.M.UTF8ToString(this.M._rt_string(id)); this.strings.set(id, s); }
        return s;
    }

    rows(pointer, floats) { return this.M.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + floats); }

    paint() {
        const M = this.M, ctx = this.ctx, W = this.canvas.width, H = this.canvas.height;
        if (M._rt_generation() !== this.generation) { this.generation = M._rt_generation(); this.strings.clear(); }
        const items = this.rows(M._rt_items(), M._rt_item_floats());
        this.ellipses = this.rows(M._rt_ellipses(), M._rt_ellipse_floats());
        const rings = this.rows(M._rt_rings(), M._rt_ring_floats());
        this.lines = this.rows(M._rt_lines(), M._rt_line_floats());
        this.box = letterbox(W, H);
        this.frame++;
        this.complete = true;

        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = kLetterbox;
        ctx.fillRect(0, 0, W, H);
        ctx.save();
        const b = this.box, x0 = Math.floor(b.x), y0 = Math.floor(b.y);
        ctx.beginPath();
        ctx.rect(x0, y0, Math.ceil(b.x + kCanvas.w * b.scale) - x0, Math.ceil(b.y + kCanvas.h * b.scale) - y0);
        ctx.clip();
        for (let i = 0; i + F.stride <= items.length; i += F.stride) this.item(items.subarray(i, i + F.stride));
        ctx.restore();
        for (let i = 0; i + R.stride <= rings.length; i += R.stride) this.ring(rings.subarray(i, i + R.stride));
        this.pictures.forget(this.frame);
        this.labels.forget(this.frame);
    }

    // Canvas units to device pixels, then the item's own transform.
    itemTransform(it) {
        const s = this.box.scale;
        this.ctx.setTransform(s * it[F.m00], -s * it[F.m10], s * it[F.m01], -s * it[F.m11],
            this.box.x + (it[F.tx] + kCanvas.w / 2) * s, this.box.y + (kCanvas.h / 2 - it[F.ty]) * s);
    }

    canvasTransform() {
        const s = this.box.scale;
        this.ctx.setTransform(s, 0, 0, -s, this.box.x + kCanvas.w / 2 * s, this.box.y + kCanvas.h / 2 * s);
    }

    item(it) {
        const det = it[F.m00] * it[F.m11] - it[F.m01] * it[F.m10];
        if (this.box.scale * Math.sqrt(Math.abs(det)) <= 1e-4) return;  // edge-on
        if (it[F.kind] !== 2 && (it[F.w] <= 0 || it[F.h] <= 0)) return;  // empty
        const ctx = this.ctx;
        ctx.save();
        if (it[F.clipped]) {
            this.canvasTransform();
            ctx.beginPath();
            ctx.rect(it[F.clipMinX], it[F.clipMinY], it[F.clipMaxX] - it[F.clipMinX], it[F.clipMaxY] - it[F.clipMinY]);
            ctx.clip();
        }
        for (let e = it[F.ellipse]; e >= 0;) {
            const el = this.ellipses.subarray(e * E.stride, (e + 1) * E.stride);
            const s = this.box.scale;
            ctx.setTransform(s * el[E.m00], -s * el[E.m10], s * el[E.m01], -s * el[E.m11],
                this.box.x + (el[E.tx] + kCanvas.w / 2) * s, this.box.y + (kCanvas.h / 2 - el[E.ty]) * s);
            ctx.beginPath();
            ctx.arc(0, 0, 1, 0, 2 * Math.PI);
            ctx.clip();
            e = el[E.outer] < e ? el[E.outer] : -1;
        }
        this.itemTransform(it);
        if (it[F.kind] === 1) this.text(it);
        else if (it[F.kind] === 2) this.polyline(it);
        else this.sprite(it);
        ctx.restore();
    }

    tint(it) {
        const k = it[F.pressed] ? kPressedShade : 1;
        return [it[F.r] * k, it[F.g] * k, it[F.b] * k, it[F.a]];
    }

    // Keeps the part of what follows that a fill amount shows, in box (x, y, w, h) of node space.
    clipToFill(it, x, y, w, h) {
        const fill = it[F.fill];
        if (fill >= 1) return;
        const ctx = this.ctx;
        ctx.beginPath();
        if (it[F.fillMethod] === 0) ctx.rect(x, y, w * fill, h);
        else if (it[F.fillMethod] === 1) ctx.rect(x, y, w, h * fill);
        else {  // a pie from the top, clockwise, in the box's own proportions
            const cx = x + w / 2, cy = y + h / 2;
            ctx.moveTo(cx, cy);
            for (let k = 0; k <= 64; ++k) {
                const a = fill * 2 * Math.PI * k / 64;
                ctx.lineTo(cx + Math.sin(a) * w, cy + Math.cos(a) * h);
            }
            ctx.closePath();
        }
        ctx.clip();
    }

    sprite(it) {
        const def = this.sprites[this.string(it[F.string])];
        if (!def) return;
        if (def.svg) this.picture(it, def);
        else if (def.kind === 'emoji') this.glyph(it, def);
        else this.shape(it, def);
    }

    // Vector art drawn at the size shown, keeping its aspect, centred.
    picture(it, def) {
        const entry = this.image(def.svg);
        if (!entry.ready) {
            if (!entry.failed) this.complete = false;
            return;
        }
        let w = it[F.w], h = it[F.h];
        if (w / h > entry.aspect) w = h * entry.aspect;
        else h = w / entry.aspect;
        const x = it[F.x] + (it[F.w] - w) / 2, y = it[F.y] + (it[F.h] - h) / 2;
        const s = this.box.scale;
        const pw = pixelStep(w * Math.hypot(it[F.m00], it[F.m10]) * s);
        const ph = pixelStep(h * Math.hypot(it[F.m01], it[F.m11]) * s);
        const [r, g, b, a] = this.tint(it);
        const tinted = r < 1 || g < 1 || b < 1;
        const key = `${def.svg}|${pw}|${ph}` + (tinted ? `|${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)}` : '');
        const bitmap = this.pictures.get(key, () => this.rasterise(entry.image, pw, ph, tinted ? [r, g, b] : null), this.frame);
        const ctx = this.ctx;
        this.clipToFill(it, x, y, w, h);
        ctx.globalAlpha = Math.max(0, Math.min(1, a));
        ctx.translate(x, y + h);
        ctx.scale(1, -1);
        ctx.drawImage(bitmap, 0, 0, w, h);
    }

    rasterise(image, w, h, tint) {
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const ctx = c.getContext('2d');
        ctx.drawImage(image, 0, 0, w, h);
        if (tint) {  // multiply the colours, keep the shape's own alpha
            ctx.globalCompositeOperation = 'multiply';
            ctx.fillStyle = rgba(tint[0], tint[1], tint[2], 1);
            ctx.fillRect(0, 0, w, h);
            ctx.globalCompositeOperation = 'destination-in';
            ctx.drawImage(image, 0, 0, w, h);
        }
        return c;
    }

    // An emoji the Noto set has no picture for: the page's emoji font.
    glyph(it, def) {
        const ctx = this.ctx, [r, g, b, a] = this.tint(it);
        const size = it[F.h];
        ctx.font = `${size}px "Noto Color Emoji", sans-serif`;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillStyle = rgba(r, g, b, 1);
        ctx.globalAlpha = Math.max(0, Math.min(1, a));
        this.clipToFill(it, it[F.x], it[F.y], it[F.w], it[F.h]);
        ctx.translate(it[F.x] + it[F.w] / 2, it[F.y] + it[F.h] / 2);
        ctx.scale(1, -1);
        ctx.fillText(def.glyph, 0, 0);
    }

    shape(it, def) {
        const ctx = this.ctx, [tr, tg, tb, ta] = this.tint(it);
        const paint = c => rgba(c[0] * tr, c[1] * tg, c[2] * tb, c[3] * ta);
        const x = it[F.x], y = it[F.y], w = it[F.w], h = it[F.h];
        const bw = Math.min(def.borderWidth || 0, Math.min(w, h) / 2);
        this.clipToFill(it, x, y, w, h);
        const roundRect = (x, y, w, h, r) => {
            r = Math.max(0, Math.min(r, Math.min(w, h) / 2));
            ctx.moveTo(x + r, y);
            ctx.arcTo(x + w, y, x + w, y + h, r);
            ctx.arcTo(x + w, y + h, x, y + h, r);
            ctx.arcTo(x, y + h, x, y, r);
            ctx.arcTo(x, y, x + w, y, r);
            ctx.closePath();
        };
        const ellipse = (rx, ry) => {
            ctx.moveTo(x + w / 2 + rx, y + h / 2);
            ctx.ellipse(x + w / 2, y + h / 2, Math.max(0, rx), Math.max(0, ry), 0, 0, 2 * Math.PI);
            ctx.closePath();
        };
        // The fill inside the border, and the border as the band around it.
        const bordered = (outline, inset) => {
            ctx.beginPath();
            inset();
            ctx.fillStyle = paint(def.color);
            ctx.fill();
            if (bw <= 0) return;
            ctx.beginPath();
            outline();
            inset();
            ctx.fillStyle = paint(def.border);
            ctx.fill('evenodd');
        };
        switch (def.kind) {
        case 'roundrect':
            bordered(() => roundRect(x, y, w, h, def.radius), () => roundRect(x + bw, y + bw, w - 2 * bw, h - 2 * bw, def.radius - bw));
            break;
        case 'gradient': {
            const gradient = ctx.createLinearGradient(0, y, 0, y + h);
            gradient.addColorStop(0, paint(def.bottom));
            gradient.addColorStop(1, paint(def.top));
            ctx.beginPath();
            roundRect(x, y, w, h, def.radius);
            ctx.fillStyle = gradient;
            ctx.fill();
            break;
        }
        case 'ellipse':
            bordered(() => ellipse(w / 2, h / 2), () => ellipse(w / 2 - bw, h / 2 - bw));
            break;
        case 'polygon':
            ctx.beginPath();
            def.points.forEach(([px, py], i) => (i ? ctx.lineTo : ctx.moveTo).call(ctx, x + px * w, y + py * h));
            ctx.closePath();
            ctx.fillStyle = paint(def.color);
            ctx.fill();
            if (bw > 0) {
                ctx.lineWidth = bw;
                ctx.lineJoin = 'miter';
                ctx.miterLimit = 4;
                ctx.strokeStyle = paint(def.border);
                ctx.stroke();
            }
            break;
        case 'line':
            ctx.beginPath();
            ctx.moveTo(x + def.from[0] * w, y + def.from[1] * h);
            ctx.lineTo(x + def.to[0] * w, y + def.to[1] * h);
            ctx.lineWidth = def.width;
            ctx.lineCap = 'round';
            ctx.strokeStyle = paint(def.color);
            ctx.stroke();
            break;
        }
    }

    // Lines broken as the window's text is: at spaces, between CJK characters,
    // inside a word only when it is wider than the line; at every newline.
    layout(text, font, wrap) {
        const ctx = this.ctx;
        ctx.font = font;
        const metrics = ctx.measureText('Hg');
        const ascent = metrics.fontBoundingBoxAscent, lineSkip = ascent + metrics.fontBoundingBoxDescent;
        const lines = [];
        for (const paragraph of text.split('\n')) {
            const tokens = paragraph.match(/[\u2E80-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF\u3000-\u303F]|[^\s\u2E80-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF\u3000-\u303F]+|\s+/g) || [''];
            let line = '';
            for (const token of tokens) {
                const candidate = line + token;
                if (line === '' || ctx.measureText(candidate.trimEnd()).width <= wrap) { line = candidate; continue; }
                lines.push(line.trimEnd());
                line = /^\s+$/.test(token) ? '' : token;
                while (ctx.measureText(line).width > wrap && line.length > 1) {  // a word too long for a line
                    let cut = line.length - 1;
                    while (cut > 1 && ctx.measureText(line.slice(0, cut)).width > wrap) cut--;
                    lines.push(line.slice(0, cut));
                    line = line.slice(cut);
                }
            }
            lines.push(line.trimEnd());
        }
        const widths = lines.map(l => ctx.measureText(l).width);
        return { lines, widths, ascent, lineSkip, width: Math.max(0, ...widths), height: lines.length * lineSkip };
    }

    text(it) {
        const text = this.string(it[F.string]), size = it[F.fontSize];
        if (!text || size <= 0) return;
        const ctx = this.ctx;
        const font = `${it[F.bold] ? 'bold ' : ''}${size}px ${kTextFont}`;
        const outline = it[F.outline] > 0 ? it[F.outline] : 0;
        const wrap = Math.max(1, it[F.w]);
        const label = this.labels.get(`${font}|${wrap}|${text}`, () => this.layout(text, font, wrap), this.frame);
        const align = it[F.align], valign = it[F.valign];
        let x = it[F.x], y = it[F.y];
        if (align === 1) x += (it[F.w] - label.width) / 2;
        else if (align === 2) x += it[F.w] - label.width;
        if (valign === 0) y += it[F.h] - label.height;
        else if (valign === 1) y += (it[F.h] - label.height) / 2;
        ctx.translate(x, y + label.height);
        ctx.scale(1, -1);
        ctx.font = font;
        ctx.textAlign = 'left';
        ctx.textBaseline = 'alphabetic';
        const k = it[F.pressed] ? kPressedShade : 1;
        const lineX = i => align === 0 ? 0 : align === 1 ? (label.width - label.widths[i]) / 2 : label.width - label.widths[i];
        if (outline > 0) {
            ctx.lineWidth = 2 * outline;
            ctx.lineJoin = 'round';
            ctx.strokeStyle = rgba(it[F.or] * k, it[F.og] * k, it[F.ob] * k, it[F.oa]);
            label.lines.forEach((l, i) => ctx.strokeText(l, lineX(i), label.ascent + i * label.lineSkip));
        }
        ctx.fillStyle = rgba(it[F.r] * k, it[F.g] * k, it[F.b] * k, it[F.a]);
        label.lines.forEach((l, i) => ctx.fillText(l, lineX(i), label.ascent + i * label.lineSkip));
    }

    // A band through the points, its width and colour running from the start's
    // to the end's along its length (the material's colour multiplying), with
    // round joins and flat ends; an emitting line glows around it first.
    polyline(it) {
        const at = it[F.line], line = this.lines.subarray(at, at + L.stride);
        const points = [];
        for (let i = 0; i < line[L.points]; ++i) points.push([this.lines[at + L.stride + 2 * i], this.lines[at + L.stride + 2 * i + 1]]);
        const k = it[F.pressed] ? kPressedShade : 1;
        const colour = t => [0, 1, 2, 3].map(c => {
            const v = line[L.start + c] + (line[L.end + c] - line[L.start + c]) * t;
            return v * line[L.material + c] * (c < 3 ? k : 1);
        });
        if (line[L.emission]) {
            const glow = [line[L.glow], line[L.glow + 1], line[L.glow + 2], line[L.glow + 3] * kGlowAlpha];
            this.band(points, line, kGlowWiden, () => glow);
        }
        this.band(points, line, 1, colour);
    }

    // One colour fills the band as one path, so no seam shows between its
    // pieces; a changing colour fills each segment with its own gradient, a
    // device pixel longer backwards to cover the seam.
    band(points, line, widen, colourAt) {
        const ctx = this.ctx;
        let total = 0;
        for (let i = 0; i + 1 < points.length; ++i) total += Math.hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]);
        const along = s => (total > 0 ? s / total : 0);
        const half = s => (line[L.startWidth] + (line[L.endWidth] - line[L.startWidth]) * along(s)) * widen / 2;
        const css = c => rgba(c[0], c[1], c[2], c[3]);
        const first = colourAt(0), last = colourAt(1);
        const single = first.every((v, i) => Math.abs(v - last[i]) < 1 / 512);
        const t = ctx.getTransform(), pixel = 1 / Math.sqrt(Math.abs(t.a * t.d - t.b * t.c));
        if (single) ctx.beginPath();
        let s = 0, before = null;
        for (let i = 0; i + 1 < points.length; ++i) {
            const [ax, ay] = points[i], [bx, by] = points[i + 1];
            const len = Math.hypot(bx - ax, by - ay);
            if (len <= 0) continue;
            const dx = (bx - ax) / len, dy = (by - ay) / len, nx = -dy, ny = dx;
            const ra = half(s), rb = half(s + len), ca = colourAt(along(s)), cb = colourAt(along(s + len));
            if (before) {  // the outer side of the turn, filled round
                const turn = before[0] * dy - before[1] * dx;
                if (turn !== 0 && ra > 0) {
                    const from = turn > 0 ? Math.atan2(-before[0], before[1]) : Math.atan2(before[0], -before[1]);
                    const to = turn > 0 ? Math.atan2(-dx, dy) : Math.atan2(dx, -dy);
                    if (!single) ctx.beginPath();
                    ctx.moveTo(ax, ay);
                    ctx.arc(ax, ay, ra, from, to, turn < 0);
                    ctx.closePath();
                    if (!single) {
                        ctx.fillStyle = css(ca);
                        ctx.fill();
                    }
                }
            }
            const back = single || !before ? 0 : pixel;
            const sx = ax - dx * back, sy = ay - dy * back;
            if (!single) ctx.beginPath();
            ctx.moveTo(sx + nx * ra, sy + ny * ra);
            ctx.lineTo(bx + nx * rb, by + ny * rb);
            ctx.lineTo(bx - nx * rb, by - ny * rb);
            ctx.lineTo(sx - nx * ra, sy - ny * ra);
            ctx.closePath();
            if (!single) {
                const gradient = ctx.createLinearGradient(ax, ay, bx, by);
                gradient.addColorStop(0, css(ca));
                gradient.addColorStop(1, css(cb));
                ctx.fillStyle = gradient;
                ctx.fill();
            }
            s += len;
            before = [dx, dy];
        }
        if (single) {
            ctx.fillStyle = css(first);
            ctx.fill('nonzero');
        }
    }

    ring(r) {
        const ctx = this.ctx;
        this.canvasTransform();
        const inner = Math.max(0, r[R.radius] - r[R.width]);
        ctx.beginPath();
        ctx.arc(r[R.x], r[R.y], (inner + r[R.radius]) / 2, 0, 2 * Math.PI);
        ctx.lineWidth = r[R.radius] - inner;
        ctx.strokeStyle = rgba(1, 1, 1, r[R.alpha]);
        ctx.stroke();
        ctx.beginPath();
        ctx.arc(r[R.x], r[R.y], r[R.radius] + 1.5, 0, 2 * Math.PI);
        ctx.lineWidth = 3;
        ctx.strokeStyle = rgba(0.3, 0.2, 0.1, r[R.alpha] * 0.6);
        ctx.stroke();
    }
}
