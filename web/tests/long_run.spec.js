// A long run shows a progress box with "Abbrechen"; the page answers while
// the run goes on, and "Abbrechen" stops it.
import { test, expect } from './kubeln.js';

test('a long run is cancelled while the page stays responsive', async ({ kubeln }) => {
    await kubeln.open();
    await kubeln.command('Simulieren');
    // Far more than anyone waits for: ten million experiments of 1000 throws.
    await kubeln.setField('Edit2', '1000');
    await kubeln.setField('Edit3', '10000000');
    await kubeln.el('Button1').click();
    const cancel = kubeln.el('progressCancel');
    await expect(kubeln.el('progressBox')).toBeVisible({ timeout: 5_000 });
    await expect(cancel).toHaveText('Abbrechen');
    await kubeln.expectAccessible('the progress box');

    // While it runs the page takes events: a frame is drawn and a script of
    // the test's own gets its turn soon, where a run that held the thread
    // would keep both waiting for many seconds. The bound leaves room for a
    // loaded machine.
    const answered = await kubeln.page.evaluate(() => Promise.race([
        new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(true), 0))),
        new Promise((resolve) => setTimeout(() => resolve(false), 3000)),
    ]));
    expect(answered).toBe(true);
    // The progress bar moves on: the run and the page take turns.
    const bar = kubeln.page.locator('#progressBox progress');
    const first = await bar.evaluate((el) => el.value);
    await expect.poll(() => bar.evaluate((el) => el.value), { timeout: 10_000 })
        .toBeGreaterThan(first);
    await expect(cancel).toBeVisible();

    await cancel.click();
    await expect(kubeln.el('progressBox')).toBeHidden({ timeout: 5_000 });
    // A cancelled run ends like a failed one: the run panel stays, nothing
    // to evaluate.
    await expect(kubeln.el('Button1')).toBeVisible();
    await expect(kubeln.el('Histogramm')).toBeDisabled();

    // The next, short run completes.
    await kubeln.setField('Edit2', '100');
    await kubeln.setField('Edit3', '300');
    await kubeln.el('Button1').click();
    await expect(kubeln.el('Button1')).toBeHidden({ timeout: 10_000 });
    await expect(kubeln.el('Histogramm')).toBeEnabled();
});
