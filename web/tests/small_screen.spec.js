// Phones, smaller than the window: the page scrolls to every control, and no
// control, caption or text is cut off, on every page and in the boxes.
import { test, expect } from './kubeln.js';

// Whatever shows that is not whole where the page can be scrolled to: an
// element outside the page, one whose text overflows its box, one that
// scrolled into view is still not what lies at its centre.
function cutOff(page) {
    return page.evaluate(() => {
        const dialog = document.querySelector('dialog[open]');
        const scope = dialog || document.getElementById('app');
        const parts = [...scope.querySelectorAll(
            '.menu-title, .label, .edit, .check, .groupbox, .legend, button, input, select, label, p, progress, .memo')]
            .filter((el) => el.checkVisibility() && !el.closest('.menu-items'));
        const cut = [];
        for (const el of parts) {
            const name = el.id || el.dataset.for || el.textContent.trim().slice(0, 20);
            if (!(el instanceof HTMLInputElement) && el.tagName !== 'SELECT' &&
                (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1)) {
                cut.push(`${name}: its text overflows (${el.scrollWidth} x ${el.scrollHeight} in ` +
                    `${el.clientWidth} x ${el.clientHeight})`);
                continue;
            }
            el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
            // Only the page itself may have scrolled, and only where the
            // user can scroll it too.
            const scrolled = [];
            for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) {
                if (up.scrollLeft || up.scrollTop) scrolled.push(up);
            }
            const overflow = [document.documentElement, document.body]
                .map((part) => getComputedStyle(part).overflow).find((value) => value !== 'visible');
            if (scrolled.length || ((scrollX || scrollY) && /hidden|clip/.test(overflow || ''))) {
                cut.push(`${name}: only a script can scroll to it`);
                for (const part of scrolled) part.scrollTo(0, 0);
                continue;
            }
            const box = el.getBoundingClientRect();
            const view = document.documentElement;
            if (box.left < -0.5 || box.top < -0.5 || box.right > view.clientWidth + 0.5 ||
                box.bottom > view.clientHeight + 0.5) {
                if (box.width <= view.clientWidth && box.height <= view.clientHeight) {
                    cut.push(`${name}: out of reach at ${box.left},${box.top} to ${box.right},${box.bottom}`);
                }
                continue;
            }
            const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
            if (!hit || !(el.contains(hit) || hit.contains(el) || hit.closest('label') === el.closest('label'))) {
                cut.push(`${name}: covered by ${hit ? hit.id || hit.tagName : 'nothing'}`);
            }
        }
        window.scrollTo(0, 0);
        return cut;
    });
}

// Phones upright and one on its side; upright the settings reach past the
// screen's right edge.
for (const [phone, viewport, deviceScaleFactor, upright] of [
    ['390 x 844', { width: 390, height: 844 }, 3, true],
    ['320 x 568', { width: 320, height: 568 }, 2, true],
    ['568 x 320', { width: 568, height: 320 }, 2, false]]) {
    test.describe(`a phone of ${phone}`, () => {
        test.use({ viewport, deviceScaleFactor, isMobile: true, hasTouch: true });

        test('every page and box shows whole within the scrolled page', async ({ kubeln }) => {
            await kubeln.open();
            expect(await cutOff(kubeln.page), 'the start page').toEqual([]);
            await kubeln.command('fenster');
            expect(await cutOff(kubeln.page), '"Einstellung"').toEqual([]);
            const page = () => kubeln.page.evaluate(() => [document.documentElement.scrollWidth,
                document.documentElement.clientWidth]);
            if (upright) expect((await page())[0], 'the page scrolls').toBeGreaterThan((await page())[1]);
            await kubeln.command('Simulieren');
            expect(await cutOff(kubeln.page), '"Simulieren"').toEqual([]);
            await kubeln.setField('Edit2', 'abc');
            await kubeln.el('Button1').click();
            await expect(kubeln.errorBox()).toBeVisible();
            expect(await cutOff(kubeln.page), 'the error box').toEqual([]);
            await kubeln.closeErrorBox();
            await kubeln.setField('Edit2', '100');
            await kubeln.el('Button1').click();
            await expect(kubeln.el('Button1')).toBeHidden();
            for (const [command, what] of [['mittestreu', '"m und s"'], ['Statistik1', '"Statistik"'],
                ['Help1', '"Help"'], ['verursacher1', '"Urheber"'], ['Histogramm', '"Histogramm"']]) {
                await kubeln.command(command);
                expect(await cutOff(kubeln.page), what).toEqual([]);
            }
            await kubeln.command('saveas');
            await expect(kubeln.el('SaveDialog1')).toBeVisible();
            expect(await cutOff(kubeln.page), 'the file name box').toEqual([]);
            await kubeln.el('saveCancel').click();

            // The plot still takes the viewport's size.
            const shown = await kubeln.picture();
            expect(shown.cssWidth).toBe(viewport.width);
        });
    });
}
