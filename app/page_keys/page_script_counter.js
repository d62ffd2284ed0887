// The page script's reports to the Tab counter's hidden view, and to the pane while the program plays the
// script there (it sets miruneaPlaying in this world): every focus change, every Tab press and every
// change of the page. A part of page_script.js, in its function's scope.
const reportToTheCounter = (when = () => true) => {
    listenToFocus((focused) => {
        if (when()) post({kind: 'focus', element: reportOf(focused)});
    });
    addEventListener('keydown', (event) => {
        if (event.key === 'Tab' && when()) post({kind: 'tabDown'});
    }, true);
    reportChanges(when);
};
