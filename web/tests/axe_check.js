// axe-core in the page, for the states the tests reach: served as a file of
// the site's own origin, so that the page's Content-Security-Policy, which
// allows no inline script, stays as it is. The spec files that use it block
// the service worker, which would answer that request itself.
import { expect } from '@playwright/test';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const axePath = require.resolve('axe-core/axe.min.js');
const axeUrl = '/axe-core-for-tests.js';

// WCAG 2.1 A and AA, and 2.2 AA with its target size.
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

export async function expectNoAxeViolations(page, what) {
    await page.route(`**${axeUrl}`, (route) =>
        route.fulfill({ path: axePath, contentType: 'text/javascript' }));
    if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ url: axeUrl });
    const result = await page.evaluate(
        (values) => window.axe.run(document, { runOnly: { type: 'tag', values } }), tags);
    const found = result.violations.map((v) =>
        `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
    expect(found, `axe-core on ${what}`).toEqual([]);
    // The rules ran over the plot layer and the readout.
    const checked = [...result.passes, ...result.incomplete, ...result.inapplicable].map((r) => r.id);
    expect(checked).toContain('target-size');
}
