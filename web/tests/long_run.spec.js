// A long run shows a progress box with "Abbrechen"; the page answers while
// the run goes on, and "Abbrechen" stops it.
import { test, expect, bmpPixels, desktopPictureFile } from './kubeln.js';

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

// The module's memory reaches 4 GiB. A list of 2^28 - 1 values, 8 bytes
// short of 2 GiB, is the longest one array holds there (the difference of
// two of its pointers must stay within 32 bits); with the rest of the
// program the memory then reaches past 2 GiB, where every later piece of
// it, the picture's too, lies. One value more is refused.
test('the longest list the module holds runs and plots; one more is refused', async ({ kubeln, separator }) => {
    test.setTimeout(180_000);
    await kubeln.open();
    await kubeln.command('Simulieren');
    // One throw an experiment: every T is 5.
    await kubeln.setField('Edit2', '1');
    await kubeln.setField('Edit3', String(2 ** 28 - 2));
    await kubeln.el('Button1').click();
    await expect(kubeln.el('Button1')).toBeHidden({ timeout: 150_000 });
    await kubeln.command('Histogramm');
    // The same picture as from ten million such experiments: one bar to 1.
    await kubeln.expectPicture(bmpPixels(desktopPictureFile(separator,
        ['Simulieren', 'Edit2=1', 'Edit3=10000000', 'Button1', 'Histogramm'])), 'the histogram');

    await kubeln.command('Simulieren');
    await kubeln.setField('Edit3', String(2 ** 28 - 1));
    await kubeln.el('Button1').click();
    await expect(kubeln.el('errorText')).toHaveText('Speicher reicht nicht aus.', { timeout: 30_000 });
    await kubeln.closeErrorBox();
});
