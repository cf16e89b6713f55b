// The browser build in headless Chromium, driven over the DevTools protocol:
//   node --experimental-websocket tests/web/BrowserTest.mjs PAGE_DIR [SCREENSHOT_DIR]
// It serves PAGE_DIR on 127.0.0.1 and checks, from the page's pixels and console, that the
// page shows its preloading, that the game renders in portrait and landscape, that a key, a
// touch and a gamepad reach it, that sound starts with the first key, that Japanese and
// Chinese texts render, and that the settings the game stored are there after a reload.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageDir, shotDir] = process.argv.slice(2);
if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
    console.error(`BrowserTest: no page at "${pageDir}/index.html"; build it with ./web`);
    process.exit(2);
}
if (shotDir) fs.mkdirSync(shotDir, { recursive: true });
const failures = [];
function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- A static server for the page --------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
    const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
    const file = path.join(pageDir, name);
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
        'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const pageUrl = `http://127.0.0.1:${server.address().port}/index.html`;

// --- Chromium and a DevTools session ------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'deepbreath-web-'));
const flags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    // Sound may start only after a gesture, as in a browser people use.
    '--autoplay-policy=document-user-activation-required',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const browser = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'pipe'] });
const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    browser.stderr.on('data', (d) => {
        text += d;
        const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) resolve(m[1]);
    });
    browser.on('exit', () => reject(new Error('chromium exited: ' + text)));
    browser.on('error', (e) => reject(new Error(`chromium does not start (${e.message}); tools/web-deps.sh installs it`)));
});

const socket = new WebSocket(wsUrl);
await new Promise((r) => socket.addEventListener('open', r));
let nextId = 1;
const pending = new Map();
const consoleLines = [];
socket.addEventListener('message', (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && pending.has(msg.id)) {
        const { resolve, reject } = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
    } else if (msg.method === 'Runtime.consoleAPICalled') {
        consoleLines.push({ type: msg.params.type, text: msg.params.args.map((a) => a.value ?? a.description).join(' ') });
    } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        consoleLines.push({ type: 'exception', text: `${d.exception?.description ?? d.text} (${d.url ?? ''}:${d.lineNumber}:${d.columnNumber})` });
    }
});
let sessionId;
function send(method, params = {}) {
    const id = nextId++;
    socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}
async function evaluate(expression) {
    const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    return r.result.value;
}

// --- Pixels ------------------------------------------------------------------------------
function DecodePng(buffer) { // 8-bit RGB or RGBA, as Chromium writes them
    let pos = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (pos < buffer.length) {
        const length = buffer.readUInt32BE(pos), type = buffer.toString('ascii', pos + 4, pos + 8);
        const body = buffer.subarray(pos + 8, pos + 8 + length);
        if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); channels = body[9] === 6 ? 4 : 3; }
        if (type === 'IDAT') data.push(body);
        pos += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
    const out = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            out[y * stride + x] = (line[x] + predictor) & 255;
        }
    }
    return { width, height, channels, pixels: out };
}
async function Screenshot(name) {
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    if (shotDir) fs.writeFileSync(path.join(shotDir, name + '.png'), png);
    return DecodePng(png);
}
function Colours(image) { // distinct colours, 4 bits a channel
    const seen = new Set();
    for (let i = 0; i < image.pixels.length; i += image.channels)
        seen.add((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | image.pixels[i + 2] >> 4);
    return seen.size;
}
function Difference(a, b) { // mean absolute difference per channel, 0..255
    let sum = 0;
    for (let i = 0; i < a.pixels.length; i++) sum += Math.abs(a.pixels[i] - b.pixels[i]);
    return sum / a.pixels.length;
}

// --- What the test adds to the page -------------------------------------------------------
// Before the page's own scripts: a record of the progress bar's widths, and a synthetic
// gamepad behind the Gamepad API (standard mapping: 0 is A, 9 is Start), connected by
// __pad.connect() as a browser does at a pad's first button press.
const pageHooks = `
window.__fills = [];
document.addEventListener('DOMContentLoaded', () => {
    const fill = document.getElementById('fill');
    if (fill) new MutationObserver(() => window.__fills.push(fill.style.width)).observe(fill, { attributes: true });
});
(() => {
    const pad = { id: 'Synthetic pad', index: 0, connected: false, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => (pad.connected ? [pad] : []) });
    window.__pad = {
        connect() {
            pad.connected = true;
            pad.timestamp = performance.now();
            const event = new Event('gamepadconnected');
            Object.defineProperty(event, 'gamepad', { value: pad });
            window.dispatchEvent(event);
        },
        set(button, down) {
            pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
            pad.timestamp = performance.now();
        },
    };
})();
`;
const audioState = "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'";
const readSettings = "(() => { try { return Module.FS.readFile('/store/settings.json', { encoding: 'utf8' }); } catch (e) { return ''; } })()";
const padA = 0, padStart = 9;

// --- Driving the page --------------------------------------------------------------------
async function Open(width, height, touch) {
    await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: touch });
    await send('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
    await send('Page.navigate', { url: pageUrl });
    for (let i = 0; i < 120; i++) {
        if (await evaluate("document.getElementById('loading')?.className === 'done'").catch(() => false)) return true;
        await sleep(500);
    }
    return false;
}
async function Key(code, key, keyCode) {
    for (const type of ['keyDown', 'keyUp']) {
        await send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
        await sleep(100);
    }
}
async function Touch(x, y) {
    await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await sleep(150);
    await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x, y }] });
}
async function Pad(button) {
    await evaluate(`__pad.set(${button}, true)`);
    await sleep(200);
    await evaluate(`__pad.set(${button}, false)`);
}
// The picture once it stands still (menus over a paused game), or the last one after a while.
async function Settled(name) {
    let last = await Screenshot(name);
    for (let i = 0; i < 20; i++) {
        await sleep(400);
        const next = await Screenshot(name);
        if (Difference(last, next) < 0.5) return next;
        last = next;
    }
    return last;
}
async function WaitFor(expression, wanted, tries = 30) {
    let value;
    for (let i = 0; i < tries; i++) {
        value = await evaluate(expression).catch(() => undefined);
        if (value === wanted) break;
        await sleep(200);
    }
    return value;
}
// Bright pixels (text, outlines) in a box of the picture.
function LitShare(image, x0, x1) { // share of the pixels in columns x0..x1 that are not black
    let lit = 0, all = 0;
    for (let y = 0; y < image.height; y++)
        for (let x = x0; x < x1; x++, all++) {
            const i = (y * image.width + x) * image.channels;
            if (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 24) lit++;
        }
    return lit / all;
}
function Bright(image, x0, y0, x1, y1) {
    let count = 0;
    for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++) {
            const i = (y * image.width + x) * image.channels;
            if (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 600) count++;
        }
    return count;
}
function BoxDifference(a, b, x0, y0, x1, y1) {
    let sum = 0;
    for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++)
            for (let c = 0; c < 3; c++) {
                const i = (y * a.width + x) * a.channels + c;
                sum += Math.abs(a.pixels[i] - b.pixels[i]);
            }
    return sum / ((x1 - x0) * (y1 - y0) * 3);
}

