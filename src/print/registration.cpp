/*
 * Passes one registration call on to the PDF window and to Formulardesign.
 */
#include "print/registration.h"

#include "print/formulardesign.h"
#include "print/pdfprinter.h"

namespace print {

void registerWindows() {
    PDFPrinter::registerOperations();
    Formulardesign::registerWindow();
}

} // namespace print
