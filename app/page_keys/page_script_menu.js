// The page script's report of what a context menu is for, in the pane. A part of page_script.js, in its
// function's scope.
const reportMenuTargets = () => {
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
};
