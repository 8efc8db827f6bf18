// What every browser test shares: a test that fails on any console error,
// page error or request to another origin; the page driven by the desktop's
// component names, checked by axe-core in every state the steps reach; and
// the desktop's own answers for the same steps.
import { test as base, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// axe-core runs inside the page. The site's Content-Security-Policy allows
// no script of another source, so it is evaluated there the way the tests'
// own scripts are.
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
// WCAG 2.1 A and AA, WCAG 2.2 AA (the target size) and axe's best practices
// (landmarks, the page's heading).
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
// The states this worker has found clean, by their look (see stateKey): a
// state that many tests pass through is checked once.
const cleanStates = new Set();

// The desktop's answers: the native program runs the same steps on the
// desktop's session and writes its picture files with the desktop's writer.
export function desktop(separator, steps, outer = { width: 800, height: 608 }) {
    const program = process.env.KUBELN_DESKTOP_REFERENCE ||
        path.join(root, 'build/test/tests/web/desktop_reference');
    if (!fs.existsSync(program)) {
        throw new Error(`${program} is missing: build it with ` +
            '`cmake --preset test && ninja -C build/test desktop_reference`');
    }
    const out = execFileSync(program,
        [separator, String(outer.width), String(outer.height), ...steps], { encoding: 'utf8' });
    return JSON.parse(out);
}

// The desktop's picture file for the steps, as bytes.
export function desktopPictureFile(separator, steps, outer) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kubeln-reference-'));
    try {
        const file = path.join(dir, 'plot.bmp');
        const answer = desktop(separator, [...steps, `save:${file}`], outer);
        if (answer.errors.length) throw new Error(`desktop: ${answer.errors.join(' ')}`);
        return fs.readFileSync(file);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

// The pixels of a 24-bit bottom-up BMP as RGBA rows from the top.
export function bmpPixels(bytes) {
    const offset = bytes.readUInt32LE(10);
    const width = bytes.readInt32LE(18);
    const height = bytes.readInt32LE(22);
    expect(bytes.readUInt16LE(28)).toBe(24);
    const rowSize = Math.ceil((width * 3) / 4) * 4;
    const rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y) {
        const row = offset + (height - 1 - y) * rowSize;
        for (let x = 0; x < width; ++x) {
            const at = (y * width + x) * 4;
            rgba[at] = bytes[row + x * 3 + 2];
            rgba[at + 1] = bytes[row + x * 3 + 1];
            rgba[at + 2] = bytes[row + x * 3];
            rgba[at + 3] = 255;
        }
    }
    return { width, height, rgba };
}

// The pixels of a screenshot's PNG (8 bits a channel, RGB or RGBA, not
// interlaced) as RGBA rows from the top.
export function pngPixels(png) {
    let width = 0;
    let height = 0;
    let channels = 0;
    const parts = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at);
        const kind = png.toString('latin1', at + 4, at + 8);
        const body = png.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            expect([body[8], body[12]], 'bit depth and interlace').toEqual([8, 0]);
            channels = { 2: 3, 6: 4 }[body[9]];
            expect(channels, 'colour type').toBeDefined();
        } else if (kind === 'IDAT') {
            parts.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(parts));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4, 255);
    let above = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? row[i - channels] : 0;
            const b = above[i];
            const c = i >= channels ? above[i - channels] : 0;
            const p = a + b - c;
            const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
            row[i] += [0, a, b, (a + b) >> 1, paeth][filter];
        }
        for (let x = 0; x < width; ++x) row.copy(rgba, (y * width + x) * 4, x * channels, x * channels + channels);
        above = row;
    }
    return { width, height, rgba };
}

// The page under test, found by the desktop's component names.
export class Kubeln {
    constructor(page) {
        this.page = page;
    }

    el(id) {
        return this.page.locator(`[id="${id}"]`);
    }

    // Loads the page and waits until the program takes commands.
    async open() {
        await this.page.goto('/');
        await this.ready();
        await this.expectAccessible('the start page');
    }