// --- The runs ----------------------------------------------------------------------------
try {
    const target = await send('Target.createTarget', { url: 'about:blank' });
    sessionId = (await send('Target.attachToTarget', { targetId: target.targetId, flatten: true })).sessionId;
    await send('Runtime.enable');
    await send('Page.enable');
    await send('Network.enable');
    await send('Page.addScriptToEvaluateOnNewDocument', { source: pageHooks });

    // Portrait phone, with touch, over a slow line so that the preloading takes a while.
    await send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: -1 });
    check(await Open(390, 844, true), 'the page loads its data and starts the game (portrait)');
    await send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const fills = (await evaluate('window.__fills')).map((w) => parseFloat(w));
    check(fills.some((w) => w > 0 && w < 100) && fills.every((w, i) => i === 0 || w >= fills[i - 1]) && fills.at(-1) === 100,
        `the progress bar fills up as the data arrives (${fills.length} steps)`);
    await sleep(2000);
    const splash = await Screenshot('portrait-splash');
    await sleep(12000); // the splash and the logo, slow under a software renderer
    const intro = await Screenshot('portrait-intro');
    check(intro.width === 390 && Colours(intro) >= 48, `the game renders (portrait: ${Colours(intro)} colours)`);
    check(Difference(splash, intro) > 4, `the splash gives way to the game (${Difference(splash, intro).toFixed(1)})`);
    const soundBefore = await evaluate(audioState);
    await Key('Space', ' ', 32); // the first stroke starts the dive
    const soundAfter = await WaitFor(audioState, 'running');
    check(soundBefore === 'suspended' && soundAfter === 'running', `sound starts with the first key (${soundBefore}, then ${soundAfter})`);
    await sleep(4000);
    const playing = await Screenshot('portrait-play');
    await Key('Escape', 'Escape', 27);
    await sleep(1000);
    const paused = await Screenshot('portrait-paused');
    await sleep(1000);
    const pausedLater = await Screenshot('portrait-paused-later');
    check(Difference(playing, paused) > 4, `the pause key opens the pause screen (${Difference(playing, paused).toFixed(1)})`);
    check(Difference(paused, pausedLater) < Difference(playing, paused) / 2, 'the paused game stands still');
    await Touch(195, 277); // "Resume", the pause screen's first button at this size
    await sleep(1500);
    const resumed = await Screenshot('portrait-resumed');
    check(Difference(pausedLater, resumed) > 4, `a touch on "Resume" closes the pause screen (${Difference(pausedLater, resumed).toFixed(1)})`);

    // A gamepad: Start pauses, A takes the selected "Resume".
    await evaluate('__pad.connect()');
    await sleep(500);
    await Pad(padStart);
    const padPaused = await Settled('portrait-pad-paused');
    check(Difference(resumed, padPaused) > 4 && Difference(padPaused, pausedLater) < 4,
        `the gamepad's Start opens the pause screen (${Difference(resumed, padPaused).toFixed(1)})`);
    await Pad(padA);
    await sleep(1500);
    const padResumed = await Screenshot('portrait-pad-resumed');
    check(Difference(padPaused, padResumed) > 4, `the gamepad's A takes "Resume" (${Difference(padPaused, padResumed).toFixed(1)})`);

    // Japanese and Chinese, chosen in the language menu (which names every language in its
    // own script) and read on the pause screen behind it.
    await Key('Escape', 'Escape', 27);
    const english = await Settled('portrait-pause-english');
    const title = [110, 160, 280, 210], buttons = [60, 255, 330, 680], panel = [5, 720, 60, 840];
    const shown = {};
    for (const [language, x, y] of [['japanese', 96, 488], ['chinese', 294, 488]]) {
        await Touch(195, 506); // "Language"
        const menu = await Settled(`portrait-languages-${language}`);
        check(Bright(menu, x - 36, y - 12, x + 36, y + 14) > 40,
            `the language menu names ${language} in its script (${Bright(menu, x - 36, y - 12, x + 36, y + 14)} bright pixels)`);
        await Touch(x, y);
        await sleep(500);
        await Touch(195, 652); // "Back", under the menu's ten languages
        shown[language] = await Settled(`portrait-pause-${language}`);
        const picture = shown[language];
        check(BoxDifference(english, picture, ...panel) < 3 && Bright(picture, ...title) > 100 &&
            BoxDifference(english, picture, ...title) > 4 && BoxDifference(english, picture, ...buttons) > 2,
            `the pause screen reads in ${language} (${Bright(picture, ...title)} bright title pixels, ` +
            `${BoxDifference(english, picture, ...buttons).toFixed(1)} from English)`);
    }
    check(BoxDifference(shown.japanese, shown.chinese, ...buttons) > 2, 'Japanese and Chinese texts differ');
    const stored = await evaluate(readSettings);
    console.log(`settings before the reload: ${stored || '(none)'}`);

    // Landscape desktop, reloaded: the store comes back from the browser's storage.
    check(await Open(1280, 720, false), 'the page loads again (landscape)');
    // The orientation is the page's own at every start, and the game may store it again
    // before this reads the file: every other setting must come back as it was.
    const chosen = (text) => {
        if (!text) return '';
        const settings = JSON.parse(text);
        delete settings.ints.Orientation;
        return JSON.stringify(settings);
    };
    const reread = await evaluate(readSettings);
    check(stored !== '' && chosen(reread) === chosen(stored) && JSON.parse(reread).ints.Language === 7,
        'the stored settings (Chinese, the language last chosen, among them) survive the reload');
    await sleep(2000);
    await Screenshot('landscape-splash');
    await sleep(6000);
    await Screenshot('landscape-title'); // for the eye: the logo over the lake
    await sleep(6000);
    const landscape = await Screenshot('landscape-intro');
    check(landscape.width === 1280 && Colours(landscape) >= 48, `the game renders (landscape: ${Colours(landscape)} colours)`);
    await Key('Space', ' ', 32);
    await sleep(4000);
    const landscapePlay = await Screenshot('landscape-play');
    check(Difference(landscape, landscapePlay) > 8, `the first stroke starts the dive (landscape: ${Difference(landscape, landscapePlay).toFixed(1)})`);
    const edges = Math.min(LitShare(landscapePlay, 0, 128), LitShare(landscapePlay, 1152, 1280));
    check(edges > 0.5, `the game fills the landscape page, though portrait was stored (edges ${(100 * edges).toFixed(0)} % lit)`);
} catch (e) {
    check(false, 'the browser session: ' + e.message);
} finally {
    // The game's standard error reaches the console as errors, its notes among them; its
    // errors, its warnings (a font file that is missing, say) and uncaught exceptions fail the test.
    const errors = consoleLines.filter((l) => l.type === 'exception' || /^(error|warning|Aborted)/.test(l.text));
    for (const l of consoleLines) console.log(`console ${l.type}: ${l.text}`);
    check(errors.length === 0, `no errors or warnings in the console (${errors.length})`);
    socket.close();
    const exited = new Promise((r) => browser.on('exit', r));
    browser.kill();
    await exited;
    server.close();
    // Chromium's helper processes may still be writing the profile for a moment after the
    // main one has exited; a profile left behind in the temporary folder fails nothing.
    try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
        console.log(`note: the browser profile ${profile} stays behind (${e.code})`);
    }
}
console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
