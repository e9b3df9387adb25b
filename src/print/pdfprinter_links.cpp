// The page links that open a PDF window.

#include "print/pdfprinter.h"

#include "core/windows.h"
#include "net/web/linkarguments.h"

// Each link opens a window of its own. Language, reload and post data cannot be given in a link;
// their defaults apply, so the document comes in the workstation's language.
void PDFPrinter::registerOperations() {
    windows::registerOperation(
        QStringLiteral("PDFPrinter"), QStringLiteral("openControllerActionPdf"),
        windows::ArgKind::Text, [](const Variant &arg) {
            const auto args = arg.objectAs<LinkArguments>();
            // An argument that does not hold link arguments is ignored without a message.
            if (!args)
                return;
            create()->openControllerActionPdf(
                args->text(QStringLiteral("module")), args->text(QStringLiteral("action")),
                args->text(QStringLiteral("params")), args->text(QStringLiteral("fileName")),
                args->value(QStringLiteral("briefpapier")));
        });
}
