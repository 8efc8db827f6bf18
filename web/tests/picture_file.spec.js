// "Speichern unter" and "Speichern" download the plot picture as the BMP
// file the desktop writes for the same settings, byte for byte.
import { test, expect, desktopPictureFile } from './kubeln.js';
import fs from 'node:fs';

async function downloaded(download) {
    return fs.readFileSync(await download.path());
}

test('the downloaded picture file is the desktop\'s @locale', async ({ kubeln, separator }) => {
    await kubeln.open();
    await kubeln.run();
    await kubeln.command('Histogramm');

    const downloading = kubeln.page.waitForEvent('download');
    await kubeln.command('saveas');
    await kubeln.chooseFileName('kubeln-histogramm.bmp');
    const first = await downloading;
    expect(first.suggestedFilename()).toBe('kubeln-histogramm.bmp');
    const bytes = await downloaded(first);
    const reference = desktopPictureFile(separator, ['Simulieren', 'Button1', 'Histogramm']);
    expect(bytes.length).toBe(reference.length);
    expect(bytes.subarray(0, 2).toString('latin1')).toBe('BM');
    expect(bytes.equals(reference), 'the same bytes as the desktop\'s file').toBe(true);

    // Zoomed in, "Speichern" writes the new picture under the same name
    // without asking.
    await kubeln.command('In1');
    await kubeln.press(400, 280);
    await kubeln.release(400, 280);
    await expect(kubeln.el('Edit1')).toHaveValue('9');
    const again = kubeln.page.waitForEvent('download');
    await kubeln.command('speicher1');
    const second = await again;
    expect(second.suggestedFilename()).toBe('kubeln-histogramm.bmp');
    const zoomed = desktopPictureFile(separator, ['Simulieren', 'Button1', 'Histogramm', 'In1',
        'down:400,280', 'up:400,280']);
    expect((await downloaded(second)).equals(zoomed), 'the zoomed picture\'s bytes').toBe(true);
    expect(zoomed.equals(reference)).toBe(false);
});

test('"Drucken" prints the picture alone over one page', async ({ kubeln }) => {
    await kubeln.open();
    await kubeln.run();
    await kubeln.command('Histogramm');
    // The browser's print dialog would wait for a person: count the calls.
    await kubeln.page.evaluate(() => {
        window.printCalls = 0;
        window.print = () => { window.printCalls += 1; };
    });
    await kubeln.command('Drucken1');
    await kubeln.command('druckeinr');
    expect(await kubeln.page.evaluate(() => window.printCalls)).toBe(2);

    await kubeln.page.emulateMedia({ media: 'print' });
    const viewport = kubeln.page.viewportSize();
    expect(await kubeln.el('Image1').boundingBox())
        .toEqual({ x: 0, y: 0, width: viewport.width, height: viewport.height });
    for (const id of ['Datei1', 'xxx', 'PaintBox1', 'Edit1']) await expect(kubeln.el(id), id).toBeHidden();
    const pdf = await kubeln.page.pdf({ format: 'A4' });
    expect(pdf.toString('latin1').match(/\/Type\s*\/Page\b/g), 'pages').toHaveLength(1);
});

test('the browser\'s own print shows a plot only while one is drawn', async ({ kubeln }) => {
    const page = kubeln.page;
    const viewport = page.viewportSize();
    const stretched = async () => {
        await page.emulateMedia({ media: 'print' });
        const box = await kubeln.el('Image1').boundingBox();
        await page.emulateMedia({ media: 'screen' });
        return box !== null && box.width === viewport.width && box.height === viewport.height;
    };
    await kubeln.open();
    expect(await stretched(), 'at start').toBe(false);
    await kubeln.run();
    await kubeln.command('Histogramm');
    expect(await stretched(), 'a plot').toBe(true);
    await kubeln.command('Help1');
    expect(await stretched(), 'the help page after a plot').toBe(false);
    await page.emulateMedia({ media: 'print' });
    await expect(kubeln.el('Memo1')).toBeVisible();
    await page.emulateMedia({ media: 'screen' });
    await kubeln.command('Histogramm');
    await kubeln.command('beenden1');
    expect(await stretched(), 'the closed page after a plot').toBe(false);
    await page.emulateMedia({ media: 'print' });
    await expect(kubeln.el('closed')).toBeVisible();
});
