// The page script's marks, drawn in the pane's page. A part of page_script.js, in its function's scope.
// Labels each element the program names with a short text (a count's stops 1 to n), the last as the
// target, until the user clicks or the page goes. They live in a closed shadow tree: the page's style does
// not reach them, and its script cannot read them. A mark sits outside its element's box, so that the
// element's own text and control stay in sight, where it covers no other stop, control or nearby text if
// it can (see page_script_mark_places.js); several marks on one element stand in a row. They follow their
// elements as the page, the boxes in it and its frames scroll.
const stopColour = '#c62828';
const targetColour = '#0a7d2c';
// A mark as drawn, in its usual size and in a small one for where the usual finds no free place (between
// close lines): its outer size with its rings (a line, a pixel above and below it, the text at least
// `least` pixels wide with `side` pixels each side), the room it keeps from an element's box, and its style.
// A white ring, and a dark one around it, keep it readable on any background.
const markSizes = [
    {ring: 3, line: 14, least: 10, side: 4, perCharacter: 8, gap: 4,
        style: 'font: bold 11px/14px sans-serif; border-radius: 8px; ' +
            'box-shadow: 0 0 0 2px white, 0 0 0 3px rgba(0, 0, 0, 0.55);'},
    {ring: 2, line: 10, least: 8, side: 2, perCharacter: 6, gap: 1,
        style: 'font: bold 9px/10px sans-serif; border-radius: 6px; ' +
            'box-shadow: 0 0 0 1px white, 0 0 0 2px rgba(0, 0, 0, 0.55);'},
];
const markStyle = ({line, least, side, style}) => 'all: initial; display: block; box-sizing: content-box; ' +
    `min-width: ${least}px; height: ${line}px; padding: 1px ${side}px; text-align: center; ` +
    `white-space: nowrap; color: white; ${style}`;
let marks = null;
const clearMarks = () => {
    marks?.host.remove();
    marks = null;
    pageChanges.disconnect();
};
const startMarks = () => {
    const host = document.createElement('mirunea-tab-marks');
    const shadow = host.attachShadow({mode: 'closed'});
    host.style.cssText = 'all: initial; position: absolute; left: 0; top: 0; width: 0; height: 0; ' +
        'z-index: 2147483647; pointer-events: none;';
    document.documentElement.appendChild(host);
    pageChanges.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    // The marks of each element in one row, by element in the order drawn; `shown` is what was asked for.
    marks = {host, shadow, shown: [], rows: new Map(), target: null, placing: false};
};

// Where the elements are now, in the marks' own coordinates, and the page's own links and controls and the
// text near the elements, which a mark keeps clear of where it can (but for large controls, beside which
// no mark would find a place); read in one go, since a read after a mark is written lays the page out
// again.
const placesOf = (elements) => {
    const origin = marks.host.getBoundingClientRect();
    const local = (rect) => ({left: rect.left - origin.left, top: rect.top - origin.top,
        right: rect.right - origin.left, bottom: rect.bottom - origin.top});
    const large = innerWidth * innerHeight / 8;
    const controls = [...document.querySelectorAll(tabStopKinds)].map((control) => control.getBoundingClientRect())
        .filter((rect) => rect.width > 0 && rect.height > 0 && rect.width * rect.height < large).map(local);
    const of = new Map(elements.map((element) => {
        const {box, start, shown} = boxesOf(element);
        return [element, {box: local(box), start: local(start), shown, inView: box}];
    }));
    const text = textLinesNear([...of.values()].filter((place) => place.shown).map((place) => place.inView))
        .map(local);
    return {of, controls: controls.concat(text)};
};

// Puts the rows of the elements named at their places, clear of every marked element's box and of the
// rows placed before them.
const putRows = (places, elements) => {
    // The target's outline is part of it.
    const outlineWidth = 3;
    const withOutline = (element, place) => (marks.target?.row.element !== element ? place
        : {...place, box: grownBy(place.box, outlineWidth), start: grownBy(place.start, outlineWidth)});
    const boxes = [...places.of].filter(([, place]) => place.shown)
        .map(([element, place]) => withOutline(element, place).box).concat(places.controls);
    const rows = [...marks.rows.values()].filter((row) => row.rect && !elements.includes(row.element))
        .map((row) => row.rect);
    for (const element of elements) {
        const row = marks.rows.get(element);
        const place = places.of.get(element);
        const found = place.shown ? placeFor(withOutline(element, place), row, boxes, rows) : null;
        row.rect = found?.rect ?? null;
        row.view.style.display = found ? 'flex' : 'none';
        if (found) {
            rows.push(found.rect);
            const {ring} = found.size;
            // Rings of two marks side by side do not cover each other's numbers.
            Object.assign(row.view.style, {left: `${found.rect.left + ring}px`, top: `${found.rect.top + ring}px`,
                gap: `${2 * ring}px`});
            if (row.size !== found.size) {
                for (const mark of row.view.children) {
                    const colour = mark.style.background;
                    mark.style.cssText = markStyle(found.size);
                    mark.style.background = colour;
                }
                row.size = found.size;
            }
        }
        if (row.outline) {
            const {box} = place;
            Object.assign(row.outline.style, {display: place.shown ? 'block' : 'none',
                left: `${box.left - 2}px`, top: `${box.top - 2}px`, width: `${box.right - box.left}px`,
                height: `${box.bottom - box.top}px`});
        }
    }
};