    // No finding of axe-core in the page as it is now; `state` names it in
    // the failure. A state this worker found clean before is not checked
    // again, unless `always`.
    async expectAccessible(state, { always = false } = {}) {
        const page = this.page;
        const key = await page.evaluate(() => {
            const shown = [...document.querySelectorAll('[id]')]
                .filter((el) => el.checkVisibility()).map((el) => el.id);
            const focused = document.activeElement ? document.activeElement.id : '';
            const hovered = [...document.querySelectorAll(':hover')].map((el) => el.id).at(-1);
            return JSON.stringify([shown, focused, hovered, innerWidth, innerHeight, devicePixelRatio]);
        });
        if (!always && cleanStates.has(key)) return;
        if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
        const violations = await page.evaluate(async (tags) => {
            const result = await window.axe.run(document, {
                runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'],
            });
            return result.violations.map((violation) => ({
                rule: violation.id,
                impact: violation.impact,
                nodes: violation.nodes.map((node) => ({
                    target: node.target.join(' '), why: node.failureSummary,
                })),
            }));
        }, axeTags);
        expect(violations, `axe-core's findings on ${state}`).toEqual([]);
        cleanStates.add(key);
    }

    async ready() {
        await this.page.waitForFunction(
            () => window.kubeln && window.kubeln.ready, null, { timeout: 15_000 });
        await this.page.evaluate(() => window.kubeln.ready);
    }

    // A menu command by its item's component name, through the menu as a
    // user picks it.
    async command(id) {
        const item = this.el(id);
        if (!(await item.isVisible())) {
            // The title of the menu that holds it.
            const menu = await item.evaluate((el) => el.closest('.menu').querySelector('.menu-title').id);
            await this.el(menu).click();
        }
        await item.click();
        await this.expectAccessible(`the page after "${await item.textContent()}"`);
    }

    // A field's text, typed as a user would.
    async setField(id, text) {
        await this.el(id).fill(text);
    }

    async fieldTexts(ids) {
        const texts = {};
        for (const id of ids) texts[id] = await this.el(id).inputValue();
        return texts;
    }

    // "Simulieren", then "Kubeln", and wait until the run panel goes.
    async run() {
        await this.command('Simulieren');
        await this.el('Button1').click();
        await expect(this.el('Button1')).toBeHidden({ timeout: 20_000 });
        await this.expectAccessible('the page after a run');
    }

    // A run, then its cumulative plot with the readout in the menu bar: where
    // the zoom and keyboard cases begin.
    async showCumulativePlot() {
        await this.open();
        await this.run();
        await this.command('Summenheufigkeit');
        await expect(this.el('xxx')).toBeVisible();
    }

    // The caption a control or item shows: a check box's label, a group
    // box's legend, otherwise its own text.
    async caption(id) {
        return this.el(id).evaluate((el) => {
            if (el.labels && el.labels.length) return el.labels[0].textContent.trim();
            const legend = el.querySelector(':scope > legend, :scope > .legend');
            if (legend) return legend.textContent.trim();
            return el.textContent.trim();
        });
    }

