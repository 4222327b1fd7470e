#pragma once

namespace platform {

// The UI driver's script: reads the page (op "read", at most "lines" lines and "items" links,
// buttons and fields, and how many more there are), scrolls it (op "scroll"), or clicks,
// fills or presses return in one of its links, buttons and fields (op "click", "fill",
// "return") through the page's own DOM events. Called with a
// JSON command object as its one argument; it keeps nothing in the page.
inline constexpr const char* PageDriverScript = R"JS((function (cmd) {
  function clean(t) { return (t || '').replace(/\s+/g, ' ').trim(); }
  function shown(e) {
    var r = e.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return false;
    var s = getComputedStyle(e);
    return s.visibility !== 'hidden' && s.display !== 'none';
  }
  function type(e) {
    var t = e.tagName.toLowerCase();
    return t === 'input' ? (e.getAttribute('type') || 'text').toLowerCase() : t;
  }
  function role(e) {
    var t = e.tagName.toLowerCase(), y = type(e);
    if (t === 'a') return 'link';
    if (t === 'button') return 'button';
    if (y === 'submit' || y === 'button' || y === 'reset' || y === 'image') return 'button';
    if (y === 'hidden') return '';
    return 'field';
  }
  function label(e) {
    if (e.labels && e.labels.length) return clean(e.labels[0].innerText);
    return clean(e.getAttribute('aria-label') || e.getAttribute('placeholder') || '');
  }
  function text(e, r) {
    if (r === 'field') return '';
    var t = clean(e.innerText);
    if (!t && e.tagName.toLowerCase() === 'input') t = clean(e.value);
    if (!t) t = clean(e.getAttribute('aria-label') || e.getAttribute('title') || e.getAttribute('alt') || '');
    if (!t && e.querySelector) { var img = e.querySelector('img[alt]'); if (img) t = clean(img.alt); }
    return t;
  }
  function value(e) {
    if (e.tagName.toLowerCase() === 'select')
      return e.selectedIndex >= 0 ? clean(e.options[e.selectedIndex].text) : '';
    var y = type(e);
    return y === 'checkbox' || y === 'radio' ? '' : String(e.value);
  }
  var list = [];
  var all = document.querySelectorAll('a[href], button, input, textarea, select');
  for (var i = 0; i < all.length; i++) {
    var r = role(all[i]);
    if (r && shown(all[i])) list.push({ e: all[i], r: r });
  }
  function info(it, k) {
    var e = it.e, b = e.getBoundingClientRect();
    return { index: k, role: it.r, text: text(e, it.r), name: e.getAttribute('name') || e.id || '',
             label: it.r === 'field' ? label(e) : '', value: it.r === 'field' ? value(e) : '',
             type: type(e), checked: !!e.checked, disabled: !!e.disabled, focused: e === document.activeElement,
             x: b.left, y: b.top, w: b.width, h: b.height };
  }
  if (cmd.op === 'read') {
    var lines = [];
    if (document.body) lines = document.body.innerText.split('\n').map(clean).filter(function (s) { return s.length > 0; });
    // At most cmd.lines lines and cmd.items items go back; the answer says how many more.
    return JSON.stringify({ title: clean(document.title), lines: lines.slice(0, cmd.lines),
                            moreLines: Math.max(0, lines.length - cmd.lines),
                            items: list.slice(0, cmd.items).map(info), moreItems: Math.max(0, list.length - cmd.items),
                            x: window.scrollX, y: window.scrollY });
  }
  if (cmd.op === 'scroll') {
    window.scrollBy({ left: cmd.dx, top: cmd.dy, behavior: 'instant' });
    return JSON.stringify({ x: window.scrollX, y: window.scrollY });
  }
  var it = list[cmd.index];
  if (!it) return 'the page changed';
  var now = info(it, cmd.index);
  if (now.role !== cmd.role || now.text !== cmd.text || now.name !== cmd.name) return 'the page changed';
  if (it.e.disabled) return 'it is disabled';
  var e = it.e;
  if (cmd.op === 'click') {
    if (e.focus) e.focus();
    e.click();
    return 'ok';
  }
  if (cmd.op === 'fill') {
    if (it.r !== 'field') return 'it takes no text';
    e.focus();
    if (e.tagName.toLowerCase() === 'select') {
      var found = -1;
      for (var j = 0; j < e.options.length; j++)
        if (clean(e.options[j].text) === cmd.value || e.options[j].value === cmd.value) { found = j; break; }
      if (found < 0) return 'it has no choice "' + cmd.value + '"';
      e.selectedIndex = found;
    } else {
      var y = type(e);
      if (y === 'checkbox' || y === 'radio') return 'it takes no text';
      var d = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(e), 'value');
      if (d && d.set) d.set.call(e, cmd.value); else e.value = cmd.value;
      e.dispatchEvent(new InputEvent('input', { bubbles: true, data: cmd.value, inputType: 'insertText' }));
    }
    e.dispatchEvent(new Event('change', { bubbles: true }));
    return 'ok';
  }
  if (cmd.op === 'return') {
    if (it.r !== 'field') return 'it takes no text';
    var keys = { key: 'Enter', code: 'Enter', keyCode: 13, which: 13, bubbles: true, cancelable: true };
    var go = e.dispatchEvent(new KeyboardEvent('keydown', keys));
    e.dispatchEvent(new KeyboardEvent('keyup', keys));
    // A field of a form sends the form, as the keyboard's return key does.
    if (go && e.form && e.tagName.toLowerCase() === 'input') e.form.requestSubmit();
    return 'ok';
  }
  return 'unknown action';
}))JS";

}  // namespace platform
