#pragma once

// Asks the system's browser control to show pages in its current document mode, as the system's own
// browser would, rather than in the old mode it keeps for programs that do not ask. Must run before the
// first control is created; where it cannot, pages keep the old mode.
void askForCurrentDocumentMode();
