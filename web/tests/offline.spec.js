// Once loaded, the page works without the network.
import { test, expect } from './kubeln.js';

test('the page works offline after its first load', async ({ kubeln, context }) => {
    await kubeln.open();
    // The service worker has taken the site's files.
    await kubeln.page.evaluate(async () => {
        await navigator.serviceWorker.ready;
    });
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
