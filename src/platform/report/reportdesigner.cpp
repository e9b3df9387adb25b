/*
 * Lets the user edit a report template as text, insert declared names into it and watch one
 * rendered example page. An edit in the text field fires textChanged, which marks the template as
 * modified and sends the whole text through ReportProject and ReportLayout into the preview.
 * Saving parses the text again and accepts it only when it is a valid template. The state loaded
 * at the start decides whether the old file is copied aside before the first save, and the
 * modified flag decides whether closing asks to save.
 */
#include "platform/report/reportdesigner.h"

#include "platform/folders/savefile.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportlayout.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Holds the bare name of a list entry, because the visible text may also carry " = " and a sample
// value.
constexpr int nameRole = Qt::UserRole + 1;
}

ReportDesigner::ReportDesigner(const QString &projectPath, const QString &title, int projectKind,
                               const ReportValues &variables, const ReportValues &fields,
                               std::function<QString(const QString &)> translate,
                               const QStringList &hiddenNames, QWidget *parent)
    : QDialog(parent)
    , path_(ReportProject::normalizedPath(projectPath))
    , title_(title)
    , variables_(variables)
    , fields_(fields)
    , translate_(std::move(translate))
    , hidden_(hiddenNames) {
    Q_UNUSED(projectKind);
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(translated("Druckvorlage") + QStringLiteral(": ") +
                   (title.isEmpty() ? QFileInfo(path_).fileName() : title));
    resize(1200, 800);

    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("names"));
    // A group without values gets no heading either. The heading is enabled but not selectable,
    // and it has no nameRole data.
    auto addGroup = [this](const QString &caption, const ReportValues &values) {
        if (values.isEmpty())
            return;
        auto *head = new QListWidgetItem(caption, names_);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setFlags(Qt::ItemIsEnabled);
        for (const ReportValue &v : values) {
            // Only the shown sample is cut to 60 characters; the preview still works with the full
            // value.
            auto *item = new QListWidgetItem(
                v.name + (v.text.isEmpty() ? QString() : QStringLiteral(" = ") + v.text.left(60)),
                names_);
            item->setData(nameRole, v.name);
            item->setToolTip(QStringLiteral("{{") + v.name + QStringLiteral("}}"));
        }
    };
    addGroup(translated("Variablen"), variables_);
    addGroup(translated("Felder (in {{#_rows}} ... {{/_rows}})"), fields_);
    connect(names_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // Headings give an empty name here, so a double click on one inserts nothing.
        const QString name = item->data(nameRole).toString();
        if (!name.isEmpty())
            insertName(name);
    });

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("editor"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    editor_->setFont(mono);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);

    preview_ = new QTextEdit(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setReadOnly(true);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(names_);
    splitter->addWidget(editor_);
    splitter->addWidget(preview_);
    // The name list at index 0 keeps stretch 0, so extra width is shared equally by editor and
    // preview.
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 2);

    auto *buttons = new QDialogButtonBox(this);
    // ActionRole keeps the dialog open after saving, while RejectRole below leads through reject()
    // to done().
    QPushButton *saveButton =
        buttons->addButton(translated("Speichern"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("save"));
    QPushButton *closeButton =
        buttons->addButton(translated("Schließen"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("close"));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    // A file of ours opens as it is, also with errors, so they can be mended;
    // anything else starts from the default layout and is kept aside on save.
    QString text = ReportProject::defaultTemplateText();
    QFile f(path_);
    // When no file can be read here, loadedFrom_ keeps its initial Missing and the default
    // template stays in the editor.
    if (QFileInfo(path_).isFile() && f.open(QIODevice::ReadOnly)) {
        auto decode = QStringDecoder(QStringDecoder::Utf8);
        const QString content = decode(f.readAll());
        const ReportProject p = ReportProject::fromText(content, path_);
        // The decoder reports errors only after it has decoded, so this comes after the parse.
        // Bytes that are not valid UTF-8 count as Foreign whatever the parser found; otherwise
        // text with replacement characters would be edited and saved over the original.
        loadedFrom_ = decode.hasError() ? ReportProject::Source::Foreign : p.source();
        if (loadedFrom_ == ReportProject::Source::Template ||
            loadedFrom_ == ReportProject::Source::Broken)
            text = content;
    }
    // The text is set before textChanged is connected, so that loading does not mark the template
    // as modified.
    editor_->setPlainText(text);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        modified_ = true;
        updatePreview();
    });
    // The first preview has to be started by hand, and before the messages below, because it
    // clears or overwrites the status line.
    updatePreview();
    if (loadedFrom_ == ReportProject::Source::Missing)
        status_->setText(
            translated("Die Druckvorlage fehlt, begonnen wird mit dem Standardlayout:") +
            QLatin1Char(' ') + path_);
    else if (loadedFrom_ == ReportProject::Source::Foreign)
        status_->setText(
            translated(
                "Die Druckvorlage hat ein fremdes Format, begonnen wird mit dem Standardlayout:") +
            QLatin1Char(' ') + path_);
}

