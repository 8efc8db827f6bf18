// Once loaded, the page works without the network, and it can be installed as an app.
import { test, expect } from './kubeln.js';

test('the page works offline after its first load', async ({ kubeln, context }) => {
    await kubeln.open();
    // The service worker has taken the site's files.
    const active = await kubeln.page.evaluate(() => Promise.race([
        navigator.serviceWorker.ready.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 10_000)),
    ]));
    expect(active, 'a service worker is active').toBe(true);
    await context.setOffline(true);
    try {
        await kubeln.page.reload();
        await kubeln.ready();
        await kubeln.run();
        await kubeln.command('fehler1');
        const shown = await kubeln.picture();
        expect([shown.width, shown.height]).toEqual([800, 560]);
        expect(shown.ink).toBeGreaterThan(2000);
    } finally {
        await context.setOffline(false);
    }
});

test('the manifest offers the icon in the sizes an installed app takes', async ({ kubeln, page }) => {
    await kubeln.open();
    const href = await page.locator('link[rel="manifest"]').evaluate((link) => link.href);
    const manifest = await (await page.request.get(href)).json();
    const sizes = {};
    for (const icon of manifest.icons.filter((entry) => entry.type === 'image/png')) {
        const png = await (await page.request.get(new URL(icon.src, href).href)).body();
        expect(png.subarray(1, 4).toString('latin1'), icon.src).toBe('PNG');
        sizes[icon.sizes] = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
    }
    expect(sizes).toEqual({ '64x64': '64x64', '192x192': '192x192', '512x512': '512x512' });
});
