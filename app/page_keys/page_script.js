// The program's page script. It runs in every frame of a page, in a script world of the program's own:
// the page can neither see nor change it, nor the messages it sends. `role` is "pane" in the pane the
// user sees (where it tells which element a context menu is for, draws the marks, watches a recording
// and reports as the counter's while the script plays) and "counter" in the hidden view that counts (where it reports every focus change, every
// Tab press and every change of the page). `oneLineTypes` are the input types of one-line fields, as the
// program names them. Its parts, each a file of its own, are put in where the build finds their names below.
(role, oneLineTypes) => {
    const post = (message) => window.webkit.messageHandlers.miruneaPageKeys.postMessage(message);

    // @PART page_script_elements.js
    // @PART page_script_menu.js
    // @PART page_script_recorder.js
    // @PART page_script_counter.js

    if (role === 'pane') {
        reportMenuTargets();
        watchForRecording();
        reportToTheCounter(() => globalThis.miruneaPlaying === true);
    } else {
        reportToTheCounter();
    }

    if (framePath !== '') return;

    // @PART page_script_marks.js
    // @PART page_script_mark_places.js
    // @PART page_script_kept_in_view.js

    // What the program asks of the page through its own world.
    globalThis.miruneaPageKeys = {
        // `keys` and `labels` one a line, the last the target.
        showMarks: (keys, labels) => showMarks(keys.map((key, index) => ({key, label: labels[index] ?? ''}))),
        keepInView: (key) => {
            const found = locate(key);
            if (found) keepInView(found.element);
        },
        // The element with the keyboard focus, described; null when the page itself has it.
        focused: () => {
            const element = focusedElement();
            if (!element || element === document.body || element === document.documentElement) return null;
            return reportOf(element);
        },
        // The element a key names is on the page.
        exists: (key) => !!locate(key),
    };
}
