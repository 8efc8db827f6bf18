// At device pixel ratios between whole numbers (Windows at 125 % and 150 %)
// each picture pixel covers whole device pixels, one at 1.25 and two each
// way at 1.5, so a line one pixel wide is equally wide everywhere; the
// picture is the desktop's for the viewport in picture pixels, and the
// pointer names picture pixels.
import { test, expect, desktop, desktopPictureFile, bmpPixels, pngPixels } from './kubeln.js';

for (const ratio of [1.25, 1.5]) {
    test.describe(`at a device pixel ratio of ${ratio}`, () => {
        test.use({ deviceScaleFactor: ratio });

        test('the picture\'s pixels are whole device pixels', async ({ kubeln, separator }) => {
            await kubeln.open();
            await kubeln.run();
            await kubeln.command('Summenheufigkeit');
            const per = Math.round(ratio);
            const viewport = kubeln.page.viewportSize();
            const outer = { width: Math.round(viewport.width * ratio / per),
                height: Math.round(viewport.height * ratio / per) };
            const steps = ['Simulieren', 'Button1', 'Summenheufigkeit'];
            const reference = bmpPixels(desktopPictureFile(separator, steps, outer));
            await kubeln.expectPicture(reference, `the picture of a window of ${outer.width} x ${outer.height}`);

            // On screen every picture pixel is per x per device pixels of its
            // colour.
            const shot = pngPixels(await kubeln.page.screenshot({ scale: 'device' }));
            const edge = await kubeln.el('Image1').evaluate((el) => {
                const box = el.getBoundingClientRect();
                return [box.left, box.top];
            });
            const [left, top] = edge.map((at) => Math.round(at * ratio));
            let unlike = 0;
            let first = null;
            for (let y = 0; y < reference.height; ++y) {
                for (let x = 0; x < reference.width; ++x) {
                    for (let j = 0; j < per; ++j) {
                        for (let i = 0; i < per; ++i) {
                            const [dx, dy] = [left + x * per + i, top + y * per + j];
                            if (dx < 0 || dy < 0 || dx >= shot.width || dy >= shot.height) continue;
                            const at = (dy * shot.width + dx) * 4;
                            if (shot.rgba.compare(reference.rgba, (y * reference.width + x) * 4,
                                (y * reference.width + x) * 4 + 3, at, at + 3) !== 0) {
                                if (!first) first = `picture pixel ${x},${y} at device pixel ${dx},${dy}`;
                                ++unlike;
                            }
                        }
                    }
                }
            }
            expect(unlike, `device pixels unlike their picture pixel, the first ${first}`).toBe(0);

            // The pointer in the middle of the picture pixel (124, 44) is at
            // (123, 45) on the paint box, which lies one pixel right of and
            // above the picture.
            const middle = (start, pixel) => (start + (pixel + 0.5) * per) / ratio;
            await kubeln.page.mouse.move(middle(left, 124), middle(top, 44));
            const readout = desktop(separator, [...steps, 'move:123,45'], outer).readout;
            await expect(kubeln.el('xxx')).toHaveText(readout[0]);
            await expect(kubeln.el('yyy')).toHaveText(readout[1]);
        });
    });
}
