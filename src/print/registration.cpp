#include "print/registration.h"

#include "print/pdfprinter.h"

namespace print {

void registerWindows() {
    PDFPrinter::registerOperations();
}

} // namespace print
