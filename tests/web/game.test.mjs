// The browser build in real headless chromium, played as a phone plays it:
// touches, a two-finger pinch, the accelerometer, a reload, the page's storage;
// and ink in the prop gallery, drawn and falling on the page's physics.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
    emulateMotion, errors, kPhone, launch, locate, open, playSteps, report, screenshot, serve, stroke, tap, top, until,
    walkthrough,
} from './page.mjs';

const kStart = 'Main/UIManager/StartUI';
const kDesertIslandCard = `${kStart}/Carousel/Viewport/Content/DesertIsland`;
const kNextLevelBtn = 'Main/UIManager/NextUI/GamePassPanel/NextBtn';
const passed = r => r.screen === 'NextUI';

let server, browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

describe('a player on a phone', () => {
    let context, page;
    before(async () => {
        context = await browser.newContext(kPhone);
        page = await open(context, server.url);
    });
    after(() => context.close());

    test('the page boots to the start screen', async () => {
        const stats = await page.evaluate(() => window.rescueTales.stats);
        console.log(`# start screen shown ${Math.round(stats.startScreenMs)} ms after the page began loading ` +
            `(module and font ${Math.round(stats.loadMs)} ms, boot ${Math.round(stats.bootMs - stats.loadMs)} ms)`);
        const r = await report(page);
        assert.equal(r.screen, 'StartUI');
        assert.equal(r.state, 'None');
        await locate(page, kDesertIslandCard);
        // The simulated network's banner, once the network has started.
        await page.waitForFunction(() => !window.rescueTales.whereIs('AdBanner').error, null, { timeout: 5000 });
        console.log(`# screenshot ${await screenshot(page, 'start')}`);
        assert.deepEqual(errors(page), []);
    });

    test('a tap on the Desert Island card starts level 1, and its walkthrough\'s taps win it', async () => {
        await tap(page, kDesertIslandCard);
        const r = await until(page, r => r.state === 'Start' && r.screen === 'GameUI', 'level 1 starting');
        assert.deepEqual([r.world, r.level], ['Sara', 1]);
        await page.waitForTimeout(500);
        console.log(`# screenshot ${await screenshot(page, 'level')}`);
        await playSteps(page, (await walkthrough('Sara', 1)).win);
        await until(page, passed, 'the level-passed panel');
        assert.ok((await page.evaluate(() => window.rescueTales.stats.vibrations)) > 0, 'the win vibrates the phone');
        await page.waitForTimeout(800);  // the panel's entrance
        console.log(`# screenshot ${await screenshot(page, 'passed')}`);
        await tap(page, kNextLevelBtn);
        await until(page, r => r.store.SaraMAXPASS_LEVEL === 1, 'level 1 credited');
        assert.deepEqual(errors(page), []);
    });

    test('sound starts with the first tap, with the synthesised clips and the music loop', async () => {
        await page.waitForFunction(() => window.rescueTales.sound().playing.includes('music_loop'), null, { timeout: 10000 });
        const sound = await page.evaluate(() => window.rescueTales.sound());
        assert.equal(sound.context, 'running');
        assert.deepEqual(sound.clips, ['failure', 'music_loop', 'success', 'tap']);
    });

    test('a reload keeps the progress', async () => {
        const before = (await report(page)).store;
        await page.reload();
        await page.waitForFunction(() => window.rescueTales.stats.startScreenMs !== null);
        const r = await report(page);
        assert.equal(r.store.SaraMAXPASS_LEVEL, 1);
        assert.deepEqual(r.store, { ...before, ...r.store });
        assert.equal(r.level, 2, 'the next level is the current one');
    });
});

test('a two-finger pinch reaches the game: it shrinks the spider of Desert Island 3', async () => {
    const context = await browser.newContext(kPhone);
    const page = await open(context, `${server.url}?play=Sara:3&noads`);
    await until(page, r => r.state === 'Start' && r.level === 3, 'level 3 starting');
    await playSteps(page, (await walkthrough('Sara', 3)).win);
    await until(page, passed, 'the level-passed panel after the pinches');
    assert.deepEqual(errors(page), []);
    await context.close();
});

test('tilting the phone reaches the game: tilted left, the stone of Underground 12 rolls back', async () => {
    const context = await browser.newContext(kPhone);
    let motion;
    const page = await open(context, `${server.url}?play=Underground:12&noads`, async page => {
        motion = await emulateMotion(page);
        await motion.accelerometer(0, 0, 9.80665);  // lying flat, face up
    });
    await until(page, r => r.state === 'Start' && r.world === 'Underground', 'Underground 12 starting');
    await until(page, r => r.acceleration[2] < -0.99, 'the phone lying flat', 5);
    await page.waitForTimeout(1000);
    // Left edge down: the reading (gravity pushing back) points to +x.
    await motion.accelerometer(9.80665, 0, 0);
    const r = await until(page, r => r.acceleration[0] < -0.99, 'the tilt reaching the game', 5);
    assert.ok(Math.abs(r.acceleration[2]) < 0.01, `tilted onto its edge: ${r.acceleration}`);
    await page.waitForTimeout(1500);
    await motion.accelerometer(0, 0, 9.80665);
    await until(page, passed, 'the level-passed panel after the tilt');
    assert.deepEqual(errors(page), []);
    await context.close();
});

