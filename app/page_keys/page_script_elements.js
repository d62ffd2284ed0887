// The page script's elements: how a frame and an element are named across two loads of the page, how
// an element is described to the program, which element the user means, where an element named is, and
// how the page's changes are told.
// A part of page_script.js, in its function's scope.
// A frame is named by where it sits: its index among its parent's frames from the top down, "" for the
// page. The parent's list of frames counts every kind (iframe, frame, object) and can be read across
// sites, so a frame is found again by it too.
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
const frameElementAt = (documentIn, index) => {
    const frameWindow = documentIn.defaultView.frames[index];
    if (!frameWindow) return null;
    return [...documentIn.querySelectorAll('iframe, frame, object')].find((frame) => frame.contentWindow === frameWindow) ??
        null;
};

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
    autocomplete: collapse(element.getAttribute('autocomplete')),
    editable: element.isContentEditable,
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

// Tells the program that the page changed, at most once every 50 ms, while `when` holds; `alsoSee` gets each
// batch of changes first.
const reportChanges = (when = () => true, alsoSee = () => {}) => {
    let changeWaiting = false;
    new MutationObserver((mutations) => {
        if (!when()) return;
        alsoSee(mutations);
        if (changeWaiting) return;
        changeWaiting = true;
        setTimeout(() => {
            changeWaiting = false;
            post({kind: 'changed'});
        }, 50);
    }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
};

// The element with the keyboard focus, inside any shadow trees around it.
const focusedElement = () => {
    let element = document.activeElement;
    while (element?.shadowRoot?.activeElement) element = element.shadowRoot.activeElement;
    return element;
};

// The element a key names in the pane's page, with where it is on the page. Inside a frame the
// program's script cannot enter (another site's), the frame itself stands for it.
const locate = (key) => {
    const [path, chain] = JSON.parse(key);
    let documentIn = document;
    let left = 0;
    let top = 0;
    for (const index of path ? path.split('/') : []) {
        const frame = frameElementAt(documentIn, Number(index));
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
