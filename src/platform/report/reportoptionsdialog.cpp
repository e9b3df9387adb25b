/*
 * Fills a form for a print job from a ReportOutput and reads the widgets back into a new one. The
 * combo boxes keep their real values as item data, the target as an int and the printer as its
 * name, so translated labels play no part in the result. The constructor builds and connects the
 * widgets first and loads the incoming values last; output() reads whatever the widgets hold,
 * whether or not the dialog was accepted.
 */
#include "platform/report/reportoptionsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ReportOptionsDialog::ReportOptionsDialog(const ReportOutput &output, const QString &title,
                                         const std::function<QString(const QString &)> &translate,
                                         QWidget *parent)
    : QDialog(parent) {
    // The German literals are UTF-8 and serve as keys for the translator; an empty translate
    // leaves them as they are.
    const auto tr = [&](const char *text) {
        const QString t = QString::fromUtf8(text);
        return translate ? translate(t) : t;
    };
    setObjectName(QStringLiteral("ReportOptionsDialog"));
    setWindowTitle(title.isEmpty() ? tr("Druckoptionen") : title);

    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("target"));
    target_->addItem(tr("Vorschau"), int(ReportOutput::Target::Preview));
    target_->addItem(tr("Drucker"), int(ReportOutput::Target::Printer));
    target_->addItem(tr("PDF-Datei"), int(ReportOutput::Target::PdfFile));
    target_->addItem(tr("HTML-Datei"), int(ReportOutput::Target::HtmlFile));

    printer_ = new QComboBox(this);
    printer_->setObjectName(QStringLiteral("printer"));
    printer_->addItem(tr("Standarddrucker"), QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        printer_->addItem(name, name);

    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setRange(1, 999);

    auto *form = new QFormLayout;
    form->addRow(tr("Ausgabe"), target_);
    form->addRow(tr("Drucker"), printer_);
    form->addRow(tr("Exemplare"), copies_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Disabled widgets keep their values, so output() still returns the printer and copies when
    // the target is not the printer.
    const auto syncPrinter = [this] {
        const bool paper = target_->currentData().toInt() == int(ReportOutput::Target::Printer);
        printer_->setEnabled(paper);
        copies_->setEnabled(paper);
    };
    connect(target_, &QComboBox::currentIndexChanged, this, syncPrinter);

    setTarget(output.target);
    // findData() gives -1 for a saved printer that is not in the list; row 0, the default printer,
    // then takes its place.
    const int printerIndex = printer_->findData(output.printerName);
    printer_->setCurrentIndex(printerIndex < 0 ? 0 : printerIndex);
    copies_->setValue(output.copies);
    // The explicit call is needed because currentIndexChanged fires only on a change: with
    // Preview, row 0 is already current and setTarget() triggers nothing.
    syncPrinter();
}

void ReportOptionsDialog::setTarget(ReportOutput::Target target) {
    target_->setCurrentIndex(qMax(0, target_->findData(int(target))));
}

ReportOutput ReportOptionsDialog::output() const {
    ReportOutput out;
    out.target = ReportOutput::Target(target_->currentData().toInt());
    out.printerName = printer_->currentData().toString();
    out.copies = copies_->value();
    return out;
}
