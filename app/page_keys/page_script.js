// The Tab counter's script. It runs in every frame of a page, in a script world of the program's own:
// the page can neither see nor change it, nor the messages it sends. `role` is "pane" in the pane the
// user sees (where it tells which element a context menu is for, draws the marks and watches a recording) and "counter" in
// the hidden view that counts (where it reports every focus change, every Tab press and every change of
// the page).
(role) => {
    const post = (message) => window.webkit.messageHandlers.miruneaPageKeys.postMessage(message);

    // Where this frame sits: its index among its parent's frames, from the top down; "" for the page.
    const framePath = (() => {
        const path = [];
        try {
            for (let w = window; w !== w.top; w = w.parent) {
                let index = 0;
                while (index < w.parent.frames.length && w.parent.frames[index] !== w) ++index;
                path.unshift(index);
            }
        } catch (e) {
            return '?';
        }
        return path.join('/');
    })();

    const collapse = (text) => (text || '').replace(/\s+/g, ' ').trim().slice(0, 200);
    const rootOf = (element) => element.getRootNode();
    const byId = (root, id) => (root.getElementById ? root.getElementById(id) : null);

    const labelOf = (element) => {
        const aria = element.getAttribute('aria-label');
        if (aria) return collapse(aria);
        const labelledBy = element.getAttribute('aria-labelledby');
        if (labelledBy) {
            const text = labelledBy.split(/\s+/).map((id) => byId(rootOf(element), id)?.textContent ?? '').join(' ');
            if (collapse(text)) return collapse(text);
        }
        if (element.labels && element.labels.length) return collapse(element.labels[0].textContent);
        return '';
    };

    const ownText = (element) => {
        const tag = element.localName;
        if (tag === 'input' && ['submit', 'button', 'reset'].includes(element.type)) return collapse(element.value);
        if (tag === 'input' && element.type === 'image') return collapse(element.alt);
        if (tag === 'a' || tag === 'button' || tag === 'summary' || element.getAttribute('role')) {
            const text = collapse(element.innerText ?? element.textContent);
            if (text) return text;
            const image = element.querySelector('img[alt]');
            return image ? collapse(image.alt) : '';
        }
        return '';
    };

    const sameKind = (element, test) => [...rootOf(element).querySelectorAll(element.localName)].filter(test);
    const inRadioGroup = (element) =>
        element.localName === 'input' && element.type === 'radio' && !!element.name &&
        sameKind(element, (other) => other.type === 'radio' && other.name === element.name).length > 1;

    // What identifies an element across two loads of the page: its frame, the shadow hosts around it,
    // and in its own tree its id, else its name, else its label, each with its position among its kind.
    const localKey = (element) => {
        const tag = element.localName;
        for (const [kind, value, test] of [
            ['id', element.id, (other) => other.id === element.id],
            ['name', element.getAttribute('name'), (other) => other.getAttribute('name') === element.getAttribute('name')],
            ['label', labelOf(element), (other) => labelOf(other) === labelOf(element)],
        ]) {
            if (value) return [kind, tag, value, sameKind(element, test).indexOf(element)];
        }
        return ['position', tag, '', sameKind(element, () => true).indexOf(element)];
    };
    const keyOf = (element) => {
        const chain = [];
        for (let node = element; node;) {
            chain.unshift(localKey(node));
            const root = rootOf(node);
            node = root instanceof ShadowRoot ? root.host : null;
        }
        return JSON.stringify([framePath, chain]);
    };

    const reportOf = (element) => ({
        key: keyOf(element),
        tag: element.localName,
        type: element.localName === 'input' ? (element.type || 'text') : '',
        role: element.getAttribute('role') ?? '',
        id: element.id,
        name: element.getAttribute('name') ?? '',
        label: labelOf(element),
        placeholder: collapse(element.getAttribute('placeholder')),
        text: ownText(element),
        inFrame: framePath !== '',
        inRadioGroup: inRadioGroup(element),
        inShadowTree: rootOf(element) instanceof ShadowRoot,
    });

    // Why Tab never reaches an element, where it can be told.
    const whyNotATabStop = (element) => {
        if (element.matches(':disabled')) return 'disabled';
        if (!element.getClientRects().length || getComputedStyle(element).visibility !== 'visible') return 'hidden';
        if (element.hasAttribute('tabindex') && element.tabIndex < 0) return 'tabindex=-1';
        return '';
    };
    const tabStopKinds =
        'a[href], area[href], button, input:not([type=hidden]), select, textarea, iframe, summary, [tabindex], ' +
        '[contenteditable=""], [contenteditable=true]';
    // What the user means by the element they clicked: itself when Tab can reach it, else a label's
    // control, else the nearest element around it that Tab reaches (the link around an image, the button
    // around its text). Without any, the nearest candidate, for the reason Tab does not reach it.
    const meantBy = (clicked) => {
        const label = clicked.closest('label');
        const start = label && label.control && !clicked.closest(tabStopKinds) ? label.control : clicked;
        const candidates = [];
        for (let element = start.closest(tabStopKinds); element; element = element.parentElement?.closest(tabStopKinds))
            candidates.push(element);
        return candidates.find((element) => !whyNotATabStop(element)) ?? candidates[0] ?? null;
    };

    const innermostTarget = (event) => {
        const target = event.composedPath()[0];
        return target instanceof Element ? target : null;
    };

    // A focus move inside one shadow tree ends at its root, so each tree the focus enters is listened to as
    // well; an event both hear is told once.
    const listenToFocus = (onFocused) => {
        const heardEvents = new WeakSet();
        const listenedRoots = new WeakSet();
        const onFocusIn = (event) => {
            if (heardEvents.has(event)) return;
            heardEvents.add(event);
            for (const node of event.composedPath()) {
                if (!(node instanceof ShadowRoot) || listenedRoots.has(node)) continue;
                listenedRoots.add(node);
                node.addEventListener('focusin', onFocusIn, true);
            }
            const focused = innermostTarget(event);
            if (focused) onFocused(focused);
        };
        addEventListener('focusin', onFocusIn, true);
    };

    // While the program records (it sets miruneaRecording in this world), tells the keys that make script
    // lines, the kind of field typed into, focus moves and clicks. Never a typed character or a field's
    // value: typing is told as "a field of this kind got text", and other keys by name, a character as
    // just that. Text composed in an input method counts once, when committed.
    const watchForRecording = () => {
        const recording = () => globalThis.miruneaRecording === true;
        const oneLineTypes = ['text', 'search', 'tel', 'url', 'email', 'password', 'number'];
        const fieldTypeOf = (element) => {
            if (!(element instanceof Element)) return '';
            if (element.localName === 'input') return oneLineTypes.includes(element.type) ? element.type : '';
            if (element.localName === 'textarea') return 'textarea';
            return element.isContentEditable ? 'editable' : '';
        };
        const focusedElement = () => {
            let element = document.activeElement;
            while (element?.shadowRoot?.activeElement) element = element.shadowRoot.activeElement;
            return element;
        };
        const modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'Process', 'Dead',
            'Unidentified'];
        const editingKeys = ['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Home', 'End'];
        const recordedKey = (event, field) => {
            const withCtrlOrMeta = event.ctrlKey || event.metaKey;
            if (withCtrlOrMeta) return null;
            if (event.key === 'Enter' && event.altKey && !event.shiftKey) return 'altEnter';
            if (event.altKey) return null;
            // Shift+Tab may come as a key of its own (ISO_Left_Tab) that the engine does not name.
            if (event.key === 'Tab' || event.keyCode === 9) return event.shiftKey ? 'shiftTab' : 'tab';
            if (event.shiftKey) return null;
            if (event.key === ' ' && !field) return 'space';
            if (event.key === 'ArrowDown' && field !== 'textarea' && field !== 'editable') return 'down';
            return null;
        };
        const nameOf = (event) => (event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') +
            (event.metaKey ? 'Meta+' : '') + (event.shiftKey && event.key.length !== 1 ? 'Shift+' : '') +
            (event.key.length === 1 ? '文字キー' : event.key);
        // A Tab is told with the key of the element it reaches, in one message: a message of its own for
        // each was a tenth of the way from the key to the focus change. When the focus leaves this frame,
        // or goes nowhere, the Tab is told alone, before another frame tells what it reached.
        let tabUntold = null;
        const tellTab = () => {
            if (tabUntold) post(tabUntold);
            tabUntold = null;
        };
        const tell = (message) => {
            tellTab();
            post(message);
        };
        addEventListener('keydown', (event) => {
            if (!recording() || event.isComposing || event.keyCode === 229) return;
            if (modifiers.includes(event.key) && event.keyCode !== 9) return;
            const field = fieldTypeOf(focusedElement());
            const pressed = recordedKey(event, field);
            if (pressed === 'tab' || pressed === 'shiftTab') {
                tellTab();
                tabUntold = {kind: 'key', pressed};
                setTimeout(tellTab, 0);
                return;
            }
            if (pressed) return tell({kind: 'key', pressed});
            const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
            // Typing, told by the field's input below.
            if (field && plain && (event.key.length === 1 || editingKeys.includes(event.key))) return;
            tell({kind: 'key', pressed: 'unmapped', name: nameOf(event)});
        }, true);
        addEventListener('focusout', (event) => {
            if (!event.relatedTarget) tellTab();
        }, true);
        const typed = (event) => {
            const field = fieldTypeOf(innermostTarget(event));
            if (recording() && field) tell({kind: 'typed', field});
        };
        addEventListener('input', (event) => {
            if (!event.isComposing) typed(event);
        }, true);
        addEventListener('compositionend', typed, true);
        // Only the key, for the running count's marks: describing the element at each Tab press doubled
        // what recording added to the way from the key to the focus change.
        listenToFocus((focused) => {
            if (!recording()) return;
            const element = {key: keyOf(focused)};
            post(tabUntold ? {...tabUntold, element} : {kind: 'focus', element});
            tabUntold = null;
        });
        addEventListener('mousedown', (event) => {
            const clicked = innermostTarget(event);
            if (recording() && event.button === 0 && clicked) tell({kind: 'click', element: reportOf(clicked)});
        }, true);
    };

    if (role === 'pane') {
        addEventListener('contextmenu', (event) => {
            const clicked = innermostTarget(event);
            if (!clicked) return;
            const meant = meantBy(clicked);
            post({
                kind: 'menuTarget',
                clicked: reportOf(clicked),
                meant: meant ? reportOf(meant) : null,
                why: whyNotATabStop(meant ?? clicked),
            });
            // A page may cancel the menu for its own reasons; the program's items are still offered.
            setTimeout(() => {
                if (event.defaultPrevented) post({kind: 'menuRefused'});
            }, 0);
        }, true);
        watchForRecording();
    } else {
        listenToFocus((focused) => post({kind: 'focus', element: reportOf(focused)}));
        addEventListener('keydown', (event) => {
            if (event.key === 'Tab') post({kind: 'tabDown'});
        }, true);
        let changeWaiting = false;
        new MutationObserver(() => {
            if (changeWaiting) return;
            changeWaiting = true;
            setTimeout(() => {
                changeWaiting = false;
                post({kind: 'changed'});
            }, 50);
        }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    }

    if (framePath !== '') return;

    // The element a key names in the pane's page, with where it is on the page. Inside a frame the
    // program's script cannot enter (another site's), the frame itself stands for it.
    const locate = (key) => {
        const [path, chain] = JSON.parse(key);
        let documentIn = document;
        let left = 0;
        let top = 0;
        for (const index of path ? path.split('/') : []) {
            const frame = [...documentIn.querySelectorAll('iframe, frame')][Number(index)];
            if (!frame) return null;
            let inner = null;
            try {
                inner = frame.contentDocument;
            } catch (e) {
                inner = null;
            }
            if (!inner) return {element: frame, left, top};
            const frameBox = frame.getBoundingClientRect();
            left += frameBox.left + frame.clientLeft;
            top += frameBox.top + frame.clientTop;
            documentIn = inner;
        }
        let root = documentIn;
        let element = null;
        for (const [kind, tag, value, position] of chain) {
            if (element) root = element.shadowRoot;
            if (!root) return {element, left, top};
            const ofKind = [...root.querySelectorAll(tag)];
            const matching = {
                id: (other) => other.id === value,
                name: (other) => other.getAttribute('name') === value,
                label: (other) => labelOf(other) === value,
                position: () => true,
            }[kind];
            element = ofKind.filter(matching)[position];
            if (!element) return null;
        }
        return {element, left, top};
    };

    // Numbers each Tab stop the count passed, 1 to n, the last on the target, until the user clicks or
    // the page goes. They live in a closed shadow tree: the page's style does not reach them, and its
    // script cannot read them.
    let marks = null;
    const clearMarks = () => {
        marks?.host.remove();
        marks = null;
    };
    const startMarks = () => {
        const host = document.createElement('mirunea-tab-marks');
        const shadow = host.attachShadow({mode: 'closed'});
        host.style.cssText = 'all: initial; position: absolute; left: 0; top: 0; width: 0; height: 0; ' +
            'z-index: 2147483647; pointer-events: none;';
        document.documentElement.appendChild(host);
        marks = {
            host, shadow, origin: host.getBoundingClientRect(), keys: [], onSameElement: new Map(), target: null,
        };
    };
    const placeOf = (key) => {
        const found = locate(key);
        if (!found) return null;
        const box = found.element.getBoundingClientRect();
        // A link broken over two lines is marked where it starts, not at the corner of both.
        const start = found.element.getClientRects()[0] ?? box;
        return {found, box, start};
    };
    const drawMark = ({found, box, start}, number, isTarget) => {
        const {shadow, origin, onSameElement} = marks;
        const before = onSameElement.get(found.element) ?? 0;
        onSameElement.set(found.element, before + 1);
        let outline = null;
        if (isTarget) {
            outline = document.createElement('div');
            const left = found.left + box.left - origin.left;
            const top = found.top + box.top - origin.top;
            outline.style.cssText = `all: initial; position: absolute; left: ${left - 2}px; top: ${top - 2}px; ` +
                `width: ${box.width}px; height: ${box.height}px; border: 2px solid #0a7d2c;`;
            shadow.appendChild(outline);
        }
        const mark = document.createElement('div');
        mark.textContent = String(number);
        const x = found.left + start.left - origin.left;
        const y = found.top + start.top - origin.top;
        mark.style.cssText = `all: initial; position: absolute; left: ${x + before * 22}px; top: ${y - 9}px; ` +
            `min-width: 12px; padding: 1px 4px; border-radius: 8px; text-align: center; ` +
            `font: bold 11px/14px sans-serif; color: white; background: ${isTarget ? '#0a7d2c' : '#c62828'}; ` +
            'box-shadow: 0 0 0 1px white;';
        shadow.appendChild(mark);
        if (isTarget) marks.target = {mark, outline};
    };
    const showMarks = (keys) => {
        // A recorded Tab run grows by one stop per press: then only the new stop is drawn, as the page
        // would otherwise lay out and paint the whole run again at each press.
        const grown = marks !== null && marks.host.isConnected && keys.length === marks.keys.length + 1 &&
            marks.keys.every((key, index) => key === keys[index]);
        if (!grown) {
            clearMarks();
            startMarks();
        }
        // Every place is read before any mark is drawn: a read after a drawn mark lays the page out again.
        const drawnBefore = marks.keys.length;
        const places = keys.slice(drawnBefore).map(placeOf);
        if (marks.target) {
            marks.target.outline.remove();
            marks.target.mark.style.background = '#c62828';
            marks.target = null;
        }
        places.forEach((place, index) => {
            if (place) drawMark(place, drawnBefore + index + 1, drawnBefore + index === keys.length - 1);
        });
        marks.keys = keys;
    };
    addEventListener('mousedown', clearMarks, true);

    // What the program asks of the page through its own world.
    globalThis.miruneaPageKeys = {
        showMarks,
        clearMarks,
        // The element with the keyboard focus, described; null when the page itself has it.
        focused: () => {
            let element = document.activeElement;
            while (element?.shadowRoot?.activeElement) element = element.shadowRoot.activeElement;
            if (!element || element === document.body || element === document.documentElement) return null;
            return reportOf(element);
        },
        // For tests: the element a key names is there.
        exists: (key) => !!locate(key),
    };
}