test('leaving the page and coming back is focus lost and regained: Underground 7 is won by it', async () => {
    const context = await browser.newContext(kPhone);
    const page = await open(context, `${server.url}?play=Underground:7&noads`);
    await until(page, r => r.state === 'Start' && r.world === 'Underground', 'Underground 7 starting');
    // Headless chromium keeps every page visible: the page's own visibility is set instead.
    const visible = shown => page.evaluate(shown => {
        Object.defineProperty(document, 'visibilityState', { value: shown ? 'visible' : 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, shown);
    for (const step of (await walkthrough('Underground', 7)).win) {
        if ('focus' in step) await visible(step.focus);
        else await playSteps(page, [step]);
    }
    await until(page, passed, 'the level-passed panel after two returns and the door');
    assert.deepEqual(errors(page), []);
    await context.close();
});

test('a Chinese phone reads the screens in Chinese, in the page\'s own font', async () => {
    const context = await browser.newContext({ ...kPhone, locale: 'zh-CN' });
    const page = await open(context, server.url);
    assert.ok(page.lines.some(l => /current language : Chinese/.test(l)), page.lines.join('\n'));
    assert.ok(await page.evaluate(() => document.fonts.check('32px RescueText', '荒岛营救故事')));
    console.log(`# screenshot ${await screenshot(page, 'start-zh')}`);
    assert.deepEqual(errors(page), []);
    await context.close();
});

test('ink drawn with a finger in the prop gallery shows, and falls on the page\'s Box2D', async () => {
    const context = await browser.newContext(kPhone);
    const page = await open(context, `${server.url}?gallery&noads`);
    // The gallery's own stroke (gallery/stroke.json), left to right into the little crate.
    const steps = JSON.parse(await readFile(join(top, 'assets', 'gallery', 'stroke.json'), 'utf8')).steps;
    const points = steps.map(s => (s.press || s.move || {}).at).filter(Boolean);
    await stroke(page, points);
    await page.waitForTimeout(200);
    console.log(`# screenshot ${await screenshot(page, 'gallery-ink')}`);
    const lines = (await report(page)).gallery.lines;
    assert.equal(lines.length, 1, JSON.stringify(lines));
    assert.ok(lines[0].points >= 2);
    await until(page, r => r.gallery.lines[0].pos[1] < -0.3, 'the line falling once the finger lets go', 5);
    assert.deepEqual(errors(page), []);
    await context.close();
});

test('?noads shows no banner', async () => {
    const context = await browser.newContext(kPhone);
    const page = await open(context, `${server.url}?noads`);
    await page.waitForTimeout(1500);  // past the network's start
    assert.match((await page.evaluate(() => window.rescueTales.whereIs('AdBanner'))).error, /no node AdBanner/);
    await context.close();
});

test('damaged progress: defaults, one console line, and the damaged text kept aside', async () => {
    const context = await browser.newContext(kPhone);
    await context.addInitScript(() => {
        if (!sessionStorage.getItem('damaged')) {
            sessionStorage.setItem('damaged', '1');
            localStorage.setItem('rescue-tales.progress', '{"SaraMAXPASS_LEVEL": 7, "CoinNum": "lots');
        }
    });
    const page = await open(context, server.url);
    const lines = errors(page);
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.match(lines[0], /^ERROR progress store localStorage "rescue-tales.progress" is unusable \(not JSON\); moved it to "rescue-tales.progress.corrupt-\d+"/);
    const r = await report(page);
    assert.equal(r.store.SaraMAXPASS_LEVEL, undefined);
    const aside = await page.evaluate(() => Object.keys(localStorage).filter(k => k.includes('.corrupt-')).map(k => localStorage.getItem(k)));
    assert.deepEqual(aside, ['{"SaraMAXPASS_LEVEL": 7, "CoinNum": "lots']);
    await context.close();
});

test('every walkthrough line replays in the browser build', { timeout: 600000 }, async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    page.on('console', m => { if (/^(PASS|FAIL|walkthroughs:)/.test(m.text())) console.log(`# ${m.text()}`); });
    await page.goto(`${server.url}?check`);
    await page.waitForFunction(() => window.rescueTales.check && window.rescueTales.check.done, null, { timeout: 600000, polling: 500 });
    const check = await page.evaluate(() => window.rescueTales.check);
    assert.ok(check.count > 0, 'walkthroughs found');
    assert.equal(check.results.length, check.count);
    assert.deepEqual(check.results.filter(r => !r.startsWith('PASS')), []);
    await context.close();
});
