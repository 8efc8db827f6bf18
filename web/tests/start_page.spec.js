// The page as it opens: the desktop's menus, captions and start texts, and
// nothing but the menu bar on screen.
import { test, expect } from './kubeln.js';

// The menu items in the menu bar's order: the menu that holds each, its
// component name, caption, enabled at start.
const menuItems = [
    ['Datei1', 'Simulieren', 'Simulieren', true],
    ['Datei1', 'Drucken1', 'Drucken', false],
    ['Datei1', 'druckeinr', 'Druckereinrichten', false],
    ['Datei1', 'speicher1', 'Speichern', false],
    ['Datei1', 'saveas', 'Speichern unter', false],
    ['Datei1', 'beenden1', 'Beenden', true],
    ['Graphik1', 'fenster', 'Einstellung', true],
    ['Graphik1', 'Summenheufigkeit', 'Summenhäufigkeit', false],
    ['Graphik1', 'Histogramm', 'Histogramm', false],
    ['Graphik1', 'mittestreu', 'm und s', false],
    ['Graphik1', 'fehler1', 'F1=F2', false],
    ['zoom', 'In1', 'In', true],
    ['zoom', 'Out1', 'Out', true],
    ['zoom', 'BOX1', 'Box', true],
    ['zoom', 'Default1', 'Default', true],
    ['INFOs1', 'verursacher1', 'Urheber', true],
    ['INFOs1', 'Statistik1', 'Statistik', false],
    ['INFOs1', 'Help1', 'Help', true],
];

// Captions of labels, buttons, check boxes and group boxes.
const captions = {
    Label2: 'Anzahl der Würfe', Label3: 'Anzahl der Experimente', CheckBox1: 'idealer Würfel',
    Button1: 'Kubeln', Label18: 'xmin', Label4: 'xmax', Label6: 'xscl', Label17: 'ymin',
    Label5: 'ymax', Label7: 'yscl', Label1: 'Klassenbreite', GroupBox4: 'Summenhäufigkeit',
    GroupBox3: 'Histogramm', CheckBox5: 'Treppenkurve', CheckBox6: 'theo. Verteilung',
    CheckBox7: 'Summenpolygon', CheckBox2: 'Histogramm', CheckBox3: 'theo. Dichte',
    CheckBox4: 'Häufigkeitspolygon', GroupBox1: 'Mittelwert:', GroupBox2: 'Streuung:',
    Label9: 'empir. aus Urliste', Label10: 'empir. aus sek. Häufigkeit',
    Label12: 'empir. aus Urliste', Label13: 'empir. aus sek. Häufigkeit',
};

const ticked = { CheckBox1: true, CheckBox5: true, CheckBox6: true, CheckBox7: false,
    CheckBox2: true, CheckBox3: true, CheckBox4: true };

// Every control of the six groups but the picture, which starts empty.
const controls = ['Label2', 'Label3', 'Edit2', 'Edit3', 'CheckBox1', 'Button1', 'Label1',
    'Label4', 'Label5', 'Label6', 'Label7', 'Label17', 'Label18', 'Edit1', 'Edit4', 'Edit5',
    'Edit6', 'Edit7', 'Edit12', 'Edit13', 'GroupBox3', 'GroupBox4', 'GroupBox1', 'GroupBox2',
    'Label14', 'Label15', 'Label16', 'Memo1'];

