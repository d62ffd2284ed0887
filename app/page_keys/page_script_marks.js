// The page script's marks, drawn in the pane's page. A part of page_script.js, in its function's scope.
// Labels each element the program names with a short text (a count's stops 1 to n), the last as the
// target, until the user clicks or the page goes. They live in a closed shadow tree: the page's style does
// not reach them, and its script cannot read them. A mark sits outside its element's box, so that the
// element's own text and control stay in sight, at the first place beside it that covers no other marked
// element (above its start and a little to the left, to its left, above, below, to its right); several
// marks on one element stand in a row. They follow their elements as the page and the boxes in it scroll.
const stopColour = '#c62828';
const targetColour = '#0a7d2c';
// A mark's outer size as markStyle draws it: a line of 14 px, a pixel above and below, at least 10 px of
// text and 4 px each side, and rings of 3 px.
const ringWidth = 3;
const markHeight = 16 + 2 * ringWidth;
const markWidth = (label) => Math.max(18, 8 * label.length + 8) + 2 * ringWidth;
const markStyle = 'all: initial; display: block; box-sizing: content-box; min-width: 10px; height: 14px; ' +
    'padding: 1px 4px; border-radius: 8px; text-align: center; white-space: nowrap; ' +
    'font: bold 11px/14px sans-serif; color: white; ' +
    // A white ring, and a dark one around it, keep the mark readable on any background.
    'box-shadow: 0 0 0 2px white, 0 0 0 3px rgba(0, 0, 0, 0.55);';
// The room a mark keeps from an element's box, outside the target's outline; and how far a mark above or
// below reaches over where the element starts, so that it is seen to be the element's.
const markGap = 4;
const markReach = 6;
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
    // The marks of each element in one row, by element in the order drawn; `shown` is what was asked for.
    marks = {host, shadow, shown: [], rows: new Map(), target: null, placing: false};
};

// Where an element is in the main frame's view, through the frames around it.
const boxesOf = (element) => {
    let left = 0;
    let top = 0;
    for (let frame = element.ownerDocument.defaultView?.frameElement; frame;
        frame = frame.ownerDocument.defaultView?.frameElement) {
        const frameBox = frame.getBoundingClientRect();
        left += frameBox.left + frame.clientLeft;
        top += frameBox.top + frame.clientTop;
    }
    const shift = (rect) => ({left: rect.left + left, top: rect.top + top, right: rect.right + left,
        bottom: rect.bottom + top});
    const rects = element.getClientRects();
    const box = element.getBoundingClientRect();
    // A link broken over two lines is marked where it starts, not at the corner of both.
    return {box: shift(box), start: shift(rects[0] ?? box), shown: element.isConnected && rects.length > 0};
};

// Where the elements are now, in the marks' own coordinates, read in one go: a read after a mark is
// written lays the page out again.
const placesOf = (elements) => {
    const origin = marks.host.getBoundingClientRect();
    const local = (rect) => ({left: rect.left - origin.left, top: rect.top - origin.top,
        right: rect.right - origin.left, bottom: rect.bottom - origin.top});
    return new Map(elements.map((element) => {
        const {box, start, shown} = boxesOf(element);
        return [element, {box: local(box), start: local(start), shown, inView: box}];
    }));
};

const overlap = (one, other) => one.left < other.right && other.left < one.right && one.top < other.bottom &&
    other.top < one.bottom;
const overlapArea = (one, other) => Math.max(0, Math.min(one.right, other.right) - Math.max(one.left, other.left)) *
    Math.max(0, Math.min(one.bottom, other.bottom) - Math.max(one.top, other.top));
const grownBy = (rect, by) => ({left: rect.left - by, top: rect.top - by, right: rect.right + by,
    bottom: rect.bottom + by});
// The first place beside the element that stays on the page and covers no marked element nor another row.
const placeFor = ({box, start}, width, obstacles) => {
    const middle = (start.top + start.bottom - markHeight) / 2;
    const candidates = [
        [start.left + markReach - width, start.top - markGap - markHeight],
        [start.left - markGap - width, middle],
        [start.left, start.top - markGap - markHeight],
        [start.left + markReach - width, box.bottom + markGap],
        [box.right + markGap, middle],
    ].map(([left, top]) => {
        const [x, y] = [Math.max(0, left), Math.max(0, top)];
        return {left: x, top: y, right: x + width, bottom: y + markHeight};
    });
    const free = candidates.find((place) => !obstacles.some((obstacle) => overlap(place, obstacle)));
    if (free) return free;
    // Without room anywhere, where it covers least, never its own element.
    const covered = (place) => obstacles.reduce((sum, obstacle) => sum + overlapArea(place, obstacle), 0);
    const beside = candidates.filter((place) => !overlap(place, box));
    return beside.reduce((best, place) => (covered(place) < covered(best) ? place : best), beside[0] ?? candidates[3]);
};
const rowWidth = (row) => row.labels.reduce((sum, label) => sum + markWidth(label), 0);
// Puts the rows of the elements named at their places, clear of every marked element's box and of the
// rows placed before them.
const putRows = (places, elements) => {
    const obstacles = [...places.values()].filter((place) => place.shown)
        .map((place) => grownBy(place.box, markGap));
    const placed = [...marks.rows.values()].filter((row) => row.rect && !elements.includes(row.element))
        .map((row) => row.rect);
    for (const element of elements) {
        const row = marks.rows.get(element);
        const place = places.get(element);
        row.rect = place.shown ? placeFor(place, rowWidth(row), [...obstacles, ...placed]) : null;
        row.view.style.display = row.rect ? 'flex' : 'none';
        if (row.rect) {
            placed.push(row.rect);
            Object.assign(row.view.style, {left: `${row.rect.left + ringWidth}px`,
                top: `${row.rect.top + ringWidth}px`});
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
new MutationObserver(placeAllSoon).observe(document, {subtree: true, childList: true, attributes: true,
    characterData: true});

const rowFor = (element) => {
    let row = marks.rows.get(element);
    if (row) return row;
    const view = document.createElement('div');
    // Rings of two marks side by side do not cover each other's numbers.
    view.style.cssText = `all: initial; position: absolute; display: flex; gap: ${2 * ringWidth}px;`;
    row = {element, view, labels: [], rect: null, outline: null};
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
        marks.target.mark.style.background = stopColour;
        marks.target.row.outline?.remove();
        marks.target.row.outline = null;
        marks.target = null;
    }
    added.forEach(({label, element, isTarget}) => {
        const row = rowFor(element);
        const mark = document.createElement('div');
        mark.textContent = label;
        mark.style.cssText = markStyle + `background: ${isTarget ? targetColour : stopColour};`;
        row.view.appendChild(mark);
        row.labels.push(label);
        if (!isTarget) return;
        outlineTarget(row);
        marks.target = {mark, row};
    });
    putRows(places, addedElements);
    marks.shown = shown;
    if (marks.target) keepInView(marks.target.row.element, places.get(marks.target.row.element).inView);
};
addEventListener('mousedown', clearMarks, true);
