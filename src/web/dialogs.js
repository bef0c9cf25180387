// The game's dialogs and its pop-up menu in the page. They are built from the program's one
// description of them (orvalis_dialogs: game/dialogs.h) and run through the same forms as the
// desktop's dialogs: the page only draws them and hands every click, key and pad press to the
// program, which says what each control shows next.
(function () {
  "use strict";

  let described = null;
  function description() {
    if (!described) described = JSON.parse(UTF8ToString(Module._orvalis_dialogs()));
    return described;
  }
  // A call into the program that answers with JSON.
  const ask = (name, ...numbers) => JSON.parse(UTF8ToString(Module["_" + name](...numbers)));
  const askWithText = (name, text) => JSON.parse(UTF8ToString(Module.orvalisCall(name, text)));
  const padIndex = (control) => description().padControls.indexOf(control);

  function el(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }
  function placeAt(node, place) {
    node.style.left = place[0] + "px";
    node.style.top = place[1] + "px";
    node.style.width = place[2] + "px";
    node.style.height = place[3] + "px";
  }

  // ---- A dialog window: an overlay with a box, its title bar and a client area of the size
  // the dialog was designed with.
  function makeWindow(frame) {
    const overlay = el("div", "overlay");
    overlay.id = frame.name;
    const box = el("div", "box");
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-label", frame.caption);
    const client = el("div", "client");
    // A box the description gives no size keeps the size of what it holds.
    if (frame.width) client.style.width = frame.width + "px";
    if (frame.height) client.style.height = frame.height + "px";
    client.style.fontSize = frame.fontPx + "px";
    box.append(el("div", "title", frame.caption), client);
    overlay.append(box);
    document.body.append(overlay);
    return { overlay, client };
  }

  // ---- Key names as the player's keyboard prints them, by place (KeyboardEvent.code): from the
  // Keyboard API's layout map where the browser has one, else the character the key last typed
  // without a modifier. Keys that type no character keep the program's own names.
  const typed = new Map();
  let layout = null;
  function readLayout() {
    if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
      navigator.keyboard.getLayoutMap().then((map) => { layout = map; }, () => {});
    }
  }
  readLayout();
  window.addEventListener("keydown", (e) => {
    const plain = !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey &&
                  !(e.getModifierState && e.getModifierState("AltGraph"));
    if (plain && [...e.key].length === 1 && !e.code.startsWith("Numpad")) typed.set(e.code, e.key);
  }, true);
  Module.orvalisKeyName = (code) => {
    const name = (layout && layout.get(code)) || typed.get(code) || "";
    if (!name.trim() || code.startsWith("Numpad")) return "";
    // A letter as its cap prints it.
    const upper = name.toUpperCase();
    return [...upper].length === 1 ? upper : name;
  };

  // ---- Held keys. A key held as a dialog opens or closes acts only once it has been let go
  // and pressed again, and its auto-repeat never acts: the program's input says which press is
  // fresh (Module.orvalisKey, from the listener that forwards every key to it first). Neither a
  // stale press nor the release of one reaches the dialog's controls (a held Enter would click
  // the focused button; a held Space would on its release).
  let open = null;  // the dialog up now: { key(e), pad(control), focusables() }
  const pressedHere = new Set();
  function onKey(e) {
    if (!open) {
      if (menu && menu.isOpen() && e.type === "keydown") menu.key(e);
      return;
    }
    const fresh = e.type === "keydown" ? !e.repeat && !!(Module.orvalisKey && Module.orvalisKey.fresh)
                                       : pressedHere.has(e.code);
    if (e.type === "keydown" && fresh) pressedHere.add(e.code);
    if (e.type === "keyup") pressedHere.delete(e.code);
    if (!fresh) {
      e.preventDefault();
      e.stopImmediatePropagation();
      return;
    }
    if (e.type === "keydown") open.key(e);
  }
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("keyup", onKey, true);

  // Shows a dialog until its answer: resolves with what done() is called with.
  function run(overlay, dialog, start) {
    return new Promise((resolve) => {
      pressedHere.clear();
      Module.orvalisDialogOpen = true;
      overlay.classList.add("open");
      open = dialog;
      dialog.done = (value) => {
        open = null;
        overlay.classList.remove("open");
        Module.orvalisDialogOpen = false;
        const screen = document.getElementById("screen");
        if (screen) screen.focus();
        resolve(value);
      };
      start();
      pollPad();
    });
  }

  // ---- The pad in a dialog or the menu: the program's rules, as tables by the control that
  // has the focus (game/dialogs.h). The page looks at the pad every frame while one is up.
  let polling = false;
  function pollPad() {
    if (polling) return;
    polling = true;
    const frame = () => {
      const target = open || (menu && menu.isOpen() ? menu : null);
      if (!target) {
        polling = false;
        return;
      }
      for (const control of ask("orvalis_dialog_pad")) target.pad(control);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  function kindOf(node) {
    if (!node) return "other";
    if (node.classList.contains("tab")) return "pages";
    if (node.classList.contains("cell")) return "table";
    if (node.type === "radio") return "radio";
    if (node.type === "range") return "slider";
    if (node.tagName === "BUTTON" || node.type === "checkbox") return "button";
    return "other";
  }
  function shown(node) {
    return !node.disabled && node.offsetParent !== null;
  }
  // The controls the Tab key stops at, in order: an unchecked radio button of a group with a
  // checked one is passed over, as the keyboard does.
  function tabStops(root) {
    return Array.from(root.querySelectorAll("button, input, [tabindex]")).filter((node) => {
      if (!shown(node) || node.tabIndex < 0) return false;
      if (node.type === "radio" && !node.checked) {
        return !root.querySelector('input[name="' + node.name + '"]:checked');
      }
      return true;
    });
  }
  function stepFocus(root, from, forward) {
    const stops = tabStops(root);
    if (stops.length === 0) return;
    const at = stops.indexOf(from);
    const next = at < 0 ? 0 : (at + (forward ? 1 : stops.length - 1)) % stops.length;
    stops[next].focus();
  }
  // What a pad step does in a dialog, on the control with the focus; custom: the dialog's own
  // answers (the key table's rows and columns, its pages, its default button and Cancel).
  function padStep(root, control, custom) {
    const focus = root.contains(document.activeElement) ? document.activeElement : null;
    const step = description().dialogPad[kindOf(focus)][padIndex(control)];
    if (custom[step] && custom[step](focus) !== false) return;
    switch (step) {
      case "focusPrevious":
      case "focusNext":
        stepFocus(root, focus, step === "focusNext");
        break;
      case "itemPrevious":
      case "itemNext": {
        const forward = step === "itemNext";
        if (focus && focus.type === "radio") {
          const group = Array.from(root.querySelectorAll('input[name="' + focus.name + '"]'))
            .filter(shown);
          const next = group[group.indexOf(focus) + (forward ? 1 : -1)];
          if (next) {
            next.focus();
            next.click();
            break;
          }
        }
        stepFocus(root, focus, forward);
        break;
      }
      case "less":
      case "more":
        focus.value = Number(focus.value) + (step === "more" ? 10 : -10);
        focus.dispatchEvent(new Event("input", { bubbles: true }));
        focus.dispatchEvent(new Event("change", { bubbles: true }));
        break;
      case "press":
        if (focus) focus.click();
        break;
      default:
        break;
    }
  }

  // ---- The options dialog "Option"
  let options = null;
  function buildOptions() {
    const d = description().options;
    const win = makeWindow(d);
    const pages = el("div", "pages");
    pages.id = d.name + "-" + d.pagesName;
    placeAt(pages, d.place);
    const tabs = el("div", "tabs");
    tabs.setAttribute("role", "tablist");
    const tabButtons = d.pages.map((caption, p) => {
      const tab = el("button", "tab", caption);
      tab.type = "button";
      tab.setAttribute("role", "tab");
      tab.id = d.name + "-" + d.pageNames[p] + "-tab";
      tab.addEventListener("click", () => act(() => Module._orvalis_options_page(p)));
      tabs.append(tab);
      return tab;
    });
    const sheets = d.pageNames.map((name) => {
      const sheet = el("div", "sheet");
      sheet.id = d.name + "-" + name;
      sheet.setAttribute("role", "tabpanel");
      return sheet;
    });
    pages.append(tabs, ...sheets);
    win.client.append(pages);

    const nodes = [];
    const cells = [];
    d.controls.forEach((c, i) => {
      const id = d.name + "-" + c.name;
      let node;
      switch (c.kind) {
        case "button":
          node = el("button", "control", c.text);
          node.type = "button";
          node.addEventListener("click", () => press(i));
          break;
        case "checkbox": {
          node = el("label", "control");
          const box = el("input");
          box.type = "checkbox";
          box.id = id + "-box";
          box.addEventListener("change", () => act(() => Module._orvalis_options_set(i, box.checked ? 1 : 0)));
          node.append(box, " " + c.text);
          node.input = box;
          break;
        }
        case "radiogroup": {
          node = el("fieldset", "control");
          node.append(el("legend", "", c.text));
          node.radios = c.items.map((item, k) => {
            const label = el("label");
            const radio = el("input");
            radio.type = "radio";
            radio.name = id;
            radio.value = String(k);
            radio.addEventListener("change", () => act(() => Module._orvalis_options_set(i, k)));
            label.append(radio, " " + item);
            node.append(label);
            return radio;
          });
          break;
        }
        case "slider":
          node = el("input", "control");
          node.type = "range";
          node.min = "0";
          node.max = String(d.maxVolume);
          node.step = "1";
          node.title = c.text;
          node.setAttribute("aria-label", c.text);
          node.addEventListener("input", () => act(() => Module._orvalis_options_set(i, Number(node.value))));
          break;
        case "memo":
          node = el("pre", "control memo");
          break;
        case "keytable": {
          node = el("div", "control keytable");
          const table = el("table");
          const head = el("tr");
          head.append(el("th"));
          c.items.forEach((caption) => head.append(el("th", "", caption)));
          table.append(head);
          d.actions.forEach((label, row) => {
            const line = el("tr");
            line.append(el("th", "", label));
            cells[row] = c.items.map((_, column) => {
              const cell = el("td", "cell");
              cell.tabIndex = column === 0 && row === 0 ? 0 : -1;
              cell.dataset.row = String(row);
              cell.dataset.column = String(column);
              // One click is enough, and the line below says what happens next.
              cell.addEventListener("click", () => chooseCell(row, column));
              line.append(cell);
              return cell;
            });
            table.append(line);
          });
          node.append(table);
          break;
        }
        case "choice":
          // The language of the texts: the page follows the browser's languages and does not
          // offer the choice yet.
          node = el("div", "control");
          node.hidden = true;
          break;
        default:
          node = el("div", "control label");
          break;
      }
      node.id = id;
      if (c.kind !== "memo") placeAt(node, c.place);
      (c.page >= 0 ? sheets[c.page] : win.client).append(node);
      nodes.push(node);
    });
    const defaultButton = d.controls.findIndex((c) => c.isDefault);
    const cancelButton = d.controls.findIndex((c) => c.command === "cancel");

    let dialog = null;
    let current = null;
    function refresh() {
      const v = ask("orvalis_options_view");
      current = v;
      tabButtons.forEach((tab, p) => {
        tab.classList.toggle("on", p === v.page);
        tab.setAttribute("aria-selected", String(p === v.page));
      });
      sheets.forEach((sheet, p) => { sheet.hidden = p !== v.page; });
      d.controls.forEach((c, i) => {
        const node = nodes[i];
        const state = v.controls[i];
        switch (c.kind) {
          case "button":
            node.textContent = state.text;
            node.disabled = !state.enabled;
            break;
          case "checkbox":
            node.input.checked = state.value === 1;
            node.input.disabled = !state.enabled;
            node.classList.toggle("off", !state.enabled);
            break;
          case "radiogroup":
            node.radios.forEach((radio, k) => { radio.checked = k === state.value; });
            break;
          case "slider":
            if (Number(node.value) !== state.value) node.value = String(state.value);
            break;
          case "memo":
            node.textContent = v.howTo.join("\n");
            break;
          case "keytable":
            cells.forEach((line, row) => line.forEach((cell, column) => {
              cell.textContent = v.cells[row][column];
            }));
            break;
          default:
            node.textContent = state.text;
            break;
        }
      });
    }
    function act(change) {
      change();
      refresh();
    }
    function press(i) {
      const outcome = Module._orvalis_options_press(i);
      if (outcome === 1) dialog.done(1);
      else if (outcome === 2) dialog.done(0);
      else refresh();
    }
    function chooseCell(row, column) {
      cells[row][column].focus();
      act(() => Module._orvalis_options_cell(row, column));
    }
    function focusCell(cell) {
      cells.forEach((line) => line.forEach((c) => { c.tabIndex = -1; }));
      cell.tabIndex = 0;
      cell.focus();
    }
    function moveCell(focus, rows, columns) {
      const row = Number(focus.dataset.row) + rows;
      const column = Number(focus.dataset.column) + columns;
      if (!cells[row] || !cells[row][column]) return false;
      focusCell(cells[row][column]);
      return true;
    }
    const isCell = (node) => node && node.classList && node.classList.contains("cell");
    function turnPage(forward) {
      const count = d.pages.length;
      act(() => Module._orvalis_options_page((current.page + (forward ? 1 : count - 1)) % count));
      tabButtons[current.page].focus();
    }

    dialog = {
      key(e) {
        if (current.waitsForKey || current.waitsForPad) {
          if (Module.orvalisCall("orvalis_options_key", e.code)) {
            e.preventDefault();
            refresh();
            return;
          }
        }
        const focus = document.activeElement;
        if (e.key === "Escape") {
          e.preventDefault();
          press(cancelButton);
        } else if (e.key === "Enter" && isCell(focus)) {
          // Enter on a cell changes it, rather than pressing OK.
          e.preventDefault();
          chooseCell(Number(focus.dataset.row), Number(focus.dataset.column));
        } else if (e.key === "Enter") {
          // The focused button, else the default one; on the press itself in every browser.
          e.preventDefault();
          if (focus.tagName === "BUTTON" && !focus.disabled) focus.click();
          else press(defaultButton);
        } else if (isCell(focus) && e.key.startsWith("Arrow")) {
          e.preventDefault();
          const moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
          moveCell(focus, ...moves[e.key]);
        } else if (focus.classList.contains("tab") && (e.key === "ArrowLeft" || e.key === "ArrowRight")) {
          e.preventDefault();
          turnPage(e.key === "ArrowRight");
        }
      },
      pad(control) {
        if (current.waitsForPad && Module._orvalis_options_pad(padIndex(control))) {
          refresh();
          return;
        }
        const focus = document.activeElement;
        if (control === "A" && isCell(focus) && Number(focus.dataset.column) === d.padColumn) {
          act(() => Module._orvalis_options_pad_cell(Number(focus.dataset.row)));
          return;
        }
        padStep(win.client, control, {
          itemPrevious: (f) => isCell(f) && moveCell(f, -1, 0),
          itemNext: (f) => isCell(f) && moveCell(f, 1, 0),
          left: (f) => (isCell(f) ? moveCell(f, 0, -1) : turnPage(false)),
          right: (f) => (isCell(f) ? moveCell(f, 0, 1) : turnPage(true)),
          press: (f) => (isCell(f) ? chooseCell(Number(f.dataset.row), Number(f.dataset.column)) : false),
          cancel: () => (current.waitsForKey || current.waitsForPad
                           ? act(() => Module.orvalisCall("orvalis_options_key", "Escape"))
                           : press(cancelButton)),
          default: () => press(defaultButton),
          pagePrevious: () => turnPage(false),
          pageNext: () => turnPage(true),
        });
      },
    };
    return {
      show() {
        return run(win.overlay, dialog, () => {
          refresh();
          nodes[defaultButton].focus();
        });
      },
    };
  }
  Module.orvalisOptions = () => {
    if (!options) options = buildOptions();
    readLayout();  // for the next opening: the layout may change meanwhile
    return options.show();
  };

  // ---- The name entry "NameEntry", with the letter picker while a pad is there
  let nameEntry = null;
  function buildNameEntry() {
    const d = description().nameEntry;
    const win = makeWindow(d);
    const parts = {};
    d.controls.forEach((c) => {
      let node;
      if (c.kind === "edit") {
        node = el("input", "control");
        node.maxLength = d.maxLength;
        node.autocomplete = "off";
        node.spellcheck = false;
      } else if (c.kind === "button") {
        node = el("button", "control", c.text);
        node.type = "button";
      } else {
        node = el("div", "control label", c.text);
      }
      node.id = d.name + "-" + c.name;
      node.style.fontSize = c.fontPx + "px";
      if (c.bold) node.style.fontWeight = "bold";
      placeAt(node, c.place);
      win.client.append(node);
      parts[c.kind] = node;
    });
    const caption = parts.label;
    const edit = parts.edit;
    const ok = parts.button;
    const picker = el("div", "control picker");
    picker.id = d.name + "-LetterPicker";
    placeAt(picker, [(d.width - d.picker.width) >> 1, d.picker.top, d.picker.width, d.picker.height]);
    const pickerCells = d.picker.rows.map((row, r) => row.map((cell, i) => {
      const node = el("div", "letter" + (cell.key ? " key" : ""), cell.label);
      placeAt(node, cell.place);
      // The field keeps the focus: typing goes on there.
      node.addEventListener("mousedown", (e) => e.preventDefault());
      node.addEventListener("click", () => apply(ask("orvalis_name_pick", r, i)));
      picker.append(node);
      return node;
    }));
    win.client.append(picker);

    let dialog = null;
    function show(v) {
      caption.textContent = v.caption;
      if (edit.value !== v.text) edit.value = v.text;
      ok.disabled = !v.ok;
      pickerCells.forEach((row, r) => row.forEach((node, i) => {
        node.classList.toggle("on", r === v.row && i === v.index);
      }));
      const okCell = pickerCells[pickerCells.length - 1][pickerCells[pickerCells.length - 1].length - 1];
      okCell.classList.toggle("off", !v.ok);
    }
    function edited() {
      show(askWithText("orvalis_name_edit", edit.value));
    }
    edit.addEventListener("input", edited);
    function confirm() {
      if (!ok.disabled) dialog.done(edit.value);
    }
    ok.addEventListener("click", confirm);
    // What the picker or the pad did: a character in at the cursor, the one before it out, OK.
    function apply(step) {
      const at = edit.selectionStart;
      const to = edit.selectionEnd;
      if (step.kind === "insert") {
        // As typing does: nothing goes in past the most characters a name holds.
        if (edit.value.length - (to - at) + step.character.length <= d.maxLength) {
          edit.setRangeText(step.character, at, to, "end");
          edited();
        }
      } else if (step.kind === "delete") {
        if (at !== to) edit.setRangeText("", at, to, "end");
        else if (at > 0) edit.setRangeText("", at - 1, at, "end");
        edited();
      } else if (step.kind === "confirm") {
        confirm();
      } else {
        show(ask("orvalis_name_view"));
      }
    }
    dialog = {
      key(e) {
        if (e.key === "Escape") {
          e.preventDefault();  // there is no cancel
        } else if (e.key === "Enter" && !e.isComposing) {
          e.preventDefault();
          confirm();
        }
      },
      pad(control) {
        if (!picker.hidden) {
          const step = ask("orvalis_name_pad", padIndex(control));
          if (step.kind !== "nothing") {
            apply(step);
            return;
          }
        }
        padStep(win.client, control, { default: () => confirm(), cancel: () => {} });
      },
    };
    return {
      show(withPicker) {
        picker.hidden = !withPicker;
        win.client.style.height =
          (withPicker ? d.picker.top + d.picker.height + d.picker.bottomMargin : d.height) + "px";
        return run(win.overlay, dialog, () => {
          show(ask("orvalis_name_view"));
          edit.focus();
        });
      },
    };
  }
  Module.orvalisAskName = (withPicker) => {
    if (!nameEntry) nameEntry = buildNameEntry();
    return nameEntry.show(withPicker);
  };

  // ---- The quit question
  let quit = null;
  function buildQuit() {
    const q = description().quit;
    const win = makeWindow({ name: "Quit", caption: q.caption, fontPx: 12 });
    win.client.classList.add("question");
    const text = el("div", "text", q.text);
    const buttons = el("div", "buttons");
    const yes = el("button", "", q.yes);
    const no = el("button", "", q.no);
    yes.type = no.type = "button";
    yes.id = "Quit-Yes";
    no.id = "Quit-No";
    buttons.append(yes, no);
    win.client.append(text, buttons);
    let dialog = null;
    yes.addEventListener("click", () => dialog.done(1));
    no.addEventListener("click", () => dialog.done(0));
    dialog = {
      key(e) {
        const focus = document.activeElement;
        if (e.key === "Escape" || e.code === "KeyN") {
          e.preventDefault();
          dialog.done(0);
        } else if (e.code === "KeyY" || (e.key === "Enter" && focus !== no)) {
          e.preventDefault();
          dialog.done(1);
        } else if (e.key === "Enter") {
          e.preventDefault();
          dialog.done(0);
        }
      },
      pad(control) {
        padStep(win.client, control, { default: () => dialog.done(1), cancel: () => dialog.done(0) });
      },
    };
    return { show: () => run(win.overlay, dialog, () => yes.focus()) };
  }
  Module.orvalisAskQuit = () => {
    if (!quit) quit = buildQuit();
    return quit.show();
  };

  // ---- The pop-up menu "PopupMenu1". The game runs on behind it; keys held as it opens or
  // closes do nothing in the game until let go of (Module.orvalisModalChanged). Opened with the
  // mouse it has no active item (the arrow keys pick one); opened with the pad its first
  // enabled item is.
  let menu = null;
  function buildMenu() {
    const m = description().menu;
    const node = el("div", "menu");
    node.id = m.name;
    node.setAttribute("role", "menu");
    node.addEventListener("contextmenu", (e) => e.preventDefault());
    const items = [];
    m.rows.forEach((row) => {
      if (row.name === undefined) {
        node.append(el("hr"));
        return;
      }
      const entry = { node: el("div", "item", row.text), row };
      entry.node.id = m.name + "-" + row.name;
      entry.node.setAttribute("role", row.checkable ? "menuitemcheckbox" : "menuitem");
      entry.node.addEventListener("click", () => pick(items.indexOf(entry)));
      entry.node.addEventListener("mousemove", () => activate(items.indexOf(entry)));
      items.push(entry);
      node.append(entry.node);
    });
    document.body.append(node);
    let active = -1;
    let state = 0;
    const enabled = (k) => ((state >> (2 * items[k].row.item)) & 1) === 1;
    function activate(k) {
      active = k;
      items.forEach((entry, j) => entry.node.classList.toggle("active", j === k));
    }
    // The next enabled item down or up, round the ends; with none active, the first or last.
    function step(forward) {
      const n = items.length;
      let k = active;
      for (let tries = 0; tries < n; ++tries) {
        k = k < 0 ? (forward ? 0 : n - 1) : (k + (forward ? 1 : n - 1)) % n;
        if (enabled(k)) {
          activate(k);
          return;
        }
      }
    }
    function pick(k) {
      if (k < 0 || !enabled(k)) return;
      api.hide();
      Module._orvalis_menu(items[k].row.item);
    }
    const isOpen = () => node.style.display === "block";
    const api = {
      isOpen,
      show(x, y, fromPad) {
        if (Module.orvalisDialogOpen) return;
        state = Module._orvalis_menu_state();
        items.forEach((entry, k) => {
          const checked = ((state >> (2 * entry.row.item + 1)) & 1) === 1;
          entry.node.classList.toggle("off", !enabled(k));
          entry.node.classList.toggle("checked", checked);
          if (entry.row.checkable) entry.node.setAttribute("aria-checked", String(checked));
        });
        node.style.left = x + "px";
        node.style.top = y + "px";
        activate(-1);
        if (fromPad) step(true);
        if (!isOpen()) {
          node.style.display = "block";
          Module.orvalisModalChanged(true);
        }
        pollPad();
      },
      hide() {
        if (!isOpen()) return;
        node.style.display = "none";
        Module.orvalisModalChanged(false);
      },
      contains: (target) => node.contains(target),
      // Keys while it is up, as the desktop's menu takes them: the arrows, Enter and Escape. A
      // key held as it opened does nothing until pressed again.
      key(e) {
        if (e.repeat || !(Module.orvalisKey && Module.orvalisKey.fresh)) {
          e.preventDefault();
          return;
        }
        if (e.key === "ArrowDown" || e.key === "ArrowUp") step(e.key === "ArrowDown");
        else if (e.key === "Enter" && active < 0) step(true);
        else if (e.key === "Enter") pick(active);
        else if (e.key === "Escape") api.hide();
        else return;
        e.preventDefault();
      },
      pad(control) {
        switch (description().menuPad[padIndex(control)]) {
          case "up":
            step(false);
            break;
          case "down":
            step(true);
            break;
          case "pick":
            pick(active);
            break;
          case "close":
            api.hide();
            break;
          default:
            break;
        }
      },
    };
    return api;
  }
  function theMenu() {
    if (!menu) menu = buildMenu();
    return menu;
  }
  Module.orvalisShowMenu = (x, y, fromPad) => theMenu().show(x, y, fromPad);

  // ---- A change of language: the dialogs and the menu are built afresh, in the new one, when
  // next shown.
  const pageTexts = Module.orvalisTexts;
  Module.orvalisTexts = (language) => {
    described = null;
    ["Form4", "Form3", "Quit", "PopupMenu1"].forEach((id) => {
      const node = document.getElementById(id);
      if (node) node.remove();
    });
    options = null;
    nameEntry = null;
    quit = null;
    menu = null;
    pageTexts(language);
  };
  // A press anywhere but on the menu closes it.
  Module.orvalisHideMenu = (target) => {
    if (menu && !menu.contains(target)) menu.hide();
  };
})();
