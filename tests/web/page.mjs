// What the browser tests share: the built page served on a free port of
// 127.0.0.1, Debian's chromium driven by playwright-core, and the page's own
// reports (window.rescueTales) to find nodes and read the game's state.
import { readFile, mkdir } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

export const site = process.env.RT_WEB_SITE || new URL('../../build-web/site', import.meta.url).pathname;
export const top = new URL('../..', import.meta.url).pathname;
export const screens = join(top, 'build-web', 'screens');

const kTypes = {
    '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.woff2': 'font/woff2', '.png': 'image/png',
};

export async function serve() {
    const server = createServer(async (req, res) => {
        let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
        if (path.endsWith('/')) path += 'index.html';
        try {
            const body = await readFile(join(site, path));
            res.writeHead(200, { 'content-type': kTypes[extname(path)] || 'application/octet-stream' });
            res.end(body);
        } catch {
            res.writeHead(404);
            res.end();
        }
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export async function launch() {
    // As root (CI), chromium runs only without its sandbox.
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return chromium.launch({ executablePath: '/usr/bin/chromium', args });
}

// A phone: portrait, touch, two device pixels per CSS pixel.
export const kPhone = { viewport: { width: 390, height: 780 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Opens the page in a context (one per player: its own storage) and waits for
// the start screen, or the level a ?play= query starts. Console lines are
// kept. `prepare` gets the page before it loads.
export async function open(context, url, prepare = async () => {}) {
    const page = await context.newPage();
    await prepare(page);
    page.lines = [];
    page.on('console', m => page.lines.push(m.text()));
    page.on('pageerror', e => page.lines.push(`ERROR page: ${e.message}`));
    await page.goto(url);
    await page.waitForFunction(() => window.rescueTales && window.rescueTales.stats.startScreenMs !== null, null,
        { timeout: 20000 });
    return page;
}

export const report = page => page.evaluate(() => window.rescueTales.report());
export const errors = page => page.lines.filter(l => l.startsWith('ERROR'));

// Waits (in the page's time) until the game's report satisfies `test`.
export async function until(page, test, what, seconds = 15) {
    const deadline = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < deadline) {
        last = await report(page);
        if (test(last)) return last;
        await page.waitForTimeout(50);
    }
    throw new Error(`${what} did not happen within ${seconds} s; the game reports ${JSON.stringify(last)}`);
}

// Where a node's centre is on the page, in CSS pixels; fails when a touch
// there would not land on it.
export async function locate(page, path) {
    const at = await page.evaluate(path => {
        const where = window.rescueTales.whereIs(path);
        if (where.error) return where;
        const canvas = document.getElementById('game'), r = canvas.getBoundingClientRect();
        return { ...where, cssX: r.left + where.x * r.width / canvas.width, cssY: r.top + (canvas.height - where.y) * r.height / canvas.height };
    }, path);
    if (at.error) throw new Error(at.error);
    if (!at.active || !at.takesTouch) throw new Error(`${path} cannot take a touch: it lands on "${at.hit}"`);
    return at;
}

// A canvas point (units, y up, 0 at the centre) on the page, in CSS pixels.
export function onPage(page, [x, y]) {
    return page.evaluate(([x, y]) => {
        const canvas = document.getElementById('game'), r = canvas.getBoundingClientRect();
        const scale = Math.min(canvas.width / 1080, canvas.height / 1920), px = r.width / canvas.width;
        return { x: r.left + (canvas.width / 2 + x * scale) * px, y: r.top + (canvas.height / 2 - y * scale) * px };
    }, [x, y]);
}

// One finger through canvas points, a frame a point, then lifted.
export async function stroke(page, points) {
    const cdp = await page.context().newCDPSession(page);
    const at = [];
    for (const p of points) at.push(await onPage(page, p));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at[0], id: 0 }] });
    for (const p of at.slice(1)) {
        await page.waitForTimeout(1000 / 60);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...p, id: 0 }] });
    }
    await page.waitForTimeout(1000 / 60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
}

export async function tap(page, path) {
    const at = await locate(page, path);
    await page.touchscreen.tap(at.cssX, at.cssY);
}

// Two fingers on a node through the browser's own touch input, as a script's
// pinch puts them: the first holds the node's centre, the second starts 200
// canvas units away (or further, for a long closing pinch) and moves by delta.
export async function pinch(page, path, delta, seconds = 0.3) {
    const at = await locate(page, path);
    const unit = await page.evaluate(() => {
        const canvas = document.getElementById('game'), r = canvas.getBoundingClientRect();
        return Math.min(canvas.width / 1080, canvas.height / 1920) * r.width / canvas.width;  // CSS pixels per unit
    });
    const cdp = await page.context().newCDPSession(page);
    const start = Math.max(200, 40 - delta);
    const points = apart => [{ x: at.cssX, y: at.cssY, id: 0 }, { x: at.cssX + apart * unit, y: at.cssY, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(start) });
    const steps = Math.max(2, Math.round(seconds * 60));
    for (let k = 1; k <= steps; ++k) {
        await page.waitForTimeout(1000 / 60);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(start + delta * k / steps) });
    }
    await page.waitForTimeout(1000 / 60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
}

// Plays a walkthrough line's steps that a finger can play (taps, pinches, waits).
export async function playSteps(page, steps) {
    for (const step of steps) {
        if (step.tap) await tap(page, step.tap);
        else if (step.pinch) await pinch(page, step.pinch, step.delta, step.seconds);
        else if (step.wait) await page.waitForTimeout(step.wait * 1000);
        else throw new Error(`the browser tests play no step like ${JSON.stringify(step)}`);
        await page.waitForTimeout(250);
    }
}

// The phone's motion sensors, set by the browser's own sensor emulation:
// devicemotion then reports `accelerometer` (m/s², gravity included). They
// must be in place before the page listens.
export async function emulateMotion(page) {
    const cdp = await page.context().newCDPSession(page);
    for (const type of ['accelerometer', 'linear-acceleration', 'gyroscope'])
        await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type });
    const read = (type, x, y, z) => cdp.send('Emulation.setSensorOverrideReadings', { type, reading: { xyz: { x, y, z } } });
    await read('linear-acceleration', 0, 0, 0);
    await read('gyroscope', 0, 0, 0);
    return { accelerometer: (x, y, z) => read('accelerometer', x, y, z) };
}

export async function walkthrough(world, level) {
    return JSON.parse(await readFile(join(top, 'assets', 'walkthroughs', world, `${level}.json`), 'utf8'));
}

export async function screenshot(page, name) {
    await mkdir(screens, { recursive: true });
    const file = join(screens, `${name}.png`);
    await page.screenshot({ path: file });
    return file;
}