QString ReportDesigner::translated(const char *text) const {
    // The literals hold umlauts, hence UTF-8. Without a translator the German text itself is
    // shown.
    const QString t = QString::fromUtf8(text);
    return translate_ ? translate_(t) : t;
}

QString ReportDesigner::templateText() const {
    return editor_->toPlainText();
}
void ReportDesigner::setTemplateText(const QString &text) {
    // This fires textChanged like typing does, so the text counts as modified and the preview is
    // refreshed.
    editor_->setPlainText(text);
}
QString ReportDesigner::statusText() const {
    return status_->text();
}
QString ReportDesigner::previewHtml() const {
    return preview_->toHtml();
}

void ReportDesigner::insertName(const QString &name) {
    // A selection in the editor is replaced by the tag. The focus then returns from the list, so
    // that typing goes on behind it.
    editor_->insertPlainText(QStringLiteral("{{") + name + QStringLiteral("}}"));
    editor_->setFocus();
}

// Runs on every text change. When the text is foreign or broken it only sets the status and
// returns, so the last good preview stays visible while a tag is half typed.
void ReportDesigner::updatePreview() {
    const ReportProject project = ReportProject::fromText(templateText(), path_);
    if (project.source() == ReportProject::Source::Foreign) {
        status_->setText(translated("Die erste Zeile muss lauten:") +
                         QStringLiteral(" <!-- zantor-report 1 -->"));
        return;
    }
    if (project.source() == ReportProject::Source::Broken) {
        status_->setText(translated("Die Vorlage ist fehlerhaft:") + QLatin1Char(' ') +
                         project.errorText());
        return;
    }
    // Removes an earlier error, and also the "Gespeichert" message once the text is changed again.
    status_->clear();
    ReportLayout layout(project, title_);
    // Hidden names and translator have to be set before pageHtml(), which renders at once.
    layout.setHiddenNames(hidden_);
    layout.setTranslator(translate_);
    ReportPage page;
    page.variables = variables_;
    page.fields = fields_;
    // The example record serves as the single table row. Without fields the row list stays empty
    // instead of holding an empty row.
    if (!fields_.isEmpty())
        page.rows << fields_;
    // Makes the _tableEnd section show up in the preview as well.
    page.tableEnd = true;
    preview_->setHtml(layout.pageHtml(page));
}

// Returns true only after the file is committed. Each failure leaves its reason in the status line
// and keeps modified_ as it was, which done() relies on.
bool ReportDesigner::save() {
    const ReportProject project = ReportProject::fromText(templateText(), path_);
    if (project.source() != ReportProject::Source::Template) {
        status_->setText(translated("Die Vorlage ist fehlerhaft und wurde nicht gespeichert.") +
                         QLatin1Char(' ') + project.errorText());
        return false;
    }
    const QFileInfo info(path_);
    // mkpath() also succeeds when the folder already exists, so only a folder that cannot be
    // created stops the save.
    if (path_.isEmpty() || !QDir().mkpath(info.absolutePath())) {
        status_->setText(translated("Der Ordner der Druckvorlage kann nicht angelegt werden:") +
                         QLatin1Char(' ') + path_);
        return false;
    }
    // A project of another format may still serve other workstations.
    if (loadedFrom_ == ReportProject::Source::Foreign && info.isFile()) {
        const QString keep = path_ + QStringLiteral(".orig");
        // An existing ".orig" is not overwritten, so the first copy survives. If the copy fails,
        // the save ends before the old project is touched.
        if (!QFileInfo::exists(keep) && !QFile::copy(path_, keep)) {
            status_->setText(
                translated("Die bisherige Druckvorlage konnte nicht gesichert werden:") +
                QLatin1Char(' ') + keep);
            return false;
        }
    }
    QSaveFile out(path_);
    // The conditions run from left to right and stop at the first failure. Until the commit the
    // data sits in a temporary file, so a failed write leaves the previous template in place.
    if (!out.open(QIODevice::WriteOnly) || out.write(templateText().toUtf8()) < 0 ||
        !platform::commitWhole(out)) {
        status_->setText(translated("Speichern fehlgeschlagen:") + QLatin1Char(' ') +
                         out.errorString());
        return false;
    }
    // The file now holds a valid template, so a further save in this dialog makes no ".orig" copy.
    loadedFrom_ = ReportProject::Source::Template;
    modified_ = false;
    status_->setText(translated("Gespeichert:") + QLatin1Char(' ') + path_);
    return true;
}

// accept() and reject() both end here, so this is the one place that asks about unsaved edits.
// Answering Yes with a failing save keeps the dialog open; any other answer closes it and drops
// the edits.
void ReportDesigner::done(int result) {
    if (modified_ && !closing_) {
        if (ReportDialogs::question(this, translated("Druckvorlage"),
                                    translated("Änderungen speichern?")) &&
            !save())
            return;
    }
    // Set before the base call, so that a nested done() does not ask a second time.
    closing_ = true;
    QDialog::done(result);
}
