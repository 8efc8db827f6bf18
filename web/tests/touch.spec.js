// A tablet's touch screen, upright and on its side: a tap opens and
// switches menus as a click does, a tap on the plot is a move and a click at
// that point, a drag is the box.
import { test, expect, desktop } from './kubeln.js';

const rangeFields = ['Edit1', 'Edit4', 'Edit6', 'Edit7', 'Edit5', 'Edit12'];

for (const [orientation, viewport] of [['upright', { width: 810, height: 1080 }],
    ['on its side', { width: 1080, height: 810 }]]) {
    test.describe(`a tablet ${orientation}`, () => {
        test.use({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });

        test('a tap opens, switches and closes the menus', async ({ kubeln }) => {
            await kubeln.open();
            const open = async () => {
                const shown = [];
                for (const id of ['Datei1', 'Graphik1', 'INFOs1']) {
                    if (await kubeln.el(id).getAttribute('aria-expanded') === 'true') shown.push(id);
                }
                return shown;
            };
            await kubeln.el('Datei1').tap();
            expect(await open()).toEqual(['Datei1']);
            await expect(kubeln.el('Simulieren')).toBeVisible();
            await kubeln.el('Graphik1').tap();
            expect(await open()).toEqual(['Graphik1']);
            await expect(kubeln.el('fenster')).toBeVisible();
            await expect(kubeln.el('Simulieren')).toBeHidden();
            await kubeln.el('Graphik1').tap();
            expect(await open()).toEqual([]);
            await kubeln.el('Datei1').tap();
            await kubeln.el('Simulieren').tap();
            expect(await open()).toEqual([]);
            await expect(kubeln.el('Edit2')).toBeVisible();
        });

        test('a tap on the plot reads out and zooms there; a drag is the box', async ({ kubeln, separator }) => {
            await kubeln.open();
            await kubeln.el('Datei1').tap();
            await kubeln.el('Simulieren').tap();
            await kubeln.el('Button1').tap();
            await expect(kubeln.el('Button1')).toBeHidden();
            await kubeln.el('Graphik1').tap();
            await kubeln.el('Summenheufigkeit').tap();
            await expect(kubeln.el('xxx')).toBeVisible();
            const steps = ['Simulieren', 'Button1', 'Summenheufigkeit'];

            const tap = async (x, y) => {
                const at = await kubeln.pointAt(x, y);
                await kubeln.page.touchscreen.tap(at.x, at.y);
            };
            await tap(123, 45);
            const readout = desktop(separator, [...steps, 'move:123,45'], viewport).readout;
            await expect(kubeln.el('xxx')).toHaveText(readout[0]);
            await expect(kubeln.el('yyy')).toHaveText(readout[1]);

            await kubeln.el('zoom').tap();
            await kubeln.el('In1').tap();
            await tap(300, 200);
            const zoomed = [...steps, 'move:123,45', 'In1', 'move:300,200', 'down:300,200', 'up:300,200'];
            const inFields = desktop(separator, zoomed, viewport).fields;
            await expect.poll(() => kubeln.fieldTexts(rangeFields))
                .toEqual(Object.fromEntries(rangeFields.map((id) => [id, inFields[id]])));

            await kubeln.el('zoom').tap();
            await kubeln.el('BOX1').tap();
            await kubeln.touchDrag([100, 400], [350, 150]);
            const boxed = desktop(separator, [...zoomed, 'BOX1', 'move:100,400', 'down:100,400',
                'move:225,275', 'move:350,150', 'up:350,150'], viewport).fields;
            await expect.poll(() => kubeln.fieldTexts(rangeFields))
                .toEqual(Object.fromEntries(rangeFields.map((id) => [id, boxed[id]])));
            expect(boxed.Edit1).not.toBe(inFields.Edit1);
        });
    });
}
