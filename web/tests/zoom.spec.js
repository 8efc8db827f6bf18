// The mouse on the plot: the readout in the captions of "x" and "y", the zoom
// about a clicked point and to a dragged box. The picture is 800 x 560 with
// the default settings, so (400, 280) is the data point (10, 0.5) and
// (216, 532) the point (5, 0).
import { test, expect, desktop, bmpPixels, desktopPictureFile } from './kubeln.js';

const rangeFields = ['Edit1', 'Edit4', 'Edit6', 'Edit7', 'Edit5', 'Edit12'];

// The desktop's tests' texts, written with a decimal comma.
const zooms = [
    { name: 'In, then a click @locale', command: 'In1', press: [400, 280], release: [400, 280],
        ranges: ['9', '11', '0,45', '0,55', '0,4', '0,02'] },
    { name: 'Out, then a click', command: 'Out1', press: [400, 280], release: [400, 280],
        ranges: ['-12', '32', '-0,6', '1,6', '8,8', '0,44'] },
    { name: 'Box, dragged down @locale', command: 'BOX1', press: [400, 280], release: [216, 532],
        ranges: ['5', '10', '0', '0,5', '1', '0,1'] },
    { name: 'Box, dragged up', command: 'BOX1', press: [216, 532], release: [400, 280],
        ranges: ['5', '10', '0', '0,5', '1', '0,1'] },
];

const inNotation = (text, separator) => text.replace(',', separator);

test.describe('on the cumulative plot', () => {
    test.beforeEach(async ({ kubeln }) => kubeln.showCumulativePlot());

    test('the pointer writes its data point into "x" and "y" @locale', async ({ kubeln, separator }) => {
        await expect(kubeln.el('xxx')).toHaveText('x');
        await expect(kubeln.el('yyy')).toHaveText('y');
        await kubeln.move(216, 280);
        await expect(kubeln.el('xxx')).toHaveText('X=5');
        await expect(kubeln.el('yyy')).toHaveText(`Y=0${separator}5`);
        await kubeln.move(32, 532);
        await expect(kubeln.el('xxx')).toHaveText('X=0');
        await expect(kubeln.el('yyy')).toHaveText('Y=0');
        // An odd place, against the desktop's readout there.
        await kubeln.move(123, 45);
        const expected = desktop(separator,
            ['Simulieren', 'Button1', 'Summenheufigkeit', 'move:123,45']).readout;
        await expect(kubeln.el('xxx')).toHaveText(expected[0]);
        await expect(kubeln.el('yyy')).toHaveText(expected[1]);

        // Hidden and shown again, the items keep the last values.
        await kubeln.command('fenster');
        await expect(kubeln.el('xxx')).toBeHidden();
        await kubeln.command('Histogramm');
        await expect(kubeln.el('xxx')).toHaveText(expected[0]);
    });

    for (const zoom of zooms) {
        test(`zoom: ${zoom.name}`, async ({ kubeln, separator }) => {
            await kubeln.command(zoom.command);
            const [px, py] = zoom.press;
            const [rx, ry] = zoom.release;
            await kubeln.press(px, py);
            await kubeln.move((px + rx) / 2, (py + ry) / 2);
            await kubeln.release(rx, ry);
            const expected = zoom.ranges.map((text) => inNotation(text, separator));
            await expect.poll(async () => Object.values(await kubeln.fieldTexts(rangeFields)))
                .toEqual(expected);

            // The redrawn picture is the desktop's after the same steps.
            const steps = ['Simulieren', 'Button1', 'Summenheufigkeit', zoom.command,
                `down:${px},${py}`, `move:${(px + rx) / 2},${(py + ry) / 2}`, `up:${rx},${ry}`];
            const answer = desktop(separator, steps);
            expect(Object.values(answer.fields).length).toBe(9);
            for (const id of rangeFields) expect(answer.fields[id]).toBe(expected[rangeFields.indexOf(id)]);
            const reference = bmpPixels(desktopPictureFile(separator, steps));
            await kubeln.expectPicture(reference, 'the zoomed picture');

            // The zoom is done: the next click is an ordinary click.
            await kubeln.press(400, 280);
            await kubeln.release(400, 280);
            expect(Object.values(await kubeln.fieldTexts(rangeFields))).toEqual(expected);
        });
    }

    test('"Default" brings the start range back', async ({ kubeln, separator }) => {
        await kubeln.command('In1');
        await kubeln.press(400, 280);
        await kubeln.release(400, 280);
        await expect(kubeln.el('Edit1')).toHaveValue('9');
        await kubeln.command('Default1');
        expect(Object.values(await kubeln.fieldTexts(rangeFields)))
            .toEqual(['0', '20', '0', '1', '1', `0${separator}1`]);
    });
});