// A scroll of the page, of a box inside it or of a frame, a new size or a change of the page moves the
// elements; their marks follow at the next frame.
const placeAllSoon = () => {
    if (!marks || marks.placing) return;
    marks.placing = true;
    const placing = marks;
    requestAnimationFrame(() => {
        placing.placing = false;
        if (marks !== placing) return;
        const elements = [...marks.rows.keys()];
        putRows(placesOf(elements), elements);
    });
};
const watchedWindows = new WeakSet();
const followMovesIn = (view) => {
    if (!view || watchedWindows.has(view)) return;
    watchedWindows.add(view);
    view.addEventListener('scroll', placeAllSoon, {capture: true, passive: true});
    view.addEventListener('resize', placeAllSoon);
    view.addEventListener('load', placeAllSoon, true);
};
followMovesIn(window);
// Watches the page's changes only while marks are shown.
const pageChanges = new MutationObserver(placeAllSoon);

const rowFor = (element) => {
    let row = marks.rows.get(element);
    if (row) return row;
    const view = document.createElement('div');
    view.style.cssText = 'all: initial; position: absolute; display: flex;';
    row = {element, view, labels: [], rect: null, size: null, outline: null};
    marks.rows.set(element, row);
    marks.shadow.appendChild(view);
    followMovesIn(element.ownerDocument.defaultView);
    return row;
};
const outlineTarget = (row) => {
    if (row.outline) return;
    row.outline = document.createElement('div');
    row.outline.style.cssText = `all: initial; position: absolute; border: 2px solid ${targetColour}; ` +
        'outline: 1px solid white;';
    marks.shadow.appendChild(row.outline);
};

const sameMark = (one, other) => one.key === other.key && one.label === other.label;
// `shown` is [{key, label}] in order, the last the target.
const showMarks = (shown) => {
    // A recorded Tab run grows by one stop per press: then only the new stop is drawn, as the page
    // would otherwise lay out and paint the whole run again at each press.
    const grown = marks !== null && marks.host.isConnected && shown.length === marks.shown.length + 1 &&
        marks.shown.every((mark, index) => sameMark(mark, shown[index]));
    if (!grown) {
        clearMarks();
        startMarks();
    }
    const drawnBefore = marks.shown.length;
    const added = shown.slice(drawnBefore).map((mark, index) => ({...mark, element: locate(mark.key)?.element,
        isTarget: drawnBefore + index === shown.length - 1})).filter((mark) => mark.element);
    const addedElements = [...new Set(added.map((mark) => mark.element))];
    const places = placesOf([...new Set([...marks.rows.keys(), ...addedElements])]);
    if (marks.target) {
        // A new mark in its place: the engine was seen to leave the old colour on the screen when only the
        // colour changed.
        const stop = marks.target.mark.cloneNode(true);
        stop.style.background = stopColour;
        marks.target.mark.replaceWith(stop);
        marks.target.row.outline?.remove();
        marks.target.row.outline = null;
        marks.target = null;
    }
    added.forEach(({label, element, isTarget}) => {
        const row = rowFor(element);
        const mark = document.createElement('div');
        mark.textContent = label;
        mark.style.cssText = markStyle(row.size ?? markSizes[0]);
        mark.style.background = isTarget ? targetColour : stopColour;
        row.view.appendChild(mark);
        row.labels.push(label);
        if (!isTarget) return;
        outlineTarget(row);
        marks.target = {mark, row};
    });
    putRows(places, addedElements);
    marks.shown = shown;
    if (marks.target) keepInView(marks.target.row.element, places.of.get(marks.target.row.element).inView);
};
addEventListener('mousedown', clearMarks, true);
