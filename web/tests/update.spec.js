// A new version of the site on the host reaches the next load, whole, from
// a host that sends old dates and no Cache-Control (which the browser's HTTP
// cache takes for fresh); a page that is open keeps its version and its
// work, and a host half way through copying the new version shows none of
// it.
import { test as base, expect, Kubeln } from './kubeln.js';
import { serveFolder } from './static_server.js';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const versionOf = (site) =>
    fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const VERSION = '(\w+)'/)[1];

const test = base.extend({
    // The built site, and a new version of it built the same way from
    // sources with a changed page and style sheet, both marked "B".
    sites: [async ({}, use) => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kubeln-update-'));
        const source = path.join(dir, 'source');
        fs.cpSync(path.join(root, 'web/site'), source, { recursive: true });
        const page = path.join(source, 'index.html');
        fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<meta charset="utf-8">',
            '<meta charset="utf-8">\n<meta name="kubeln-test-version" content="B">'));
        fs.appendFileSync(path.join(source, 'kubeln.css'), '\n:root { --kubeln-test-version: B; }\n');
        const built = path.join(dir, 'site');
        execFileSync(process.env.KUBELN_CMAKE || 'cmake', [`-DSOURCE_DIR=${source}`,
            `-DMODULE_DIR=${process.env.KUBELN_SITE_DIR}`, `-DSITE_DIR=${built}`,
            `-DICON_DIR=${path.join(root, 'app/icons')}`, `-DNODE=${process.execPath}`,
            `-DPAGE_PARTS=${process.env.KUBELN_PAGE_PARTS ||
                path.join(root, 'build/wasm/web/kubeln_page_parts.js')}`,
            '-P', path.join(root, 'web/make_site.cmake')]);
        const A = { folder: process.env.KUBELN_SITE_DIR, version: versionOf(process.env.KUBELN_SITE_DIR) };
        // A host half way through copying B: its style sheet is still A's.
        const half = path.join(dir, 'half');
        fs.cpSync(built, half, { recursive: true });
        fs.copyFileSync(path.join(A.folder, 'kubeln.css'), path.join(half, 'kubeln.css'));
        await use({ A, B: { folder: built, version: versionOf(built) }, half });
        fs.rmSync(dir, { recursive: true, force: true });
    }, { scope: 'worker' }],

    // A host of its own for each test, serving A with dates 30 days old.
    host: async ({ sites }, use) => {
        const host = await serveFolder(sites.A.folder, { ageDays: 30 });
        await use(host);
        await host.close();
    },
    baseURL: async ({ host }, use) => {
        await use(host.url);
    },
});

// Which version the page shows, by its own text, by its style sheet and by
// the names of every file it loaded.
function shown(page) {
    return page.evaluate(() => {
        const mark = document.querySelector('meta[name="kubeln-test-version"]');
        const style = getComputedStyle(document.documentElement)
            .getPropertyValue('--kubeln-test-version').trim();
        const files = performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
            .filter((url) => url.origin === location.origin && url.pathname !== '/sw.js');
        return {
            page: mark ? mark.content : 'A',
            style: style || 'A',
            files: [...new Set(files.map((url) => url.searchParams.get('v')))],
        };
    });
}
const showing = (name, sites) => ({ page: name, style: name, files: [sites[name].version] });

// Waits until the service worker controls the page.
async function kept(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
        { timeout: 10_000 });
}

test('the next load after an update shows the new version, all of it', async ({ kubeln, page, host, sites }) => {
    await kubeln.open();
    await kept(page);
    // From the worker's cache now, while the browser's cache holds A's
    // files as fresh.
    await page.reload();
    await kubeln.ready();
    expect(await shown(page)).toEqual(showing('A', sites));

    // Half way through the update the page stays A, whole.
    host.folder = sites.half;
    await page.reload();
    await kubeln.ready();
    expect(await shown(page)).toEqual(showing('A', sites));

    host.folder = sites.B.folder;
    host.requests.length = 0;
    await page.reload();
    await kubeln.ready();
    expect(await shown(page)).toEqual(showing('B', sites));
    // Its files came from the host.
    for (const name of ['kubeln.css', 'kubeln.js', 'kubeln_web.wasm']) {
        expect(host.requests, name).toContain(`GET /${name}?v=${sites.B.version}`);
    }
    await kubeln.run();
    await kubeln.command('Histogramm');
    await expect(kubeln.el('Image1')).toBeVisible();
});

test('an open page keeps its version and its work; the next tab shows the new one', async ({ kubeln, page, host, sites, context }) => {
    await kubeln.open();
    await kept(page);
    await kubeln.run();
    await kubeln.command('Summenheufigkeit');
    await kubeln.command('In1');
    await kubeln.press(400, 280);
    await kubeln.release(400, 280);
    await expect(kubeln.el('Edit1')).toHaveValue('9');
    await page.evaluate(() => {
        window.stillTheSamePage = true;
        window.newWorker = new Promise((resolve) =>
            navigator.serviceWorker.addEventListener('controllerchange', resolve));
    });

    host.folder = sites.B.folder;
    const next = await context.newPage();
    const second = new Kubeln(next);
    await second.open();
    expect(await shown(next)).toEqual(showing('B', sites));

    // The new version's worker takes over the open page, which goes on as
    // it was.
    await page.evaluate(() => window.newWorker);
    expect(await page.evaluate(() => window.stillTheSamePage)).toBe(true);
    await expect(kubeln.el('Edit1')).toHaveValue('9');
    await expect(kubeln.el('Image1')).toBeVisible();
    expect(await shown(page)).toEqual(showing('A', sites));
    // What it asks for now is still its own version's.
    const style = await page.evaluate((version) =>
        fetch(`kubeln.css?v=${version}`).then((response) => response.text()), sites.A.version);
    expect(style).not.toContain('--kubeln-test-version');
    await next.close();
});
