// The plot for the keyboard and for screen readers. The module names the
// plot, describes it and gives the table of its numbers (#PlotText), shows
// the keyboard's pointer (#PlotPointer) and says when the readout changed;
// this shows them. The keys and the focus of the plot layer PaintBox1 go to
// the module, which moves the pointer and clicks with it. No rule of the
// program lives here.

// A screen reader hears a new readout at most this often, the last one
// always: the pointer can move many times a second.
export const READOUT_ANNOUNCE_MS = 500;

// The table as the module sends it: the column headers, then the cells row
// by row, each ended by the unit separator.
function tableCells(cells, columns) {
  const texts = cells.split('\x1f');
  texts.pop();
  const rows = [];
  for (let at = 0; columns > 0 && at < texts.length; at += columns) {
    rows.push(texts.slice(at, at + columns));
  }
  return rows;
}

// `view` is the page's PageView, which the module calls; `program` reaches
// the module: free(), key(name, shift, repeated), focus(focused).
export function wirePlotAccess(doc, view, program) {
  const $ = (id) => doc.getElementById(id);
  const box = $('PaintBox1');
  const pointer = $('PlotPointer');
  const live = $('ReadoutLive');

  view.showPlotDescription = (name, description, caption, cells, columns) => {
    box.setAttribute('aria-label', name);
    $('PlotDescription').textContent = description;
    const [header, ...rows] = tableCells(cells, columns);
    const table = $('PlotTable');
    table.replaceChildren();
    table.hidden = rows.length === 0;
    if (table.hidden) return;
    table.createCaption().textContent = caption;
    const headRow = table.createTHead().insertRow();
    for (const text of header) {
      const th = doc.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      headRow.append(th);
    }
    const body = table.createTBody();
    for (const row of rows) {
      const tr = body.insertRow();
      row.forEach((text, column) => {
        // The first cell names its row: the tick's x, or the class.
        const cell = doc.createElement(column === 0 ? 'th' : 'td');
        if (column === 0) cell.scope = 'row';
        cell.textContent = text;
        tr.append(cell);
      });
    }
  };

  // The cross is centred on the pixel, over the plot layer at the client's
  // origin.
  view.showKeyboardPointer = (shown, x, y) => {
    pointer.hidden = !shown;
    pointer.style.left = `${x - 5}px`;
    pointer.style.top = `${y - 5}px`;
  };

  let quiet = 0;
  let waiting = false;
  const announce = () => {
    live.textContent = `${$('xxx').textContent} ${$('yyy').textContent}`;
    quiet = setTimeout(() => {
      quiet = 0;
      if (waiting) {
        waiting = false;
        announce();
      }
    }, READOUT_ANNOUNCE_MS);
  };
  view.readoutChanged = () => {
    if (quiet) waiting = true;
    else announce();
  };

  box.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || !program.free()) return;
    if (program.key(event.key, event.shiftKey, event.repeat) !== -1) event.preventDefault();
  });
  // The focus moves also while the module works (a command gives it to the
  // page's first control): the module hears of it once it is done. Only the
  // focus the keyboard brings shows the pointer.
  box.addEventListener('focus', () => {
    queueMicrotask(() => {
      if (doc.activeElement === box && box.matches(':focus-visible') && program.free()) {
        program.focus(true);
      }
    });
  });
  box.addEventListener('blur', () => {
    queueMicrotask(() => { if (program.free()) program.focus(false); });
  });
}
