#pragma once

// Call before the QApplication of a process that shows web pages: the
// engine's sandbox goes off only where Chromium refuses to start with it (as
// root), and the views share one GL context.
void prepareWebEngineProcess();
