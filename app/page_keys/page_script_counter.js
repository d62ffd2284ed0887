// The page script's reports to the Tab counter's hidden view: every focus change, every Tab press and every
// change of the page. A part of page_script.js, in its function's scope.
const reportToTheCounter = () => {
    listenToFocus((focused) => post({kind: 'focus', element: reportOf(focused)}));
    addEventListener('keydown', (event) => {
        if (event.key === 'Tab') post({kind: 'tabDown'});
    }, true);
    reportChanges();
};
