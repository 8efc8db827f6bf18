// A run and every view, against the desktop's answers for the same steps.
import { test, expect, desktop, desktopPictureFile, bmpPixels } from './kubeln.js';

const evaluationItems = ['Summenheufigkeit', 'Histogramm', 'mittestreu', 'fehler1', 'Statistik1'];
const outputItems = ['Drucken1', 'druckeinr', 'speicher1', 'saveas'];

test.describe('after a default run', () => {
    test.beforeEach(async ({ kubeln }) => {
        await kubeln.open();
        await kubeln.run();
    });

    test('the evaluation items are enabled and the page is empty', async ({ kubeln }) => {
        for (const id of evaluationItems) await expect(kubeln.el(id), id).toBeEnabled();
        for (const id of outputItems) await expect(kubeln.el(id), id).toBeDisabled();
        for (const id of ['Edit2', 'Edit1', 'GroupBox1', 'Label14', 'Memo1', 'zoom']) {
            await expect(kubeln.el(id), id).toBeHidden();
        }
    });

    for (const [view, name] of [['Summenheufigkeit', 'Summenhäufigkeit'],
        ['Histogramm', 'Histogramm'], ['fehler1', 'F1=F2']]) {
        test(`"${name}" shows the desktop's picture at its pixel size @locale`, async ({ kubeln, separator }) => {
            await kubeln.command(view);
            await expect(kubeln.el('Image1')).toBeVisible();
            await expect(kubeln.el('zoom')).toBeVisible();
            await expect(kubeln.el('xxx')).toBeVisible();
            await expect(kubeln.el('yyy')).toBeVisible();
            for (const id of outputItems) await expect(kubeln.el(id), id).toBeEnabled();

            const shown = await kubeln.picture();
            // 800 x 560 picture pixels on 800 x 560 CSS pixels.
            expect([shown.width, shown.height]).toEqual([800, 560]);
            expect([shown.cssWidth, shown.cssHeight]).toEqual([800, 560]);
            expect(shown.ink).toBeGreaterThan(2000);

            const reference = bmpPixels(desktopPictureFile(separator, ['Simulieren', 'Button1', view]));
            await kubeln.expectPicture(reference, name);
        });
    }

    test('a new viewport size redraws the plot as the desktop window of that size', async ({ kubeln, separator }) => {
        await kubeln.command('Summenheufigkeit');
        await expect(kubeln.el('Image1')).toBeVisible();
        await kubeln.page.setViewportSize({ width: 1000, height: 708 });
        const outer = { width: 1000, height: 708 };
        const answer = desktop(separator, ['Simulieren', 'Button1', 'Summenheufigkeit'], outer);
        expect(answer.picture).toEqual([1000, 660]);
        await expect.poll(async () => {
            const shown = await kubeln.picture();
            return [shown.width, shown.height, shown.cssWidth, shown.cssHeight];
        }).toEqual([1000, 660, 1000, 660]);
        const reference = bmpPixels(desktopPictureFile(separator,
            ['Simulieren', 'Button1', 'Summenheufigkeit'], outer));
        await kubeln.expectPicture(reference, 'the picture at 1000 x 660');
    });

    test('"m und s" shows the texts the desktop shows @locale', async ({ kubeln, separator }) => {
        await kubeln.command('mittestreu');
        await expect(kubeln.el('GroupBox1')).toBeVisible();
        await expect(kubeln.el('GroupBox2')).toBeVisible();
        const expected = desktop(separator, ['Simulieren', 'Button1', 'mittestreu']).mean;
        // The desktop's own: near the law's 5 and 10, in the user's notation.
        expect(Number(expected.Edit8.replace(',', '.'))).toBeCloseTo(5, 0);
        expect(expected.Edit8).toContain(separator);
        expect(await kubeln.fieldTexts(['Edit8', 'Edit10', 'Edit9', 'Edit11'])).toEqual(expected);
    });

    test('"Statistik", "Urheber" and "Help" show their pages', async ({ kubeln }) => {
        await kubeln.command('Statistik1');
        for (const [id, start] of [['Label14', 'Würfelzeit'], ['Label15', 'Sortierzeit'],
            ['Label16', 'Simulationszeit']]) {
            await expect(kubeln.el(id)).toBeVisible();
            await expect(kubeln.el(id)).toHaveText(new RegExp(`^${start}(< 1ms|= -?\\d+ms)$`));
        }
        await kubeln.command('verursacher1');
        await expect(kubeln.el('Memo1')).toBeVisible();
        await expect(kubeln.el('Memo1')).toHaveText('Q.Z');
        await expect(kubeln.el('Label14')).toBeHidden();
        await kubeln.command('Help1');
        await expect(kubeln.el('Memo1')).toContainText(
            'Herzlichen Glückwunsch Sie sich im Besitz eines Programms von Q.Z.');
        await expect(kubeln.el('Memo1')).toContainText('aus der Vorlesung oder selbst zuerarbeiten.');
    });
});