    // The plot picture as it is on screen: its size in CSS pixels, its size
    // in pixels, how many of them are not white and the SHA-256 of its RGBA
    // bytes, read from the canvas that shows it. With `pixels`, the RGBA
    // bytes themselves.
    async picture({ pixels = false } = {}) {
        const shown = await this.el('Image1').evaluate(async (el, pixels) => {
            const box = el.getBoundingClientRect();
            const data = el.getContext('2d').getImageData(0, 0, el.width, el.height).data;
            let ink = 0;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] !== 255 || data[i + 1] !== 255 || data[i + 2] !== 255) ++ink;
            }
            const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
            let rgba = null;
            if (pixels) {
                let binary = '';
                for (let i = 0; i < data.length; i += 0x8000) {
                    binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
                }
                rgba = btoa(binary);
            }
            return {
                cssWidth: box.width, cssHeight: box.height, width: el.width, height: el.height,
                ink, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''),
                rgba,
            };
        }, pixels);
        if (shown.rgba) shown.rgba = Buffer.from(shown.rgba, 'base64');
        return shown;
    }

    // The picture on screen has the desktop's pixels (bmpPixels of its file).
    async expectPicture(reference, what) {
        const shown = await this.picture();
        expect([shown.width, shown.height], what).toEqual([reference.width, reference.height]);
        const want = createHash('sha256').update(reference.rgba).digest('hex');
        if (shown.sha256 === want) return;
        // Say where they differ.
        const { rgba } = await this.picture({ pixels: true });
        let differ = 0;
        let first = null;
        for (let i = 0; i < rgba.length; i += 4) {
            if (rgba.compare(reference.rgba, i, i + 3, i, i + 3) !== 0) {
                if (!first) first = [(i / 4) % reference.width, Math.floor(i / 4 / reference.width)];
                ++differ;
            }
        }
        expect(differ, `${what}: pixels unlike the desktop's, the first at ${first}`).toBe(0);
    }

    // Mouse on the plot at PaintBox1 client coordinates.
    async pointAt(x, y) {
        const box = await this.el('PaintBox1').boundingBox();
        return { x: box.x + x, y: box.y + y };
    }
    async move(x, y) {
        const at = await this.pointAt(x, y);
        await this.page.mouse.move(at.x, at.y);
    }
    async press(x, y) {
        await this.move(x, y);
        await this.page.mouse.down();
    }
    async release(x, y) {
        await this.move(x, y);
        await this.page.mouse.up();
    }

    // A finger dragged over the plot from one point to another (PaintBox1
    // coordinates), through the point half way.
    async touchDrag([fromX, fromY], [toX, toY]) {
        const session = await this.page.context().newCDPSession(this.page);
        const touch = async (type, x, y) => {
            const at = x === undefined ? null : await this.pointAt(x, y);
            await session.send('Input.dispatchTouchEvent',
                { type, touchPoints: at ? [{ x: at.x, y: at.y }] : [] });
        };
        await touch('touchStart', fromX, fromY);
        await touch('touchMove', (fromX + toX) / 2, (fromY + toY) / 2);
        await touch('touchMove', toX, toY);
        await touch('touchEnd');
        await session.detach();
    }

    // The page's own save dialog: types the name and confirms it.
    async chooseFileName(name) {
        const dialog = this.el('SaveDialog1');
        await expect(dialog).toBeVisible();
        await this.expectAccessible('the file name box');
        await this.el('saveName').fill(name);
        await expect(this.el('saveOk')).toHaveText('Speichern');
        await this.el('saveOk').click();
        await expect(dialog).toBeHidden();
    }

    // The modal box the page shows at an error, and its OK button.
    errorBox() {
        return this.el('errorBox');
    }
    async closeErrorBox() {
        const ok = this.el('errorOk');
        await expect(ok).toHaveText('OK');
        await this.expectAccessible('the error box');
        await ok.click();
        await expect(this.errorBox()).toBeHidden();
    }
}

export const test = base.extend({
    // The decimal separator of the browser's language.
    separator: async ({ locale }, use) => {
        await use(new Intl.NumberFormat(locale).format(0.1).includes(',') ? ',' : '.');
    },

    // Any console error, uncaught page error or request that leaves the
    // site's origin fails the test.
    faults: [async ({ page, baseURL }, use) => {
        const faults = [];
        const origin = new URL(baseURL).origin;
        page.on('console', (message) => {
            if (message.type() === 'error') faults.push(`console: ${message.text()}`);
        });
        page.on('pageerror', (error) => faults.push(`page error: ${error.message}`));
        page.on('request', (request) => {
            const url = request.url();
            if (/^(data|blob):/.test(url)) return;
            if (new URL(url).origin !== origin) faults.push(`request to another origin: ${url}`);
        });
        await use(faults);
        expect(faults, 'console errors, page errors and foreign requests').toEqual([]);
    }, { auto: true }],

    kubeln: async ({ page }, use) => {
        await use(new Kubeln(page));
    },
});

export { expect };
