// The plot for a screen reader: the plot layer's name and description, the
// table of the picture's numbers (all against the desktop's for the same
// steps), the readout told politely, and the plot page clean for axe-core.
import { test, expect, desktop } from './kubeln.js';

const views = [['Summenheufigkeit', 'Summenhäufigkeit'], ['Histogramm', 'Histogramm'],
    ['fehler1', 'F1=F2']];
const clickAtCentre = ['down:400,280', 'up:400,280'];

// What a screen reader gets of the plot: the plot layer's role, name and
// description, and the table's caption, headers and cells.
async function shownDescription(kubeln) {
    const box = kubeln.el('PaintBox1');
    const table = await kubeln.el('PlotTable').evaluate((el) => ({
        shown: !el.hidden,
        caption: el.caption ? el.caption.textContent : '',
        columns: [...el.querySelectorAll('thead th')].map((th) => th.textContent),
        rows: [...el.querySelectorAll('tbody tr')].map((tr) =>
            [...tr.cells].map((cell) => cell.textContent)),
    }));
    return {
        name: await box.getAttribute('aria-label'),
        text: await kubeln.el('PlotDescription').textContent(),
        table,
    };
}

async function expectDescription(kubeln, expected) {
    const box = kubeln.el('PaintBox1');
    await expect(box).toHaveRole('application');
    await expect(box).toHaveAccessibleName(expected.name);
    await expect(box).toHaveAccessibleDescription(expected.text);
    const shown = await shownDescription(kubeln);
    expect(shown.table.shown).toBe(expected.rows.length > 0);
    if (expected.rows.length === 0) {
        await expect(kubeln.page.getByRole('table')).toHaveCount(0);
        return;
    }
    expect(shown.table).toEqual({ shown: true, caption: expected.caption,
        columns: expected.columns, rows: expected.rows });
}

test.describe('after a default run', () => {
    test.beforeEach(async ({ kubeln }) => {
        await kubeln.open();
        await kubeln.run();
    });

    for (const [view, name] of views) {
        test(`"${name}": the plot layer and its table tell what the picture shows @locale`, async ({ kubeln, separator }) => {
            await kubeln.command(view);
            await expect(kubeln.el('xxx')).toBeVisible();
            const expected = desktop(separator, ['Simulieren', 'Button1', view]).description;
            expect(expected.name).toBe(name);
            await expectDescription(kubeln, expected);
            // In the main region: the plot, then its table, the first column
            // naming the rows; the picture itself is not there twice.
            await expect(kubeln.page.getByRole('main')).toMatchAriaSnapshot(`
              - application "${name}"
              - table "${expected.caption}":
                - rowgroup:
                  - row:
                    - columnheader "${expected.columns[0]}"
                - rowgroup:
                  - row:
                    - rowheader "${expected.rows[0][0]}"
                    - cell "${expected.rows[0][1]}"
            `);
            await expect(kubeln.page.getByRole('img')).toHaveCount(0);
            await kubeln.expectAccessible(`the "${name}" page`, { always: true });

            // Away from the plot, the table goes with it.
            await kubeln.command('fenster');
            await expect(kubeln.page.getByRole('table')).toHaveCount(0);
            await expect(kubeln.page.getByRole('application')).toHaveCount(0);
        });
    }

    test('a zoom describes the new picture, as the desktop does @locale', async ({ kubeln, separator }) => {
        await kubeln.command('Summenheufigkeit');
        await kubeln.command('In1');
        await kubeln.press(400, 280);
        await kubeln.release(400, 280);
        await expect(kubeln.el('Edit1')).toHaveValue('9');
        const expected = desktop(separator,
            ['Simulieren', 'Button1', 'Summenheufigkeit', 'In1', ...clickAtCentre]).description;
        expect(expected.text).toContain(`x-Achse von 9 bis 11, y-Achse von 0${separator}45 bis`);
        await expectDescription(kubeln, expected);
    });

    test('a redraw that stops part way says the picture is incomplete and shows no table', async ({ kubeln, separator }) => {
        await kubeln.command('Summenheufigkeit');
        const steps = ['Simulieren', 'Button1', 'Summenheufigkeit'];
        // The seventh "In" about the centre puts far-off data outside the
        // pixel range.
        for (let zoom = 0; zoom < 7; ++zoom) {
            await kubeln.command('In1');
            await kubeln.press(400, 280);
            await kubeln.release(400, 280);
            steps.push('In1', ...clickAtCentre);
        }
        await expect(kubeln.el('errorText')).toHaveText('Fehler bei Fließkommaoperation.');
        await kubeln.closeErrorBox();
        const answer = desktop(separator, steps);
        expect(answer.errors).toEqual(['Fehler bei Fließkommaoperation.']);
        expect(answer.description.text).toMatch(/^Das Bild ist unvollständig, das Zeichnen brach ab: Fehler bei Fließkommaoperation\. /);
        await expectDescription(kubeln, answer.description);
    });

    // The readout items are outputs beside the menu bar, no menu items and no
    // tab stops; a screen reader hears a new readout at once, then at most
    // every half second, the last one always.
    test('the readout is told politely, at most twice a second', async ({ kubeln }) => {
        await kubeln.command('Summenheufigkeit');
        for (const id of ['xxx', 'yyy']) {
            await expect(kubeln.el(id)).toHaveRole('status');
            expect(await kubeln.el(id).evaluate((el) => el.tagName)).toBe('OUTPUT');
            expect(await kubeln.el(id).evaluate((el) => el.tabIndex)).toBe(-1);
        }
        await expect(kubeln.page.getByRole('menubar').getByRole('menuitem')).toHaveText(
            ['Datei', 'Auswertung', 'Zoom', 'Info']);
        const live = kubeln.el('ReadoutLive');
        await expect(live).toHaveAttribute('aria-live', 'polite');
        await live.evaluate((el) => {
            window.toldReadouts = [];
            new MutationObserver(() => window.toldReadouts.push(
                { text: el.textContent, at: performance.now() }))
                .observe(el, { childList: true, characterData: true, subtree: true });
        });
        for (let x = 200; x < 230; ++x) await kubeln.move(x, 280);
        const last = `${await kubeln.el('xxx').textContent()} ${await kubeln.el('yyy').textContent()}`;
        expect(last).toMatch(/^X=5.353 Y=0.5$/);
        const told = () => kubeln.page.evaluate(() => window.toldReadouts);
        await expect.poll(async () => (await told()).map((t) => t.text).at(-1)).toBe(last);
        await kubeln.page.waitForTimeout(600);
        const all = await told();
        expect(all.at(-1).text).toBe(last);
        expect(all[0].text).toMatch(/^X=4.565 Y=0.5$/);
        for (let i = 1; i < all.length; ++i) {
            expect(all[i].at - all[i - 1].at, 'between two readouts told').toBeGreaterThan(490);
        }
    });
});
