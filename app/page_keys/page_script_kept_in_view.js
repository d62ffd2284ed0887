// The page script's care for the element the program is about to mark, or has marked as the target, in
// the pane's main frame. A part of page_script.js, in its function's scope.
// The element stays clear of the view's edges, with room for its mark above it, as it is named and
// whenever the view changes size: the bar below the page takes the view's lower part as it shows or
// grows. Until the user clicks or the page goes.
let keptInView = null;
const roomAbove = outerHeight(markSizes[0]) + markSizes[0].gap + 4;
const roomBelow = 8;
const bringIntoView = (element, box = boxesOf(element).box) => {
    const height = document.documentElement.clientHeight;
    if (box.top >= roomAbove && box.bottom <= height - roomBelow) return;
    // The boxes around it first (a scrolled box, a frame), then the page for the room around it.
    element.scrollIntoView({block: 'nearest', inline: 'nearest', behavior: 'instant'});
    const moved = boxesOf(element).box;
    const tooHigh = moved.top - roomAbove;
    const tooLow = moved.bottom - (height - roomBelow);
    // An element taller than the view shows from its top.
    const by = tooHigh < 0 ? tooHigh : tooLow > 0 ? Math.min(tooLow, tooHigh) : 0;
    if (by !== 0) window.scrollBy({top: by, behavior: 'instant'});
};
const keepInView = (element, box) => {
    keptInView = element;
    bringIntoView(element, box);
};
addEventListener('resize', () => {
    if (keptInView?.isConnected) bringIntoView(keptInView);
});
addEventListener('mousedown', () => {
    keptInView = null;
}, true);
