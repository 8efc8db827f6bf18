// The browser face's bridge under node: the module as the page loads it,
// with a recording stand-in for the page. Checks that the Session's calls
// reach the page with the right element names, sizes and bytes, that errors
// come back as the error box's text, and that the file name is asked for
// and the command repeated with the answer.
//
//   node web_bridge_test.mjs <folder of kubeln_web.js>

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const folder = path.resolve(process.argv[2]);
// The module's loader looks for these in node.
globalThis.require = createRequire(path.join(folder, 'x.js'));
globalThis.__dirname = folder;
const { default: createKubeln } = await import(pathToFileURL(path.join(folder, 'kubeln_web.js')));

class FakePage {
  constructor(outer) {
    this.outer = outer;
    this.texts = new Map();
    this.ticks = new Map();
    this.groups = new Map();
    this.reports = [];
    this.downloads = [];
    this.pictures = [];
    this.surface = null;
    this.polls = 0;
    this.cancel = false;
    this.progressEnded = 0;
    this.closed = 0;
    this.evaluationEnabled = false;
  }
  setText(id, text) { this.texts.set(id, text); }
  getText(id) { return this.texts.get(id) ?? ''; }
  ticked(id) { return this.ticks.get(id) ?? false; }
  setTicked(id, ticked) { this.ticks.set(id, ticked); }
  showGroup(group, visible) { this.groups.set(group, visible); }
  enableOutputItems(enabled) { this.outputEnabled = enabled; }
  showPlotMenuItems(visible) { this.plotMenuShown = visible; }
  enableEvaluationItems() { this.evaluationEnabled = true; }
  outerSize() { return this.outer; }
  setSurfaceSize(width, height) { this.surface = [width, height]; }
  showPicture(layer, rgba, width, height) { this.pictures.push({ layer, rgba, width, height }); }
  clearMarks() {}
  setTextPageSize() {}
  fillTextPage(width, height, centred, points, text) { this.textPage = { width, centred, points, text }; }
  report(text) { this.reports.push(text); }
  progress() { this.polls += 1; }
  progressCancelled() { return this.cancel; }
  progressEnd() { this.progressEnded += 1; }
  download(name, bytes) { this.downloads.push({ name, bytes: new Uint8Array(bytes) }); }
  close() { this.closed += 1; }
  readoutChanged() { this.readouts = (this.readouts ?? 0) + 1; }
  showPlotDescription(name, description, caption, cells, columns) {
    this.description = { name, description, caption, cells, columns };
  }
  showKeyboardPointer(shown, x, y) { this.keyboardPointer = shown ? [x, y] : null; }
  focusGroup(group) { this.focused = group; }
}

async function start(separator, outer = [800, 608]) {
  const view = new FakePage(outer);
  const module = await createKubeln({
    view,
    wasmBinary: readFileSync(path.join(folder, 'kubeln_web.wasm')),
    print: () => {},
    printErr: (text) => { throw new Error(`module wrote to stderr: ${text}`); },
  });
  assert.equal(module._kubeln_start(separator.charCodeAt(0)), 0);
  const command = (name) => module.ccall('kubeln_command', 'number', ['string'], [name]);
  const run = () => module.ccall('kubeln_run', 'number', [], [], { async: true });
  return { view, module, command, run };
}

// The module's clock under node: each reading 100 ms after the one before,
// so that a run passes the progress box's half second after a few polls
// however fast the machine is.
async function withFastClock(body) {
  const real = process.hrtime;
  let now = 0;
  process.hrtime = () => {
    now += 100e6;
    return [Math.floor(now / 1e9), now % 1e9];
  };
  try {
    return await body();
  } finally {
    process.hrtime = real;
  }
}

const tests = [];
const test = (name, body) => tests.push({ name, body });

test('start texts follow the decimal separator', async () => {
  const comma = await start(',');
  assert.equal(comma.view.texts.get('Edit2'), '100');
  assert.equal(comma.view.texts.get('Edit3'), '300');
  assert.equal(comma.view.texts.get('Edit12'), '0,1');
  assert.equal(comma.view.ticks.get('CheckBox1'), true);
  assert.equal(comma.view.ticks.get('CheckBox7'), false);
  const point = await start('.');
  assert.equal(point.view.texts.get('Edit12'), '0.1');
});

