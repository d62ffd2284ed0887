// The page script's marks, drawn in the pane's page. A part of page_script.js, in its function's scope.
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