test.describe('the start page', () => {
    test.beforeEach(async ({ kubeln }) => {
        await kubeln.open();
    });

    test('shows the menu bar alone', async ({ kubeln }) => {
        for (const [id, caption] of [['Datei1', 'Datei'], ['Graphik1', 'Auswertung'],
            ['INFOs1', 'Info']]) {
            await expect(kubeln.el(id)).toBeVisible();
            await expect(kubeln.el(id)).toHaveText(caption);
        }
        // "Zoom", "x" and "y" wait for the first plot.
        for (const [id, caption] of [['zoom', 'Zoom'], ['xxx', 'x'], ['yyy', 'y']]) {
            await expect(kubeln.el(id)).toBeHidden();
            await expect(kubeln.el(id)).toHaveText(caption);
        }
        for (const id of controls) await expect(kubeln.el(id), id).toBeHidden();
        await expect(kubeln.page).toHaveTitle('Kubeln 1.2');
    });

    test('menu items carry the desktop captions and states', async ({ kubeln }) => {
        for (const [, id, caption, enabled] of menuItems) {
            await expect(kubeln.el(id), id).toHaveText(caption);
            if (enabled) await expect(kubeln.el(id), id).toBeEnabled();
            else await expect(kubeln.el(id), id).toBeDisabled();
        }
        // Each menu holds its items, in their order.
        const inPage = await kubeln.page.evaluate(() => [...document.querySelectorAll('.menu-items > *')]
            .map((item) => [item.closest('.menu').querySelector('.menu-title').id, item.id]));
        expect(inPage).toEqual(menuItems.map(([menu, id]) => [menu, id]));
        // A menu opens on its bar item and shows its items.
        await kubeln.el('Datei1').click();
        await expect(kubeln.el('Simulieren')).toBeVisible();
        await expect(kubeln.el('beenden1')).toBeVisible();
    });

    test('panels hold the start texts in the browser language @locale', async ({ kubeln, separator }) => {
        await kubeln.command('fenster');
        for (const id of ['Label18', 'Edit1', 'Edit12', 'Edit13', 'GroupBox3', 'GroupBox4']) {
            await expect(kubeln.el(id), id).toBeVisible();
        }
        const start = { Edit2: '100', Edit3: '300', Edit1: '0', Edit4: '20', Edit6: '0',
            Edit7: '1', Edit5: '1', Edit12: `0${separator}1`, Edit13: '1', Edit8: '0',
            Edit9: '0', Edit10: '0', Edit11: '0' };
        for (const [id, text] of Object.entries(start)) {
            await expect(kubeln.el(id), id).toHaveValue(text);
        }
        for (const [id, caption] of Object.entries(captions)) {
            expect(await kubeln.caption(id), id).toBe(caption);
        }
        // The theoretical values stand at the end of 50-character texts.
        expect(await kubeln.el('Label8').textContent()).toBe(`theor.${' '.repeat(43)}5`);
        expect(await kubeln.el('Label11').textContent()).toBe(`theor.${' '.repeat(42)}10`);
        for (const [id, on] of Object.entries(ticked)) {
            if (on) await expect(kubeln.el(id), id).toBeChecked();
            else await expect(kubeln.el(id), id).not.toBeChecked();
        }
        // Only the settings panel is up.
        for (const id of ['Edit2', 'Button1', 'GroupBox1', 'Label14']) {
            await expect(kubeln.el(id), id).toBeHidden();
        }
    });

    // The window's tab order, which the order of the elements gives.
    for (const [command, order] of [
        ['Simulieren', ['Edit2', 'Edit3', 'Button1', 'CheckBox1']],
        ['fenster', ['CheckBox2', 'CheckBox3', 'CheckBox4', 'CheckBox5', 'CheckBox6', 'CheckBox7',
            'Edit1', 'Edit4', 'Edit5', 'Edit6', 'Edit7', 'Edit12', 'Edit13']],
    ]) {
        test(`the panel of "${command}" keeps the desktop tab order`, async ({ kubeln }) => {
            await kubeln.command(command);
            await kubeln.el(order[0]).focus();
            const walked = [order[0]];
            for (let i = 1; i < order.length; ++i) {
                await kubeln.page.keyboard.press('Tab');
                walked.push(await kubeln.page.evaluate(() => document.activeElement.id));
            }
            expect(walked).toEqual(order);
        });
    }

    test('an open menu, its item under the keyboard and under the pointer', async ({ kubeln }) => {
        await kubeln.page.keyboard.press('F10');
        await kubeln.page.keyboard.press('ArrowDown');
        await expect(kubeln.el('Simulieren')).toBeFocused();
        await kubeln.expectAccessible('a menu item chosen by the keyboard');
        await kubeln.el('beenden1').hover();
        await kubeln.expectAccessible('a menu item under the pointer');
    });
});

test('on a slow line the menus answer while the module loads, and keep the command chosen', async ({ kubeln, page }) => {
    let arrive;
    const held = new Promise((resolve) => { arrive = resolve; });
    await page.route('**/kubeln_web.wasm*', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto('/');
    const loading = kubeln.el('loading');
    await expect(loading).toHaveText('Kubeln wird geladen …');
    await kubeln.el('Datei1').click();
    await expect(kubeln.el('Simulieren')).toBeVisible();
    await kubeln.expectAccessible('a menu while the module loads');
    await kubeln.el('Simulieren').click();
    await expect(kubeln.el('Simulieren')).toBeHidden();
    expect(await page.evaluate(() => getComputedStyle(document.body).cursor)).toBe('progress');
    await expect(kubeln.el('Edit2')).toBeHidden();
    arrive();
    await kubeln.ready();
    await expect(loading).toBeHidden();
    await expect(kubeln.el('Edit2')).toBeVisible();
    await expect(kubeln.el('Edit2')).toHaveValue('100');
    expect(await page.evaluate(() => getComputedStyle(document.body).cursor)).toBe('auto');
});

test('the accessibility check fails on a finding', async ({ kubeln }) => {
    await kubeln.open();
    await kubeln.page.evaluate(() => document.getElementById('Datei1').setAttribute('tabindex', '1'));
    await expect(kubeln.expectAccessible('the start page with a positive tab index', { always: true }))
        .rejects.toThrow(/"rule": "tabindex"/);
});

test('the guard: a console error fails a test (shown as an expected failure)', async ({ kubeln }) => {
    // The guard itself: a test that logs an error must not pass.
    test.fail();
    await kubeln.open();
    await kubeln.page.evaluate(() => console.error('deliberate'));
});

test('"Beenden" ends the session and the way back starts afresh', async ({ kubeln }) => {
    await kubeln.open();
    await kubeln.run();
    await kubeln.command('beenden1');
    await expect(kubeln.el('closed')).toBeVisible();
    await expect(kubeln.el('app')).toBeHidden();
    await kubeln.el('restart').click();
    await kubeln.ready();
    await expect(kubeln.el('Datei1')).toBeVisible();
    await expect(kubeln.el('Histogramm')).toBeDisabled();
});
