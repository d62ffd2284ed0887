// The page script's places for the marks: where an element is, and where a row of marks beside it covers
// least. A part of page_script.js, in its function's scope, in the main frame (the sizes are the marks').
const outerHeight = ({ring, line}) => line + 2 + 2 * ring;
const outerWidth = ({ring, least, side, perCharacter}, label) =>
    Math.max(least, perCharacter * label.length) + 2 * side + 2 * ring;
// How far a mark above or below reaches over where the element starts, so that it is seen to be the
// element's.
const markReach = 6;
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

const overlap = (one, other) => one.left < other.right && other.left < one.right && one.top < other.bottom &&
    other.top < one.bottom;
const overlapArea = (one, other) => Math.max(0, Math.min(one.right, other.right) - Math.max(one.left, other.left)) *
    Math.max(0, Math.min(one.bottom, other.bottom) - Math.max(one.top, other.top));
const grownBy = (rect, by) => ({left: rect.left - by, top: rect.top - by, right: rect.right + by,
    bottom: rect.bottom + by});
// The lines of the page's own text near the marked boxes, in the view's coordinates: a label beside a
// field or a heading above it tells the user which field a mark is at, so a mark keeps clear of them where
// it can. A page with more text than this is not read, as it would slow each frame of a scroll.
const mostTextNodes = 2000;
const nearBy = 100;
const textLinesNear = (boxes) => {
    const near = boxes.map((box) => grownBy(box, nearBy));
    const walker = document.createTreeWalker(document.body ?? document.documentElement, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    const lines = [];
    for (let count = 0, node = walker.nextNode(); node; node = walker.nextNode()) {
        if (++count > mostTextNodes) return [];
        if (!node.data.trim()) continue;
        range.selectNodeContents(node);
        for (const line of range.getClientRects()) {
            if (line.width > 0 && near.some((area) => overlap(line, area))) lines.push(line);
        }
    }
    return lines;
};
// The place beside the element for a row of marks of that size, at the first of these that stays on the
// page and covers no marked element nor another row: above its start and a little to the left, to its
// left, above, below, to its right.
const placesBeside = ({box, start}, size, width) => {
    const height = outerHeight(size);
    const middle = (start.top + start.bottom - height) / 2;
    return [
        [start.left + markReach - width, start.top - size.gap - height],
        [start.left - size.gap - width, middle],
        [start.left, start.top - size.gap - height],
        [start.left + markReach - width, box.bottom + size.gap],
        [box.right + size.gap, middle],
    ].map(([left, top]) => {
        const [x, y] = [Math.max(0, left), Math.max(0, top)];
        return {left: x, top: y, right: x + width, bottom: y + height};
    });
};
const placeFor = (place, row, boxes, rows) => {
    for (const size of markSizes) {
        const width = row.labels.reduce((sum, label) => sum + outerWidth(size, label), 0);
        const obstacles = [...boxes.map((box) => grownBy(box, size.gap)), ...rows];
        const free = placesBeside(place, size, width)
            .find((rect) => !obstacles.some((obstacle) => overlap(rect, obstacle)));
        if (free) return {rect: free, size};
    }
    // Without a free place, the small size where it hides least: of another row's numbers first, then of
    // each element as a share of it (a corner of a frame rather than a whole short link); never of its own.
    const size = markSizes[markSizes.length - 1];
    const width = row.labels.reduce((sum, label) => sum + outerWidth(size, label), 0);
    const share = (rect, box) => overlapArea(rect, box) / Math.max(1, overlapArea(box, box));
    const covered = (rect) => boxes.reduce((sum, box) => sum + share(rect, box), 0) +
        rows.reduce((sum, other) => sum + 100 * share(rect, other), 0);
    const beside = placesBeside(place, size, width).filter((rect) => !overlap(rect, place.box));
    const rect = beside.reduce((best, other) => (covered(other) < covered(best) ? other : best), beside[0]);
    return rect ? {rect, size} : null;
};
