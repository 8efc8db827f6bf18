// The page as the program's window: what the module's SessionView calls do
// to the page's elements. No rule of the program lives here; the module says
// what to show, this only shows it.

export class PageView {
  constructor(doc, hooks) {
    this.doc = doc;
    this.hooks = hooks;  // report(text), progress(fraction), progressCancelled(),
                         // progressEnd(), download(name, bytes), close()
    this.surface = [0, 0];  // the plot surface's size in picture pixels
    // The members of each control group, in the order of the module's
    // ControlGroup, and the sets of menu items that change together: the
    // window's table, which the page holds.
    this.windowTable = JSON.parse(this.byId('WindowTable').textContent);
  }

  byId(id) {
    const element = this.doc.getElementById(id);
    if (!element) throw new Error(`no element ${id}`);
    return element;
  }

  // A check box shows and hides with its caption, the label around it; a
  // menu with its title; and every element with its data-shows-with.
  shownParts(id) {
    const element = this.byId(id);
    let shown = element;
    if (element.type === 'checkbox') shown = element.closest('label');
    else if (element.classList.contains('menu-title')) shown = element.closest('.menu');
    return [shown, ...this.doc.querySelectorAll(`[data-shows-with="${id}"]`)];
  }
  show(id, visible) {
    for (const part of this.shownParts(id)) part.hidden = !visible;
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
    for (const id of this.windowTable.groups[group]) this.show(id, visible);
  }
  enableOutputItems(enabled) {
    for (const id of this.windowTable.outputItems) this.byId(id).disabled = !enabled;
  }
  showPlotMenuItems(visible) {
    for (const id of this.windowTable.plotMenuItems) this.show(id, visible);
  }
  enableEvaluationItems() {
    for (const id of this.windowTable.evaluationItems) this.byId(id).disabled = false;
  }

  // The group's first control in the tab order, which is the page's order
  // of its elements; a group without a tab stop takes the focus on its
  // first member that can hold it.
  focusGroup(group) {
    const canFocus = 'input, button, textarea, select, [tabindex]';
    const focusable = [];
    for (const id of this.windowTable.groups[group]) {
      const element = this.byId(id);
      if (element.matches(canFocus)) focusable.push(element);
      focusable.push(...element.querySelectorAll(canFocus));
    }
    focusable.sort((a, b) =>
      (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
    const stops = focusable.filter((element) => element.tabIndex >= 0 && !element.disabled);
    const target = stops[0] || focusable[0];
    if (target) target.focus();
  }

  // Device pixels per picture pixel: the device pixel ratio rounded, at
  // least one. Each picture pixel covers that many device pixels each way,
  // so that a line one picture pixel wide is equally wide everywhere: at a
  // ratio of 1.25 (Windows at 125 %) a picture pixel is one device pixel, at
  // 1.5 two. At a whole ratio a picture pixel is a CSS pixel.
  devicePixelsPerPixel() {
    return Math.max(1, Math.round(this.doc.defaultView.devicePixelRatio || 1));
  }
  // Picture pixels per CSS pixel.
  pictureScale() {
    return (this.doc.defaultView.devicePixelRatio || 1) / this.devicePixelsPerPixel();
  }

  // The viewport stands in for the window's outer size, in picture pixels.
  outerSize() {
    const view = this.doc.defaultView;
    const scale = this.pictureScale();
    return [Math.round(view.innerWidth * scale), Math.round(view.innerHeight * scale)];
  }

  // ---- the plot surface ----
  // Image1 begins one picture pixel left of and below the client area's
  // corner, PaintBox1 one picture pixel right of and above Image1. The
  // browser draws a canvas's pixels whole only where it begins at a whole
  // device pixel that its layout holds exactly (a multiple of 1/64 CSS
  // pixel): Image1 moves on, right and down, to the first such place, less
  // than a few CSS pixels away, and PaintBox1 with it. At a whole ratio
  // nothing moves.
  setSurfaceSize(width, height) {
    const view = this.doc.defaultView;
    const ratio = view.devicePixelRatio || 1;
    const scale = this.pictureScale();
    const pixel = 1 / scale;
    let step = 1 / ratio;
    for (let n = 1; n <= 640; ++n) {
      const device = (n / 64) * ratio;
      if (Math.abs(device - Math.round(device)) < 1e-9) {
        step = n / 64;
        break;
      }
    }
    const onward = (at) => Math.ceil(at / step - 1e-6) * step;
    const client = this.byId('client');
    const corner = client.getBoundingClientRect();
    const [left, top] = [corner.left + view.scrollX, corner.top + view.scrollY];
    const imageLeft = onward(left - pixel) - left;
    const imageTop = onward(top + pixel) - top;
    client.style.setProperty('--image-left', `${imageLeft}px`);
    client.style.setProperty('--image-top', `${imageTop}px`);
    client.style.setProperty('--surface-left', `${imageLeft + pixel}px`);
    client.style.setProperty('--surface-top', `${imageTop - pixel}px`);
    this.surface = [width, height];
    for (const id of ['Image1', 'PaintBox1']) {
      const canvas = this.byId(id);
      canvas.style.width = `${width * pixel}px`;
      canvas.style.height = `${height * pixel}px`;
    }
  }
  // The pointer's position on PaintBox1 for a point of the viewport, in
  // picture pixels: one column left of and one row below the picture pixel
  // under it.
  picturePoint(clientX, clientY) {
    const ratio = this.doc.defaultView.devicePixelRatio || 1;
    const per = this.devicePixelsPerPixel();
    const image = this.byId('Image1').getBoundingClientRect();
    return [Math.floor((clientX * ratio - Math.round(image.left * ratio)) / per) - 1,
      Math.floor((clientY * ratio - Math.round(image.top * ratio)) / per) + 1];
  }
  onSurface([x, y]) {
    return x >= 0 && y >= 0 && x < this.surface[0] && y < this.surface[1];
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
  // Its sizes are picture pixels, as the plot's are.
  setTextPageSize(width, height) {
    const memo = this.byId('Memo1');
    const scale = this.pictureScale();
    memo.style.width = `min(${width / scale}px, 100%)`;
    memo.style.minHeight = `min(${height / scale}px, 100%)`;
  }
  fillTextPage(width, height, centred, points, text) {
    this.setTextPageSize(width, height);
    const memo = this.byId('Memo1');
    memo.style.fontSize = `${points / this.pictureScale()}pt`;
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
