// Starts the program in the page and forwards the page's events to it: menu
// commands, the run button, the pointer on the plot, the viewport's size.
// The page's own boxes (error, progress, file name) live here too.

import { PageView } from './page_view.js';
import { wirePlotAccess } from './plot_access.js';

const doc = document;
const $ = (id) => doc.getElementById(id);

// The decimal separator of the browser's language: German writes "0,1",
// English "0.1".
export function decimalSeparatorOf(language) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5)
      .find((p) => p.type === 'decimal');
    return part && part.value === ',' ? ',' : '.';
  } catch {
    return '.';
  }
}

// The module's code, by its name in this version of the site.
const moduleFile = new URL('./kubeln_web.wasm', import.meta.url).href;

let module = null;
// The menu commands chosen while the module loads, carried out in their
// order once it runs; null from then on.
let kept = [];
let working = null;        // the promise of a run that is working
let resizeWanted = false;  // the viewport changed while the page was not free
let closed = false;

// ---- the page's boxes ---------------------------------------------------------

const errorBox = $('errorBox');
const progressBox = $('progressBox');
const saveDialog = $('SaveDialog1');

function boxOpen() {
  return errorBox.open || progressBox.open || saveDialog.open;
}

function report(text) {
  $('errorText').textContent = text;
  if (!errorBox.open) errorBox.showModal();
  $('errorOk').focus();
}

$('errorOk').addEventListener('click', () => errorBox.close());
errorBox.addEventListener('close', () => whenFree());
saveDialog.addEventListener('close', () => whenFree());

let cancelled = false;
function progress(fraction) {
  $('progressBar').value = Math.round(fraction * 1000);
  if (!progressBox.open) progressBox.showModal();
}
$('progressCancel').addEventListener('click', () => { cancelled = true; });
// Escape on the progress box cancels the run, as its button does.
progressBox.addEventListener('cancel', (event) => {
  event.preventDefault();
  cancelled = true;
});
function progressEnd() {
  if (progressBox.open) progressBox.close();
}

let lastUrl = null;
function download(name, bytes) {
  const copy = new Uint8Array(bytes);
  window.kubeln.lastDownload = { name, bytes: copy };
  if (lastUrl) URL.revokeObjectURL(lastUrl);
  lastUrl = URL.createObjectURL(new Blob([copy], { type: 'image/bmp' }));
  const link = doc.createElement('a');
  link.href = lastUrl;
  link.download = name;
  link.hidden = true;
  doc.body.append(link);
  link.click();
  link.remove();
}

function close() {
  closed = true;
  for (const box of [errorBox, progressBox, saveDialog]) if (box.open) box.close();
  $('app').hidden = true;
  $('closed').hidden = false;
  $('restart').focus();
}

// The file name for "Speichern unter": resolves to the name, or null when
// the user cancels. A name without an extension gets ".bmp", as the
// desktop's dialog gives it.
function askFileName() {
  return new Promise((resolve) => {
    const name = $('saveName');
    const finish = (value) => {
      $('saveOk').removeEventListener('click', ok);
      $('saveCancel').removeEventListener('click', cancel);
      name.removeEventListener('keydown', key);
      saveDialog.removeEventListener('cancel', cancel);
      if (saveDialog.open) saveDialog.close();
      resolve(value);
    };
    const ok = () => {
      const typed = name.value.trim();
      if (typed === '') { name.focus(); return; }
      const base = typed.replace(/^.*[\\/]/, '');
      finish(base.includes('.') ? typed : `${typed}.bmp`);
    };
    const cancel = (event) => { if (event) event.preventDefault(); finish(null); };
    const key = (event) => { if (event.key === 'Enter') { event.preventDefault(); ok(); } };
    $('saveOk').addEventListener('click', ok);
    $('saveCancel').addEventListener('click', cancel);
    name.addEventListener('keydown', key);
    saveDialog.addEventListener('cancel', cancel);
    saveDialog.showModal();
    name.focus();
    name.select();
  });
}

// ---- calls into the program ------------------------------------------------

// No event reaches the program while a run works, a box is open or after
// "Beenden": the program handles one event at a time, to its end.
function free() {
  return module !== null && working === null && !closed && !boxOpen();
}

function call(name, ...args) {
  // The module reports its own errors; this catches what is left (a fault
  // of the page itself), so that nothing ends in the console unexplained.
  try {
    return module[`_${name}`](...args);
  } catch (error) {
    report(`Unerwarteter Programmfehler: ${error && error.message ? error.message : error}`);
    return 1;
  }
}

