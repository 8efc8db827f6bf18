// Once loaded, the page works without the network.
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
