/*
 * Runs a modal dialog that collects two file paths for one vehicle and returns them with a yes or
 * no. createVehicle builds the dialog, and start puts in the chassis number and empties the
 * result. Each of the two picker buttons hands its own label and path to choose, after which
 * updateConfirm decides whether the confirm button shows. confirm and reject set the ok flag and
 * close the dialog. Only the paths are kept; the files' contents are not read here.
 */
#include "vehicles/qdm_fahrzeuganlage.h"

#include "core/filedialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "shell/haupt_services.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// One hook for the whole process, built on first use so that it exists before anyone sets it. It
// starts empty, which means the normal modal wait.
QDM_Fahrzeuganlage::ShowHook &showHook() {
    static QDM_Fahrzeuganlage::ShowHook hook;
    return hook;
}

// Looks like an input box but cannot be edited; its text can still be marked and copied with the
// mouse. The minimum height keeps an empty box as tall as a line of text.
QLabel *framed(QWidget *parent, const QString &name) {
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    box->setMinimumHeight(box->fontMetrics().height() + 8);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

} // namespace

// The hook stays in force for later dialogs until it is replaced; an empty function brings the
// modal wait back.
void QDM_Fahrzeuganlage::setShowHookForTests(ShowHook hook) {
    showHook() = std::move(hook);
}

