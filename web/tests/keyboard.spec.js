// Every command by keyboard: Tab to the plot, the arrows move the keyboard's
// pointer as the mouse moves (the readout follows), Enter and Space click
// with it, two presses make a box, Escape hides it; after each menu command
// the focus is where the user works next. The settings and pictures are the
// desktop's for the mouse at the same points: on the 800 x 560 picture
// (400, 280), where the pointer starts, is the data point (10, 0.5).
import { test, expect, desktop, desktopPictureFile, bmpPixels } from './kubeln.js';

const rangeFields = ['Edit1', 'Edit4', 'Edit6', 'Edit7', 'Edit5', 'Edit12'];
const run = ['Simulieren', 'Button1'];

async function focused(page) {
    return page.evaluate(() => document.activeElement && document.activeElement.id);
}

async function keys(page, key, times = 1) {
    for (let i = 0; i < times; ++i) await page.keyboard.press(key);
}

// Where the cross of the keyboard's pointer is centred, or null while it is
// out of sight.
async function pointerAt(kubeln) {
    return kubeln.el('PlotPointer').evaluate((el) => (el.hidden ? null
        : [parseInt(el.style.left, 10) + 5, parseInt(el.style.top, 10) + 5]));
}

test.describe('on the cumulative plot', () => {
    test.beforeEach(async ({ kubeln }) => kubeln.showCumulativePlot());

    test('Tab reaches the plot and passes the readout by', async ({ kubeln, page }) => {
        // From the menu bar's first title, through the others, to the plot.
        await page.keyboard.press('F10');
        const stops = [await focused(page)];
        while (stops.at(-1) !== 'PaintBox1' && stops.length < 10) {
            await page.keyboard.press('Tab');
            stops.push(await focused(page));
        }
        expect(stops).toEqual(['Datei1', 'Graphik1', 'zoom', 'INFOs1', 'PaintBox1']);
        // The focus came from the keyboard: the pointer shows at the centre.
        await expect.poll(() => pointerAt(kubeln)).toEqual([400, 280]);
    });

    test('the arrows move the pointer by a pixel, with Shift by ten, and the readout follows @locale', async ({ kubeln, page, separator }) => {
        await expect(kubeln.el('PaintBox1')).toBeFocused();
        expect(await pointerAt(kubeln)).toBeNull();
        await page.keyboard.press('ArrowRight');
        expect(await pointerAt(kubeln)).toEqual([401, 280]);
        const moved = desktop(separator, [...run, 'Summenheufigkeit', 'move:401,280']).readout;
        await expect(kubeln.el('xxx')).toHaveText(moved[0]);
        await expect(kubeln.el('yyy')).toHaveText(moved[1]);
        await page.keyboard.press('Shift+ArrowLeft');
        await keys(page, 'Shift+ArrowDown', 25);
        await keys(page, 'ArrowDown', 2);
        expect(await pointerAt(kubeln)).toEqual([391, 532]);
        await expect(kubeln.el('xxx')).toHaveText('X=9' + separator + '755');
        await expect(kubeln.el('yyy')).toHaveText('Y=0');
        // Within the picture only.
        await keys(page, 'Shift+ArrowDown', 5);
        expect(await pointerAt(kubeln)).toEqual([391, 559]);
        await kubeln.expectAccessible('the plot with the keyboard\'s pointer', { always: true });
        await page.keyboard.press('Escape');
        expect(await pointerAt(kubeln)).toBeNull();
        await expect(kubeln.el('PaintBox1')).toBeFocused();
    });

    test('Zoom → "In" by keyboard, then Enter zooms about the pointer', async ({ kubeln, page, separator }) => {
        await page.keyboard.press('F10');
        await keys(page, 'ArrowRight', 2);
        await expect(kubeln.el('zoom')).toBeFocused();
        await page.keyboard.press('ArrowDown');
        await expect(kubeln.el('In1')).toBeFocused();
        await page.keyboard.press('Enter');
        await expect(kubeln.el('PaintBox1')).toBeFocused();
        await page.keyboard.press('Enter');
        const expected = desktop(separator, [...run, 'Summenheufigkeit', 'In1',
            'down:400,280', 'up:400,280']);
        await expect.poll(async () => Object.values(await kubeln.fieldTexts(rangeFields)))
            .toEqual(rangeFields.map((id) => expected.fields[id]));
        // The new picture puts the pointer at its centre: the point zoomed about.
        expect(await pointerAt(kubeln)).toEqual([400, 280]);
        await expect(kubeln.el('PaintBox1')).toBeFocused();
    });

    test('Space clicks too: "Out"', async ({ kubeln, page }) => {
        await kubeln.command('Out1');
        await expect(kubeln.el('PaintBox1')).toBeFocused();
        await page.keyboard.press('Space');
        await expect(kubeln.el('Edit1')).toHaveValue('-12');
        await expect(kubeln.el('Edit4')).toHaveValue('32');
    });

    test('"Box": the first press begins it, the arrows drag it, the second ends it @locale', async ({ kubeln, page, separator }) => {
        await kubeln.command('BOX1');
        await page.keyboard.press('Enter');
        await keys(page, 'Shift+ArrowLeft', 18);
        await keys(page, 'ArrowLeft', 4);
        await keys(page, 'Shift+ArrowDown', 25);
        await keys(page, 'ArrowDown', 2);
        // The rubber band follows on the marks' layer; Escape hides the
        // pointer and leaves the drag as it is.
        expect(await kubeln.el('PaintBox1').evaluate((el) => el.width)).toBe(800);
        await kubeln.expectAccessible('a box dragged by keyboard', { always: true });
        await page.keyboard.press('Escape');
        expect(await pointerAt(kubeln)).toBeNull();
        await page.keyboard.press('Space');
        const steps = [...run, 'Summenheufigkeit', 'BOX1', 'down:400,280', 'move:216,532',
            'up:216,532'];
        const expected = desktop(separator, steps);
        await expect.poll(async () => Object.values(await kubeln.fieldTexts(rangeFields)))
            .toEqual(rangeFields.map((id) => expected.fields[id]));
        await kubeln.expectPicture(bmpPixels(desktopPictureFile(separator, steps)),
            'the picture zoomed to the box');
        await expect(kubeln.el('PaintBox1')).toBeFocused();
    });
});

// Each menu command leaves the focus where the user works next: the first
// control of a panel in the tab order, the plot, the text page.
test('after each menu command the focus is where the work goes on', async ({ kubeln }) => {
    await kubeln.open();
    await kubeln.command('Simulieren');
    await expect(kubeln.el('Edit2')).toBeFocused();
    await kubeln.el('Button1').click();
    await expect(kubeln.el('Button1')).toBeHidden({ timeout: 20_000 });
    const cases = [
        ['fenster', 'CheckBox2'], ['mittestreu', 'Edit8'], ['Statistik1', 'Label14'],
        ['Summenheufigkeit', 'PaintBox1'], ['In1', 'PaintBox1'], ['Histogramm', 'PaintBox1'],
        ['BOX1', 'PaintBox1'], ['fehler1', 'PaintBox1'], ['Default1', 'PaintBox1'],
        ['verursacher1', 'Memo1'], ['Help1', 'Memo1'], ['Simulieren', 'Edit2'],
    ];
    for (const [command, target] of cases) {
        await kubeln.command(command);
        await expect(kubeln.el(target), `after ${command}`).toBeFocused();
    }
});
