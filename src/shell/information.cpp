/*
 * Shows the program's name, version and support address in a single non-modal dialog and starts
 * the system information program from it. instance() creates the dialog on demand and
 * showToFront() brings it up; closing it deletes it, so the next call builds a new one with
 * freshly read texts. The system information button looks up the program's path in the machine's
 * registry and reports one common message when nothing can be started.
 */
#include "shell/information.h"

#include "core/session.h"
#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// A QPointer turns null by itself when the dialog is deleted on closing; a plain pointer would
// leave instance() returning a dead object.
QPointer<Information> g_instance;

Information::Starter &starter() {
    static Information::Starter s;
    return s;
}

// The program runs on independently of this one, and the result tells just whether it started. The
// path is passed as the program with an empty argument list, so spaces in it do not split it.
bool startProgram(const QString &program) {
    if (starter())
        return starter()(program);
    return QProcess::startDetached(program, {});
}

QFrame *line(QWidget *parent) {
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}
} // namespace

// The parent counts only when the dialog is created; while one exists, a later call gets it with
// its first parent.
Information *Information::instance(QWidget *parent) {
    if (!g_instance)
        g_instance = new Information(parent);
    return g_instance;
}

Information::Information(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Information"));
    // Needed for the life cycle behind instance(): closing must destroy the dialog, not merely
    // hide it.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QStringLiteral("Zantor");
    setWindowTitle(QStringLiteral("Info zu ") + title);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // An application without an icon of its own gets the style's computer icon, so the label is
    // not left blank.
    const QIcon logo = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    icon->setPixmap(logo.pixmap(48, 48));
    top->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    auto *lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // Relative to the current font, so the title grows with the user's setting: 9 points become
    // 15.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTitle->setFont(big);
    auto *lblDescription = new QLabel(QStringLiteral("Nutzfahrzeughandel und Vermietung"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    auto *lblVersion = new QLabel(QStringLiteral("Version ") + Haupt::versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(lblDescription);
    top->addLayout(texts, 1);
    layout->addLayout(top);

    // The support address: what the server sent, else the workstation's own.
    QString address = settingsStore().text(QStringLiteral("Support")).trimmed();
    if (address.isEmpty())
        address = getSetting(QStringLiteral("Options"), QStringLiteral("Support")).trimmed();
    auto *support = new QLabel(QStringLiteral("Support:  ") + address, this);
    support->setObjectName(QStringLiteral("Label1"));
    support->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without an address neither the line nor the separators above it show.
    if (!address.isEmpty()) {
        layout->addWidget(line(this));
        layout->addWidget(line(this));
        layout->addWidget(support);
    } else {
        // The label is already a child of the dialog but in no layout; unless hidden it would
        // appear in the top left corner over the other contents.
        support->hide();
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&Systeminfo..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(sysInfo, &QPushButton::clicked, this, &Information::StartSysInfo);

    // Translation comes before the size is fixed, because translated texts can be longer or
    // shorter and sizeHint() must measure the final ones.
    shell::translateForm(this);
    setFixedSize(sizeHint());
}

// show() alone does nothing for a dialog that is already open behind other windows; raising and
// activating it bring it forward.
void Information::showToFront() {
    show();
    raise();
    activateWindow();
}

// Hands back the previous starter, so a test can put it back when it is done.
Information::Starter Information::setStarterForTests(Starter s) {
    return std::exchange(starter(), std::move(s));
}

// KeyVal is cleared first, so a missing value leaves it empty instead of holding old text. A value
// that exists but is empty still returns true.
bool Information::GetKeyValue(RegistryHive KeyRoot, const QString &KeyName,
                              const QString &SubKeyRef, QString &KeyVal) {
    KeyVal.clear();
    const QVariant value = registryValue(KeyRoot, KeyName, SubKeyRef);
    if (!value.isValid())
        return false;
    KeyVal = value.toString();
    // A registry string can be stored with its terminating null, which would otherwise become part
    // of the path. One is removed at most.
    if (KeyVal.endsWith(QChar(u'\0')))
        KeyVal.chop(1);
    return true;
}

void Information::StartSysInfo() {
    const RegistryHive machine = RegistryHive::LocalMachine;
    QString program;
    // The first key names the program itself. The second is read only when the first is missing,
    // and names a folder: "C:/Tools" gives "C:/Tools/MSINFO32.EXE", taken only if that file
    // exists.
    if (!GetKeyValue(machine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), program)) {
        QString folder;
        if (GetKeyValue(machine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), folder) &&
            QFileInfo(QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"))).isFile())
            program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
    }
    // No path found and a failed start both fall through to the message.
    if (!program.isEmpty() && startProgram(program))
        return;
    shell::box(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"),
               ZTBox::vbOKOnly);
}