test('a run and a plot: the picture is the viewport less 48 rows', async () => {
  const { view, command, run } = await start(',');
  assert.equal(command('Simulieren'), 0);
  assert.equal(view.groups.get(0), true);
  assert.equal(await run(), 0);
  assert.deepEqual(view.reports, []);
  assert.ok(view.evaluationEnabled);
  assert.equal(command('Histogramm'), 0);
  assert.deepEqual(view.surface, [800, 560]);
  const shown = view.pictures.filter((p) => p.layer === 0).at(-1);
  assert.equal(shown.width, 800);
  assert.equal(shown.height, 560);
  assert.equal(shown.rgba.length, 800 * 560 * 4);
  // Opaque, and not all white: the axes are drawn.
  assert.ok(shown.rgba.every((byte, i) => i % 4 !== 3 || byte === 255));
  assert.ok(shown.rgba.some((byte) => byte !== 255));
  assert.equal(view.outputEnabled, true);
  assert.equal(view.plotMenuShown, true);
  assert.equal(view.focused, 4);  // the plot surface
  // The table comes as one text: five column headers, then the cells, each
  // ended by the unit separator.
  const { name, caption, cells, columns } = view.description;
  assert.equal(name, 'Histogramm');
  assert.equal(caption, 'Klassen mit Werten');
  assert.equal(columns, 5);
  const texts = cells.split('\x1f');
  assert.equal(texts.pop(), '');
  assert.deepEqual(texts.slice(0, 5),
    ['Klasse', 'Klassenmitte', 'rel. Häufigkeit', 'empir. Dichte', 'theor. Dichte']);
  assert.equal(texts[5], '0 bis unter 1');
  assert.equal(texts.length % 5, 0);

  assert.equal(command('mittestreu'), 0);
  assert.match(view.texts.get('Edit8'), /^\d+,\d+$/);

  // The text pages take the viewport; the author line grows with its width.
  assert.equal(command('verursacher1'), 0);
  assert.deepEqual(view.textPage, { width: 800, centred: true, points: 160, text: 'Q.Z' });
  assert.equal(command('Help1'), 0);
  assert.equal(view.textPage.points, 12);
  assert.equal(view.textPage.text.split('\n').length, 17);
});


test('the keys of the plot reach the session; others are left to the page', async () => {
  const { view, module, command, run } = await start(',');
  command('Simulieren');
  await run();
  command('Summenheufigkeit');
  const key = (name, shift = 0) =>
    module.ccall('kubeln_plot_key', 'number', ['string', 'number', 'number'], [name, shift, 0]);
  assert.equal(key('a'), -1);
  assert.equal(key('Tab'), -1);
  assert.equal(view.keyboardPointer, undefined);
  assert.equal(key('ArrowRight', 1), 0);
  assert.deepEqual(view.keyboardPointer, [410, 280]);
  assert.equal(view.texts.get('xxx'), 'X=10,27');
  assert.equal(view.readouts, 1);
  assert.equal(key('Escape'), 0);
  assert.equal(view.keyboardPointer, null);
  assert.equal(module._kubeln_plot_focus(1), 0);
  assert.deepEqual(view.keyboardPointer, [410, 280]);
  assert.equal(module._kubeln_plot_focus(0), 0);
  assert.equal(view.keyboardPointer, null);
});
test('an error comes back as the box text, with its period', async () => {
  const { view, command, run } = await start(',');
  command('Simulieren');
  view.texts.set('Edit2', 'abc');
  assert.equal(await run(), 1);
  assert.deepEqual(view.reports, ["'abc' ist kein gültiger Integerwert."]);
  view.texts.set('Edit2', '<b>5</b>');
  await run();
  assert.equal(view.reports.at(-1), "'<b>5</b>' ist kein gültiger Integerwert.");
});

