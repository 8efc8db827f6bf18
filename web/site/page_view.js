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
  ['Image1', 'PaintBox1', 'PlotText'],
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

  // The group's first control in the tab order (positive tabindex first,
  // then 0 in the page's order); a group without a tab stop takes the focus
  // on its first member that can hold it.
  focusGroup(group) {
    const focusable = [];
    for (const id of GROUPS[group]) {
      const element = this.byId(id);
      if (element.hasAttribute('tabindex')) focusable.push(element);
      focusable.push(...element.querySelectorAll('[tabindex]'));
    }
    const order = (element) => (element.tabIndex > 0 ? element.tabIndex : Infinity);
    const stops = focusable.filter((element) => element.tabIndex >= 0);
    stops.sort((a, b) => order(a) - order(b));
    const target = stops[0] || focusable[0];
    if (target) target.focus();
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
  setTextPageSize(width, height) {
    const memo = this.byId('Memo1');
    memo.style.width = `${width}px`;
    memo.style.height = `${height}px`;
  }
  fillTextPage(width, height, centred, points, text) {
    const memo = this.byId('Memo1');
    memo.style.width = `${width}px`;
    memo.style.height = `${height}px`;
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
