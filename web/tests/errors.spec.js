// Errors show in a modal box with the desktop's German message as plain text;
// OK closes it and the page goes on.
import { test, expect, desktop } from './kubeln.js';

test.describe('an error box', () => {
    test.beforeEach(async ({ kubeln }) => {
        await kubeln.open();
    });

    test('a bad number of throws: the message, then OK', async ({ kubeln, separator }) => {
        await kubeln.command('Simulieren');
        await kubeln.setField('Edit2', 'abc');
        await kubeln.el('Button1').click();
        const box = kubeln.errorBox();
        await expect(box).toBeVisible();
        await expect(kubeln.el('errorText')).toHaveText("'abc' ist kein gültiger Integerwert.");
        // Modal: the page behind it takes no click.
        expect(await box.evaluate((el) => el.matches(':modal'))).toBe(true);
        expect(desktop(separator, ['Simulieren', 'Edit2=abc', 'Button1']).errors)
            .toEqual(["'abc' ist kein gültiger Integerwert."]);
        await kubeln.closeErrorBox();
        // The run panel is still up; a good number runs.
        await expect(kubeln.el('Edit2')).toHaveValue('abc');
        await kubeln.setField('Edit2', '100');
        await kubeln.el('Button1').click();
        await expect(kubeln.el('Button1')).toBeHidden();
        await expect(kubeln.el('Histogramm')).toBeEnabled();
    });

    test('a field text shows as text, never as markup', async ({ kubeln }) => {
        await kubeln.command('Simulieren');
        const text = '<img src=x onerror="console.error(1)"><b>5</b>';
        await kubeln.setField('Edit3', text);
        await kubeln.el('Button1').click();
        const box = kubeln.errorBox();
        await expect(kubeln.el('errorText')).toHaveText(`'${text}' ist kein gültiger Integerwert.`);
        await expect(box.locator('img, b')).toHaveCount(0);
        await kubeln.closeErrorBox();
    });

    test('a bad tick step stops the plot with the decimal message @locale', async ({ kubeln }) => {
        await kubeln.run();
        await kubeln.command('fenster');
        await kubeln.setField('Edit12', '0;1');
        await kubeln.command('Summenheufigkeit');
        const box = kubeln.errorBox();
        await expect(kubeln.el('errorText')).toHaveText("'0;1' ist kein gültiger Fließkommawert.");
        await kubeln.closeErrorBox();
    });
});
