// The page script's watch of a recording, in the pane. A part of page_script.js, in its function's scope.
// While the program records (it sets miruneaRecording in this world), tells the keys that make script
// lines, the kind of field typed into, focus moves and clicks. Never a typed character or a field's
// value: typing is told as "a field of this kind got text", and other keys by name, a character as
// just that. Text composed in an input method counts once, when committed.
const watchForRecording = () => {
    const recording = () => globalThis.miruneaRecording === true;
    const fieldTypeOf = (element) => {
        if (!(element instanceof Element)) return '';
        if (element.localName === 'input') return oneLineTypes.includes(element.type) ? element.type : '';
        if (element.localName === 'textarea') return 'textarea';
        return element.isContentEditable ? 'editable' : '';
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
        (event.key.length === 1 ? 'Character' : event.key);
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
    // The field itself is described (never its value): its kind is told from all it says of itself.
    const typed = (event) => {
        const target = innermostTarget(event);
        if (recording() && fieldTypeOf(target)) tell({kind: 'typed', element: reportOf(target)});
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
    // The whole page lost the keyboard focus: after a Tab that reached nothing, the Tab left the page.
    if (framePath === '') {
        addEventListener('blur', (event) => {
            if (event.target !== window || !recording()) return;
            setTimeout(() => {
                if (!document.hasFocus()) post({kind: 'pageLeft'});
            }, 0);
        });
    }
    // The page's changes, so that the recording waits until the page is quiet, and a Tab stop the page
    // puts before the focus later (a banner, a notice) is told.
    const insertsStopBefore = (mutation, focused) => [...mutation.addedNodes].some((node) =>
        node instanceof Element && (node.matches(tabStopKinds) || !!node.querySelector(tabStopKinds)) &&
        !!(node.compareDocumentPosition(focused) & Node.DOCUMENT_POSITION_FOLLOWING));
    reportChanges(recording, (mutations) => {
        const focused = focusedElement();
        if (focused && focused !== document.body && mutations.some((mutation) => insertsStopBefore(mutation, focused)))
            post({kind: 'stopsBefore'});
    });
    addEventListener('mousedown', (event) => {
        const clicked = innermostTarget(event);
        if (recording() && event.button === 0 && clicked) tell({kind: 'click', element: reportOf(clicked)});
    }, true);
};
