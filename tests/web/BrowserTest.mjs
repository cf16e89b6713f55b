// The browser build in headless Chromium, driven over the DevTools protocol:
//   node --experimental-websocket tests/web/BrowserTest.mjs PAGE_DIR [SCREENSHOT_DIR]
// It serves PAGE_DIR on 127.0.0.1 and checks, from the page's pixels and console, that the
// game renders in portrait and landscape, that a key and a touch reach it, and that the
// settings the game stored are there again after a reload.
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
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const pageUrl = `http://127.0.0.1:${server.address().port}/index.html`;

// --- Chromium and a DevTools session ------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'deepbreath-web-'));
const flags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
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

// --- The runs ----------------------------------------------------------------------------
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
const readSettings = "(() => { try { return Module.FS.readFile('/store/settings.json', { encoding: 'utf8' }); } catch (e) { return ''; } })()";

try {
    const target = await send('Target.createTarget', { url: 'about:blank' });
    sessionId = (await send('Target.attachToTarget', { targetId: target.targetId, flatten: true })).sessionId;
    await send('Runtime.enable');
    await send('Page.enable');

    // Portrait phone, with touch.
    check(await Open(390, 844, true), 'the page loads its data and starts the game (portrait)');
    await sleep(14000); // the splash and the logo, slow under a software renderer
    const intro = await Screenshot('portrait-intro');
    check(intro.width === 390 && Colours(intro) >= 48, `the game renders (portrait: ${Colours(intro)} colours)`);
    await Key('Space', ' ', 32); // the first stroke starts the dive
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
    const stored = await evaluate(readSettings);
    console.log(`settings before the reload: ${stored || '(none)'}`);

    // Landscape desktop, reloaded: the store comes back from the browser's storage.
    check(await Open(1280, 720, false), 'the page loads again (landscape)');
    check(stored !== '' && (await evaluate(readSettings)) === stored, 'the stored settings survive the reload');
    await sleep(8000);
    const landscape = await Screenshot('landscape-intro');
    check(landscape.width === 1280 && Colours(landscape) >= 48, `the game renders (landscape: ${Colours(landscape)} colours)`);
} catch (e) {
    check(false, 'the browser session: ' + e.message);
} finally {
    // The game's warnings reach the console as errors too; only its errors and uncaught
    // exceptions fail the test.
    const errors = consoleLines.filter((l) => l.type === 'exception' || /^(error|Aborted)/.test(l.text));
    for (const l of consoleLines) console.log(`console ${l.type}: ${l.text}`);
    check(errors.length === 0, `no errors in the console (${errors.length})`);
    socket.close();
    const exited = new Promise((r) => browser.on('exit', r));
    browser.kill();
    await exited;
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