QDM_Fahrzeuganlage::QDM_Fahrzeuganlage(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("QDM_Fahrzeuganlage"));
    setWindowTitle(QStringLiteral("Fahrzeuganlage"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *label1 = new QLabel(QStringLiteral("Mit der Anlage des Fahrzeugs werden die Daten an "
                                             "Quindara zur Prüfung und Freigabe der Bonifizierung "
                                             "gemeldet."),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    intro->addWidget(logo, 0, Qt::AlignTop);
    intro->addWidget(label1, 1);
    layout->addLayout(intro);

    auto *label2 = new QLabel(
        QStringLiteral("1. Bitte prüfen Sie die erfasste Fahrgestellnummer (VIN)"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(label2);
    vin_ = framed(this, QStringLiteral("vinBox"));
    QFont bold = vin_->font();
    bold.setBold(true);
    bold.setPointSize(12);
    vin_->setFont(bold);
    // framed() measured the normal font, so the height is set again for the larger bold one.
    vin_->setMinimumHeight(QFontMetrics(bold).height() + 8);
    layout->addWidget(vin_);

    // Builds one numbered step: the caption, then a path box with its picker button. Both widgets
    // are returned because the box is kept as a member and the button still has to be connected.
    const auto row = [this, layout](const char *labelName, const QString &text, const char *boxName,
                                    const char *buttonName) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setWordWrap(true);
        layout->addWidget(label);
        auto *line = new QHBoxLayout;
        QLabel *box = framed(this, QString::fromLatin1(boxName));
        auto *button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        line->addWidget(box, 1);
        line->addWidget(button);
        layout->addLayout(line);
        return std::pair{box, button};
    };
    auto [registration, registrationButton] =
        row("Label3", QStringLiteral("2. Bitte erfassen Sie die Zulassungsbescheinigung Teil I "),
            "boxZulassung", "btnZulassung");
    auto [telvar, telvarButton] = row(
        "Label5",
        QStringLiteral("3. Bitte erfassen Sie eine Kopie / einen Screenshot der TELVAR-Meldung"),
        "boxTelvar", "btnTelvar");
    registrationBox_ = registration;
    telvarBox_ = telvar;
    connect(registrationButton, &QPushButton::clicked, this,
            &QDM_Fahrzeuganlage::chooseRegistration);
    connect(telvarButton, &QPushButton::clicked, this, &QDM_Fahrzeuganlage::chooseTelvar);

    layout->addStretch();
    auto *foot = new QHBoxLayout;
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("Image3"));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setIconSize(QSize(32, 32));
    cancel->setFlat(true);
    cancel->setToolTip(QStringLiteral("Abbrechen und Fahrzeug nicht anlegen"));
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("Image2"));
    confirm_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    confirm_->setIconSize(QSize(32, 32));
    confirm_->setFlat(true);
    // Push buttons in a QDialog are auto-default unless told otherwise. With this off here and on
    // cancel, Enter does not pick either of them as the dialog's default.
    confirm_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    foot->addWidget(cancel);
    foot->addStretch();
    foot->addWidget(confirm_);
    layout->addLayout(foot);
    // reject is virtual, so this connection still runs the override below, which resets ok.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &QDM_Fahrzeuganlage::confirm);

    // Opens at least 560 pixels wide: a hint of 430 gives 560, a hint of 600 stays 600.
    resize(qMax(sizeHint().width(), 560), sizeHint().height());
}

// Returns once the dialog is closed, or once the hook is done. The translation runs before start,
// so it meets only the fixed captions and not the chassis number. The result is copied out before
// the local dialog is destroyed.
QDM_Fahrzeuganlage::Result QDM_Fahrzeuganlage::createVehicle(const QString &vin) {
    HauptInterface *main = mainWindow();
    QDM_Fahrzeuganlage dialog(main ? main->widget() : nullptr);
    shell::translateForm(&dialog);
    dialog.start(vin);
    if (showHook())
        showHook()(dialog);
    else
        dialog.exec();
    return dialog.result_;
}

// ok starts as false, so only confirm can report a vehicle. The closing updateConfirm hides the
// button, as both paths are empty by then.
void QDM_Fahrzeuganlage::start(const QString &vin) {
    vin_->setText(vin);
    result_ = Result();
    registrationBox_->clear();
    telvarBox_->clear();
    maxFileSizeSetting_ = settingsStore().text(QStringLiteral("documentUploadMaxFileSize"));
    updateConfirm();
}

void QDM_Fahrzeuganlage::chooseRegistration() {
    choose(registrationBox_, result_.registration);
}

void QDM_Fahrzeuganlage::chooseTelvar() {
    choose(telvarBox_, result_.telvar);
}

// box and path belong to the same row, so the other row keeps its file. Both are emptied before
// the new choice is checked: opening the picker again and cancelling it drops the file chosen
// earlier.
void QDM_Fahrzeuganlage::choose(QLabel *box, QString &path) {
    filedialog dialog;
    dialog.hWnd(this);
    dialog.Filter1Text(QStringLiteral("Pdf-Dateien"));
    dialog.Filter1Suffix(QStringLiteral("*.pdf"));
    const QString chosen = dialog.ShowOpen();
    // Every refusal clears this row only.
    box->clear();
    path.clear();
    if (!chosen.isEmpty()) {
        // A folder or a vanished file fails the first test. A file of exactly 2097152 bytes passes
        // the second, one of 2097153 is refused.
        const QFileInfo file(chosen);
        if (!file.isFile()) {
            ZTBox().show(QStringLiteral("Die Datei konnte nicht eingelesen werden"),
                         ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        } else if (file.size() > kMaxFileSize) {
            // The 2 is written out and not derived from kMaxFileSize (2 * 1024 * 1024), so the two
            // have to change together.
            ZTBox().show(QStringLiteral("Die maximal erlaubte Dateigröße der Datei beträgt ") +
                         QStringLiteral("2") + QStringLiteral(" MB. Bitte prüfen Sie Ihre Datei."));
        } else {
            // The result keeps the path as the picker gave it; only the display uses the
            // platform's separators.
            path = chosen;
            box->setText(QDir::toNativeSeparators(chosen));
        }
    }
    updateConfirm();
}

// One file is not enough, and a refused second choice for either row hides the button again.
void QDM_Fahrzeuganlage::updateConfirm() {
    confirm_->setVisible(!result_.registration.isEmpty() && !result_.telvar.isEmpty());
}

// createVehicle ignores the return code of exec(), so this flag is what tells the caller about the
// confirmation.
void QDM_Fahrzeuganlage::confirm() {
    result_.ok = true;
    accept();
}

// Paths chosen before the cancel stay in the result, so a caller has to test ok and not the paths.
void QDM_Fahrzeuganlage::reject() {
    // Cancel, Escape and the close box: no vehicle.
    result_.ok = false;
    QDialog::reject();
}
