// The pictures: the marks on the state at work, the arc taken and the
// states passed, kept in sight in a box that scrolls; one zoom control for
// every picture, at a size whose text reads by default; any picture opened
// full size over the page; and the pictures of a learner's grammar in the
// place of the programs'.

const marks = ['current', 'taken', 'visited', 'fails'];

function mark(id, className) {
  const element = id && document.getElementById(id);
  if (element) element.classList.add(className);
}

function clearMarks(box) {
  for (const className of marks) {
    for (const element of box.querySelectorAll('.' + className)) element.classList.remove(className);
  }
}

// Keeps the state at work in sight when the picture is larger than its box.
function scrollToMarked(box) {
  const current = box.querySelector('svg .current, svg .fails');
  if (!current) return;
  const b = box.getBoundingClientRect();
  const c = current.getBoundingClientRect();
  if (c.left < b.left + 40 || c.right > b.right - 40) box.scrollLeft += c.left - b.left - b.width / 2 + c.width / 2;
  if (c.top < b.top + 20 || c.bottom > b.bottom - 20) box.scrollTop += c.top - b.top - b.height / 2 + c.height / 2;
}

// The picture's own size, in pixels: its points, as Graphviz gives them.
function naturalWidth(svg) {
  return svg.viewBox.baseVal.width * 4 / 3;
}

// fit: the box's width; a number: that share of the picture's own size.
function zoom(box, value) {
  const svg = box.querySelector('svg');
  if (!svg) return;
  box.classList.toggle('fit', value === 'fit');
  svg.style.width = value === 'fit' ? '' : naturalWidth(svg) * Number(value) + 'px';
  scrollToMarked(box);
}

// The picture alone over the page, at its own size, in a box that scrolls,
// with the marks of the step on show and opened at the state at work;
// Escape or the close button closes it.
function openFull(box) {
  if (!box.querySelector('svg')) return;
  const dialog = document.getElementById('full-picture');
  const frame = dialog.querySelector('.full-frame');
  frame.textContent = '';
  const copy = box.querySelector('svg').cloneNode(true);
  copy.removeAttribute('id');
  for (const element of copy.querySelectorAll('[id]')) element.removeAttribute('id');
  copy.style.width = naturalWidth(box.querySelector('svg')) + 'px';
  frame.appendChild(copy);
  dialog.querySelector('h2').textContent = box.dataset.title || '';
  dialog.showModal();
  frame.scrollTop = 0;
  frame.scrollLeft = 0;
  scrollToMarked(frame);
}

// The programs' own pictures, kept while a learner's grammar shows its own.
const originals = new Map();

function zoomOf(box) {
  const control = document.querySelector('select.zoom-select[data-picture="' + box.id + '"]');
  zoom(box, control ? control.value : 'fit');
}

// A picture Graphviz drew for a learner's grammar, in the place of the
// program's: parsed as SVG, never as HTML, so that nothing in it runs;
// where there is none, why (Graphviz could not lay it out, unless said).
function replace(id, svgText, title, why = 'Graphviz could not lay this picture out.') {
  const box = document.getElementById(id);
  if (!originals.has(id)) originals.set(id, { picture: box.querySelector('svg'), title: box.dataset.title });
  const parsed = svgText ? new DOMParser().parseFromString(svgText, 'image/svg+xml').documentElement : null;
  let picture;
  if (parsed && parsed.nodeName === 'svg') {
    picture = document.importNode(parsed, true);
  } else {
    picture = document.createElement('p');
    picture.className = 'undrawn';
    picture.textContent = why;
  }
  box.querySelector('svg, p.undrawn').replaceWith(picture);
  box.dataset.title = title;
  zoomOf(box);
}

// In the place of a picture that would keep Graphviz long: why, and a
// button that asks for it.
function offer(id, title, why, ask) {
  replace(id, null, title, why);
  const note = document.getElementById(id).querySelector('p.undrawn');
  note.classList.add('offered');
  const button = note.appendChild(document.createElement('button'));
  button.type = 'button';
  button.className = 'lay-out';
  button.textContent = 'Lay it out';
  button.addEventListener('click', ask);
}

// The program's own picture again.
function restore(id) {
  const kept = originals.get(id);
  if (!kept) return;
  const box = document.getElementById(id);
  box.querySelector('svg, p.undrawn').replaceWith(kept.picture);
  box.dataset.title = kept.title;
  originals.delete(id);
  zoomOf(box);
}

// The zooms every picture offers; 100 %, where the smallest text reads, first shown.
const zooms = [['fit', 'fit'], ['0.5', '50%'], ['0.75', '75%'], ['1', '100%'], ['1.5', '150%']];

// Each picture box's controls: its zoom and a button that opens it full size.
function setUp() {
  for (const control of document.querySelectorAll('select.zoom-select')) {
    for (const [value, label] of zooms) control.add(new Option(label, value, false, value === '1'));
    const box = document.getElementById(control.dataset.picture);
    control.addEventListener('change', () => zoom(box, control.value));
    zoom(box, control.value);
  }
  for (const button of document.querySelectorAll('button.full')) {
    button.addEventListener('click', () => openFull(document.getElementById(button.dataset.picture)));
  }
  const dialog = document.getElementById('full-picture');
  dialog.querySelector('.close').addEventListener('click', () => dialog.close());
}

// The lexer's arcs by their ends, as Graphviz titles them: "s0->s2".
const lexArcs = new Map();

function indexLexer() {
  lexArcs.clear();
  for (const edge of document.querySelectorAll('#lexer-automaton g.edge')) {
    lexArcs.set(edge.querySelector('title').textContent.trim(), edge.id);
  }
}

export { mark, clearMarks, scrollToMarked, zoom, openFull, setUp, lexArcs, indexLexer, replace, offer, restore };