function command(name) {
  return module.ccall('kubeln_command', 'number', ['string'], [name]);
}

async function runCommand(name) {
  if (module === null && kept !== null) {
    kept.push(name);
    return;
  }
  if (!free()) return;
  try {
    const outcome = command(name);
    if (outcome !== 2) return;
    const chosen = await askFileName();
    if (chosen === null || !free()) return;
    module.ccall('kubeln_answer_file_name', null, ['string'], [chosen]);
    command(name);
  } catch (error) {
    report(`Unerwarteter Programmfehler: ${error && error.message ? error.message : error}`);
  }
}

async function run() {
  if (!free()) return;
  cancelled = false;
  let done;
  working = new Promise((resolve) => { done = resolve; });
  try {
    await module.ccall('kubeln_run', 'number', [], [], { async: true });
  } catch (error) {
    report(`Unerwarteter Programmfehler: ${error && error.message ? error.message : error}`);
  } finally {
    progressEnd();
    const finished = done;
    working = null;
    finished();
    whenFree();
  }
}

// What waited for the page to be free: a change of the viewport's size.
function whenFree() {
  if (resizeWanted && free()) {
    resizeWanted = false;
    call('kubeln_resize');
  }
}

let resizeFrame = 0;
function resized() {
  if (resizeFrame) return;
  resizeFrame = requestAnimationFrame(() => {
    resizeFrame = 0;
    if (free()) call('kubeln_resize');
    else resizeWanted = true;
  });
}

// ---- the menu bar ----------------------------------------------------------

let openMenu = null;

function closeMenus() {
  if (!openMenu) return;
  openMenu.querySelector('.menu-items').hidden = true;
  openMenu.querySelector('.menu-title').setAttribute('aria-expanded', 'false');
  openMenu = null;
}

function openMenuOf(menu) {
  if (openMenu === menu) return;
  closeMenus();
  openMenu = menu;
  menu.querySelector('.menu-items').hidden = false;
  menu.querySelector('.menu-title').setAttribute('aria-expanded', 'true');
}

// Commands the window carries out itself, by the item's data-command: a
// page cannot choose a printer, so both print items open the browser's
// print dialog, which prints the picture alone over one page.
const PAGE_COMMANDS = {
  print: () => window.print(),
  printerSetup: () => window.print(),
};

function wireMenus() {
  for (const menu of doc.querySelectorAll('.menu')) {
    const title = menu.querySelector('.menu-title');
    title.addEventListener('click', (event) => {
      event.stopPropagation();
      if (openMenu === menu) closeMenus();
      else openMenuOf(menu);
    });
    // With a menu open, the mouse moving onto another title opens that one.
    // A finger has no such move: its pointer enters at the tap itself, whose
    // click switches the menu.
    title.addEventListener('pointerenter', (event) => {
      if (event.pointerType !== 'touch' && openMenu && openMenu !== menu) openMenuOf(menu);
    });
    for (const item of menu.querySelectorAll('.menu-items button')) {
      item.addEventListener('click', (event) => {
        event.stopPropagation();
        closeMenus();
        if (item.disabled) return;
        const pageCommand = PAGE_COMMANDS[item.dataset.command];
        if (pageCommand) {
          if (free()) pageCommand();
        } else {
          runCommand(item.id);
        }
      });
    }
  }
  doc.addEventListener('click', closeMenus);
  doc.addEventListener('keydown', menuKeys);
}

// The keyboard in the menu bar: F10 goes to the first menu, the arrows move
// between menus and items, Escape closes.
function menuKeys(event) {
  const titles = [...doc.querySelectorAll('.menubar > .menu:not([hidden]) > .menu-title')];
  if (event.key === 'F10') {
    event.preventDefault();
    closeMenus();
    if (titles.length) titles[0].focus();
    return;
  }
  const menu = event.target.closest ? event.target.closest('.menu') : null;
  if (event.key === 'Escape') {
    if (openMenu) {
      const title = openMenu.querySelector('.menu-title');
      closeMenus();
      title.focus();
    }
    return;
  }
  if (!menu) return;
  const title = menu.querySelector('.menu-title');
  const items = [...menu.querySelectorAll('.menu-items button:not(:disabled)')];
  const step = (list, from, by) => list[(list.indexOf(from) + by + list.length) % list.length];
  if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
    event.preventDefault();
    const next = step(titles, title, event.key === 'ArrowRight' ? 1 : -1);
    const wasOpen = openMenu !== null;
    closeMenus();
    if (wasOpen) openMenuOf(next.closest('.menu'));
    next.focus();
  } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    if (openMenu !== menu) openMenuOf(menu);
    if (!items.length) return;
    const down = event.key === 'ArrowDown';
    if (event.target === title) (down ? items[0] : items.at(-1)).focus();
    else step(items, event.target, down ? 1 : -1).focus();
  }
}

