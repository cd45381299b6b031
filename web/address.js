// The address that carries the text, the grammar, the table and the moment
// on show, so that a link shows them again: written as the page changes,
// no oftener than the browser keeps, and kept for a reload.

import * as quiz from './quiz.js';
import * as stepping from './stepping.js';
import { argumentLimit, state, traced } from './pagestate.js';
import { grammarPart } from './labmodel.js';
import { percentEncoded } from './model.js';

const strictDecoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// The address follows the moment on show, so that a link shows it again.
function followInAddress() {
  if (!traced() || state.bytes.length > argumentLimit) return;
  const [at] = stepping.limits(state.run, state.mode, state.pos);
  const fork = state.fork ? '&take=' + state.fork.taken : '';
  setAddress(addressOf(state.bytes) + '&mode=' + state.mode + '&step=' + (at + 1) + fork);
}

// The browser ignores an address replaced too often, and keeps an older
// one: steps in a burst replace it at most once in so many milliseconds,
// and the last of them always lands. For whoever drives the page:
// data-address-pending while one waits.
const addressEvery = 150;
// known: the address the page last took or wrote. One the browser went to
// since (a link followed, whose hashchange is yet to come) is never
// written over: its moment would be lost.
const address = { written: -Infinity, pending: null, timer: null, last: null, known: location.hash };

function setAddress(url) {
  address.pending = url;
  address.last = url;
  document.body.dataset.addressPending = 'true';
  if (address.timer) return;
  const wait = address.written + addressEvery - performance.now();
  if (wait <= 0) writeAddress();
  else address.timer = setTimeout(writeAddress, wait);
}

function writeAddress() {
  address.timer = null;
  if (address.pending !== null && location.hash === address.known) {
    history.replaceState(null, '', address.pending);
    address.known = location.hash;
  }
  address.pending = null;
  address.written = performance.now();
  delete document.body.dataset.addressPending;
}

// The page left: the address waiting is written at once, so that a link
// copied then holds the last edit; and the last the page meant is kept for
// the session, since a reload goes to the address as it was when it was
// asked for, and the browser may have ignored a write made among many.
// The page that opens on that address takes the newer one.
const keptAddress = 'exprcheck-address';
function flushAddress() {
  if (address.last === null) return;
  clearTimeout(address.timer);
  try {
    sessionStorage.setItem(keptAddress, JSON.stringify({ from: location.href, to: address.last }));
  } catch (e) {
    // No storage: the address written is all there is.
  }
  // Kept once: a second event of the same leaving finds the address written.
  address.last = null;
  if (address.pending !== null) writeAddress();
}

// Only a reload, or a step back or forth in the history, comes back to the
// page that was left; a link opened anew brings its own address. The
// address the browser reloads need not be the one the page last read:
// among many writes it may have ignored some.
function takeKeptAddress() {
  let kept = null;
  try {
    kept = JSON.parse(sessionStorage.getItem(keptAddress) || 'null');
    sessionStorage.removeItem(keptAddress);
  } catch (e) {
    kept = null;
  }
  const [how] = performance.getEntriesByType('navigation');
  const back = how && (how.type === 'reload' || how.type === 'back_forward');
  const documentOf = (url) => url.split('#')[0];
  if (!back || !kept || !kept.to || documentOf(kept.from) !== documentOf(location.href)) return location.hash;
  // The page starts from it even where the browser ignores this write.
  history.replaceState(null, '', kept.to);
  address.known = location.hash;
  const at = kept.to.indexOf('#');
  return at < 0 ? '' : kept.to.slice(at);
}

// An address the browser brings wins over one still waiting to be written.
function dropPendingAddress() {
  clearTimeout(address.timer);
  address.timer = null;
  address.pending = null;
  address.known = location.hash;
  delete document.body.dataset.addressPending;
}

// The browser's own encoder where the bytes are UTF-8: a long text is
// encoded in a few milliseconds instead of a tenth of a second.
function addressOf(bytes, table = state.table) {
  const grammar = '#' + grammarPart(state.edited) + quiz.part() + (table === 'slr1' ? '' : 'table=' + table + '&');
  try {
    return grammar + 'text=' + encodeURIComponent(strictDecoder.decode(bytes));
  } catch (e) {
    return grammar + 'text=' + percentEncoded(bytes);
  }
}

export { addressOf, dropPendingAddress, flushAddress, followInAddress, setAddress, takeKeptAddress };
