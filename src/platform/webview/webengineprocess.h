#pragma once

// Call before the QApplication of a process that shows web pages: the
// engine's sandbox goes off only where Chromium refuses to start with it (as
// root), and the views share one GL context.
void prepareWebEngineProcess();

// Starts the engine of a process that is about to show a page. Its start
// waits for the engine's helper process; the font database is read in the
// meantime instead of by the first window that draws text.
void startWebEngine();
