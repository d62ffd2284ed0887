// The page script's reports to the Tab counter's hidden view: every focus change, every Tab press and every
// change of the page. A part of page_script.js, in its function's scope.
const reportToTheCounter = () => {
    listenToFocus((focused) => post({kind: 'focus', element: reportOf(focused)}));
    addEventListener('keydown', (event) => {
        if (event.key === 'Tab') post({kind: 'tabDown'});
    }, true);
    let changeWaiting = false;
    new MutationObserver(() => {
        if (changeWaiting) return;
        changeWaiting = true;
        setTimeout(() => {
            changeWaiting = false;
            post({kind: 'changed'});
        }, 50);
    }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
};