// ---- the plot surface --------------------------------------------------------

function wirePointer(view) {
  const box = $('PaintBox1');
  let leftHeld = false;
  const pixel = (event) => view.picturePoint(event.clientX, event.clientY);
  const inside = (at) => view.onSurface(at);
  const mouse = (kind, [x, y]) => { if (free()) call('kubeln_mouse', kind, x, y); };

  box.addEventListener('pointerdown', (event) => {
    closeMenus();
    const at = pixel(event);
    // A finger arrives where it touches, without the moves a mouse makes on
    // its way there: the touch is first a move to that point.
    if (event.pointerType === 'touch') mouse(1, at);
    if (event.button === 0) {
      leftHeld = true;
      // Only the left button pressed here holds the pointer.
      box.setPointerCapture(event.pointerId);
    }
    mouse(0, at);
  });
  box.addEventListener('pointermove', (event) => {
    // The release may have gone elsewhere, to a box that opened meanwhile.
    if ((event.buttons & 1) === 0) leftHeld = false;
    const at = pixel(event);
    if (leftHeld || inside(at)) mouse(1, at);
  });
  box.addEventListener('pointerup', (event) => {
    const at = pixel(event);
    const reaches = leftHeld || inside(at);
    if (event.button === 0) leftHeld = false;
    if (reaches) mouse(2, at);
  });
  // A pointer the browser takes over (a touch turned into a scroll, say)
  // holds nothing any more.
  box.addEventListener('pointercancel', () => { leftHeld = false; });
  box.addEventListener('contextmenu', (event) => event.preventDefault());
}

// ---- start -------------------------------------------------------------------

// The menus, the button and the plot answer at once, while the module loads
// (on a slow line that takes seconds); the module's code comes after.
async function start() {
  const view = new PageView(doc, {
    report, progress, progressEnd, download, close,
    progressCancelled: () => cancelled,
  });
  wireMenus();
  wirePointer(view);
  wirePlotAccess(doc, view, {
    free,
    key: (name, shift, repeated) => {
      try {
        return module.ccall('kubeln_plot_key', 'number', ['string', 'number', 'number'],
          [name, shift ? 1 : 0, repeated ? 1 : 0]);
      } catch (error) {
        report(`Unerwarteter Programmfehler: ${error && error.message ? error.message : error}`);
        return 1;
      }
    },
    focus: (focused) => call('kubeln_plot_focus', focused ? 1 : 0),
  });
  $('Button1').addEventListener('click', () => run());
  const { default: createKubeln } = await import('./kubeln_web.js');
  module = await createKubeln({
    view,
    locateFile: (name, folder) => (name === 'kubeln_web.wasm' ? moduleFile : folder + name),
    print: () => {},
    printErr: () => {},
  });
  call('kubeln_start', decimalSeparatorOf(navigator.language).charCodeAt(0));
  window.addEventListener('resize', resized);
  // The plot's pixels follow the device's (another screen, the browser's
  // zoom) as they follow the viewport's size.
  const watchRatio = () => matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
    .addEventListener('change', () => { resized(); watchRatio(); }, { once: true });
  watchRatio();
  $('loading').hidden = true;
  const chosen = kept;
  kept = null;
  for (const name of chosen) await runCommand(name);
}

window.kubeln = {
  ready: null,
  lastDownload: null,
  idle: () => (working ? working.then(() => undefined) : Promise.resolve()),
};
window.kubeln.ready = start();
window.kubeln.ready.catch(() => {
  kept = null;
  $('loading').textContent = 'Kubeln konnte nicht geladen werden.';
  $('loading').classList.add('failed');
});

// Kept for offline use; a page opened from a file or over plain http
// elsewhere has no service worker, and works all the same.
if ('serviceWorker' in navigator && window.isSecureContext) {
  // Asking for an update at once brings a new worker's code as soon as the
  // host has it; the page itself stays as it is.
  navigator.serviceWorker.register('./sw.js', { updateViaCache: 'none' })
    .then((registration) => registration.update()).catch(() => {});
}