test('saving asks for the name, then writes the BMP under it', async () => {
  const { view, module, command, run } = await start(',', [100, 60]);
  command('Simulieren');
  await run();
  command('Summenheufigkeit');
  assert.equal(command('saveas'), 2, 'the command asks for a name');
  assert.equal(view.downloads.length, 0);
  // Cancelled: nothing happens, and "Speichern" asks again.
  assert.equal(command('speicher1'), 2);
  module.ccall('kubeln_answer_file_name', null, ['string'], ['some/folder/bild.bmp']);
  assert.equal(command('speicher1'), 0);
  assert.equal(view.downloads.length, 1);
  const { name, bytes } = view.downloads[0];
  assert.equal(name, 'bild.bmp');
  // 100 x 12 pixels of 3 bytes, rows padded to 4 bytes, after 54 header bytes.
  assert.equal(bytes.length, 54 + 300 * 12);
  assert.deepEqual([...bytes.slice(0, 2)], [0x42, 0x4d]);
  assert.equal(new DataView(bytes.buffer).getInt32(18, true), 100);
  assert.equal(new DataView(bytes.buffer).getInt32(22, true), 12);
  // The file holds the picture the page shows, pixel for pixel; its
  // coloured curves tell red from blue.
  const shown = view.pictures.filter((p) => p.layer === 0).at(-1);
  assert.equal(shown.width, 100);
  assert.equal(shown.height, 12);
  assert.ok(shown.rgba.some((byte, i) => i % 4 === 0 && byte !== shown.rgba[i + 2]));
  for (let y = 0; y < 12; ++y) {
    for (let x = 0; x < 100; ++x) {
      const at = 54 + (11 - y) * 300 + x * 3;
      const rgba = shown.rgba.slice((y * 100 + x) * 4, (y * 100 + x) * 4 + 4);
      assert.deepEqual([bytes[at + 2], bytes[at + 1], bytes[at], 255], [...rgba], `pixel ${x},${y}`);
    }
  }
  // The name holds: "Speichern" writes again without asking.
  assert.equal(command('speicher1'), 0);
  assert.equal(view.downloads.length, 2);
  assert.equal(view.downloads[1].name, 'bild.bmp');
});

test('a long run shows its progress and ends on "Abbrechen"', async () => {
  const { view, command, run } = await start(',');
  command('Simulieren');
  view.texts.set('Edit2', '1000');
  view.texts.set('Edit3', '2000000');
  view.cancel = true;
  const began = Date.now();
  const outcome = await withFastClock(run);
  assert.deepEqual(view.reports, []);
  assert.equal(outcome, 0);
  assert.ok(view.polls >= 1, 'the progress box was shown');
  assert.equal(view.progressEnded, 1);
  assert.ok(Date.now() - began < 20000);
  assert.deepEqual(view.reports, []);
  // A cancelled run ends like a failed one: no list to evaluate.
  assert.equal(view.evaluationEnabled, false);
});

test('an error after the run has handed the thread back is still reported', async () => {
  const { view, command, run } = await start(',');
  command('Simulieren');
  // The first experiment is polled many times on its way; then there is no
  // room for 2^31 values.
  view.texts.set('Edit2', '20000000');
  view.texts.set('Edit3', '2147483647');
  const outcome = await withFastClock(run);
  assert.ok(view.polls >= 1, 'the progress box was shown before the error');
  assert.deepEqual(view.reports, ['Speicher reicht nicht aus.']);
  assert.equal(outcome, 1);
  assert.equal(view.progressEnded, 1);
  // The program goes on after it.
  view.texts.set('Edit2', '100');
  view.texts.set('Edit3', '300');
  assert.equal(await run(), 0);
  assert.ok(view.evaluationEnabled);
});

test('"Beenden" closes, and nothing reaches the program after', async () => {
  const { view, module, command } = await start(',');
  assert.equal(command('beenden1'), 0);
  assert.equal(view.closed, 1);
  assert.equal(module._kubeln_closed(), 1);
  command('Simulieren');
  assert.equal(view.groups.get(0), undefined);
  assert.equal(command('nichts'), -1);
});

let failed = 0;
for (const { name, body } of tests) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n${error.stack}`);
  }
}
process.exit(failed === 0 ? 0 : 1);
