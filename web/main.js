// The page: loads the game's module and the text font, boots the game at the
// page's size, and runs it a frame at a time on requestAnimationFrame at the
// game's target rate, painting each frame into the canvas. The query string
// takes the command line's options: ?noads, ?play=Sara:3, ?autoplay (or
// ?autoplay=lose), ?seed=N, ?date=YYYY-MM-DD, ?store=memory, ?gallery. ?check plays
// every level's walkthrough instead, without painting.
import { Painter, kTextFont } from './painter.js';
import { Physics } from './physics.js';
import { connectInput } from './input.js';
import { Sound } from './sound.js';

const canvas = document.getElementById('game');
const status = document.getElementById('status');
const query = new URLSearchParams(location.search);
const stats = { loadMs: null, bootMs: null, firstFrameMs: null, startScreenMs: null, frames: 0, vibrations: 0 };
// For tools and tests: what the game reports, where its nodes are.
window.rescueTales = { stats };

function commandLine() {
    const args = [];
    if (query.has('noads')) args.push('--no-ads');
    if (query.has('gallery')) args.push('--gallery');
    for (const key of ['play', 'seed', 'date']) if (query.has(key)) args.push(`--${key}`, query.get(key));
    if (query.has('autoplay')) args.push('--autoplay', ...(query.get('autoplay') === 'lose' ? ['lose'] : []));
    if (query.get('store') === 'memory') args.push('--store', ':memory:');
    return args;
}

function show(text) {
    status.textContent = text;
    status.hidden = !text;
}

// The canvas in device pixels, so that it is sharp on high-DPI screens.
function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio)), h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
    }
}

// Vibration where the phone has a motor; elsewhere the game shows a ring.
function vibrate(milliseconds) {
    const phone = typeof navigator.vibrate === 'function' && matchMedia('(pointer: coarse)').matches;
    const felt = phone && navigator.vibrate(milliseconds);
    if (felt) stats.vibrations++;
    return felt;
}

async function loadFont() {
    const face = new FontFace(kTextFont, 'url(text.woff2)');
    document.fonts.add(await face.load());
}

function runCheck(M) {
    const count = M._rt_check_start();
    const results = [];
    window.rescueTales.check = { count, results, done: count < 0 };
    show(count < 0 ? 'The walkthroughs cannot be read (see the console)' : `Playing ${count} walkthrough lines...`);
    const next = () => {
        const line = M.UTF8ToString(M._rt_check_next());
        if (!line) {
            const failed = results.filter(r => r.startsWith('FAIL')).length;
            console.log(`walkthroughs: ${results.length - failed} passed, ${failed} failed`);
            show(`${results.length - failed} passed, ${failed} failed`);
            window.rescueTales.check.done = true;
            return;
        }
        results.push(line);
        console.log(line);
        setTimeout(next, 0);
    };
    if (count >= 0) setTimeout(next, 0);
}

async function boot() {
    const sound = new Sound();
    const rtHost = { sound, vibrate };
    const [M] = await Promise.all([
        createRescueTales({ rtHost, print: t => console.log(t), printErr: t => console.error(t) }),
        Box2D().then(box2d => { rtHost.physics = new Physics(box2d); }),
        loadFont(),
    ]);
    stats.loadMs = performance.now();
    if (query.has('check')) return runCheck(M);

    fitCanvas();
    const code = M.ccall('rt_open', 'number', ['string', 'number', 'number'],
        [JSON.stringify(commandLine()), canvas.width, canvas.height]);
    if (code !== 0) {
        show('The game could not start (the console says why).');
        return;
    }
    stats.bootMs = performance.now();
    const painter = new Painter(canvas, M);
    painter.paint();  // asks for the first screen's pictures now, not a frame later
    Object.assign(window.rescueTales, {
        report: () => JSON.parse(M.UTF8ToString(M._rt_report())),
        whereIs: path => JSON.parse(M.ccall('rt_where', 'string', ['string'], [path])),
        sound: () => sound.summary(),
    });
    connectInput(canvas, M, { onFirstGesture: () => sound.start(), onVisibility: visible => sound.setVisible(visible) });
    show('');

    // The display may refresh faster than the game runs: a frame is due once
    // its period has (nearly) passed since the last one was due.
    let due = 0;
    const tick = ms => {
        requestAnimationFrame(tick);
        const now = ms / 1000, period = 1 / Math.max(1, M._rt_target_frame_rate());
        if (now < due - 0.002) return;
        due = now - due > period ? now + period : due + period;
        fitCanvas();
        M._rt_screen(canvas.width, canvas.height);
        M._rt_frame(now);
        painter.paint();
        stats.frames++;
        if (stats.firstFrameMs === null) stats.firstFrameMs = performance.now();
        if (stats.startScreenMs === null && painter.complete) {
            stats.startScreenMs = performance.now();
            sound.prepare();  // once the first screen shows whole
            painter.preload();
        }
    };
    requestAnimationFrame(tick);
}

boot().catch(error => {
    console.error(`ERROR ${error && error.stack ? error.stack : error}`);
    show('The game could not start (the console says why).');
});
