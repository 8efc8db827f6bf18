// The page as the program's window: what the module's SessionView calls do
// to the page's elements. No rule of the program lives here; the module says
// what to show, this only shows it.

// The members of each control group, in the order of the module's
// ControlGroup: run panel, settings panel, mean-and-spread panel, run-time
// labels, plot surface, text page.
const GROUPS = [
  ['Label2', 'Label3', 'Edit2', 'Edit3', 'CheckBox1', 'Button1'],
  ['Label1', 'Label4', 'Label5', 'Label6', 'Label7', 'Label17', 'Label18', 'Edit1', 'Edit4',
    'Edit5', 'Edit6', 'Edit7', 'Edit12', 'Edit13', 'GroupBox3', 'GroupBox4'],
  ['GroupBox1', 'GroupBox2'],
  ['Label14', 'Label15', 'Label16'],
  ['Image1', 'PaintBox1'],
  ['Memo1'],
];

const OUTPUT_ITEMS = ['Drucken1', 'druckeinr', 'speicher1', 'saveas'];
const EVALUATION_ITEMS = ['Summenheufigkeit', 'Histogramm', 'mittestreu', 'fehler1', 'Statistik1'];

export class PageView {
  constructor(doc, hooks) {
    this.doc = doc;
    this.hooks = hooks;  // report(text), progress(fraction), progressCancelled(),
                         // progressEnd(), download(name, bytes), close()
  }

  byId(id) {
    const element = this.doc.getElementById(id);
    if (!element) throw new Error(`no element ${id}`);
    return element;
  }

  // A check box shows and hides with its caption, the label around it.
  shownPart(id) {
    const element = this.byId(id);
    return element.type === 'checkbox' ? element.closest('label') : element;
  }

  // ---- fields, labels, captions ----
  setText(id, text) {
    const element = this.byId(id);
    if (element instanceof HTMLInputElement) {
      element.value = text;
      // The narrow field shows the text's leading digits.
      element.scrollLeft = 0;
    } else {
      element.textContent = text;
    }
  }
  getText(id) { return this.byId(id).value; }
  ticked(id) { return this.byId(id).checked; }
  setTicked(id, ticked) { this.byId(id).checked = ticked; }

  // ---- pages and menus ----
  showGroup(group, visible) {
    for (const id of GROUPS[group]) this.shownPart(id).hidden = !visible;
  }
  enableOutputItems(enabled) {
    for (const id of OUTPUT_ITEMS) this.byId(id).disabled = !enabled;
  }
  showPlotMenuItems(visible) {
    this.byId('zoom').closest('.menu').hidden = !visible;
    this.byId('xxx').hidden = !visible;
    this.byId('yyy').hidden = !visible;
  }
  enableEvaluationItems() {
    for (const id of EVALUATION_ITEMS) this.byId(id).disabled = false;
  }

  // The viewport stands in for the window's outer size.
  outerSize() {
    const view = this.doc.defaultView;
    return [view.innerWidth, view.innerHeight];
  }

  // ---- the plot surface ----
  setSurfaceSize(width, height) {
    for (const id of ['Image1', 'PaintBox1']) {
      const canvas = this.byId(id);
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
    }
  }
  // Layer 0 is the picture (Image1), layer 1 the marks over it (PaintBox1).
  showPicture(layer, rgba, width, height) {
    const canvas = this.byId(layer === 0 ? 'Image1' : 'PaintBox1');
    canvas.width = width;
    canvas.height = height;
    if (width > 0 && height > 0) {
      const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
        width, height);
      canvas.getContext('2d').putImageData(image, 0, 0);
    }
  }
  clearMarks() {
    const canvas = this.byId('PaintBox1');
    // Setting the size clears the layer; the picture shows through.
    canvas.width = 0;
    canvas.height = 0;
  }

  // ---- the text page ----
  // The window's outer size, within the client area; a text longer than
  // that makes the page scroll instead of being cut off.
  setTextPageSize(width, height) {
    const memo = this.byId('Memo1');
    memo.style.width = `min(${width}px, 100%)`;
    memo.style.minHeight = `min(${height}px, 100%)`;
  }
  fillTextPage(width, height, centred, points, text) {
    this.setTextPageSize(width, height);
    const memo = this.byId('Memo1');
    memo.style.fontSize = `${points}pt`;
    memo.style.textAlign = centred ? 'center' : 'left';
    memo.textContent = text;
  }

  // ---- the rest goes to the page's own boxes ----
  report(text) { this.hooks.report(text); }
  progress(fraction) { this.hooks.progress(fraction); }
  progressCancelled() { return this.hooks.progressCancelled(); }
  progressEnd() { this.hooks.progressEnd(); }
  download(name, bytes) { this.hooks.download(name, bytes); }
  close() { this.hooks.close(); }
}
