/*
 * Runs the deletion dialog and turns its outcome into a text answer. deleteTruck fills the one
 * shared form, runs it modally and reads tag_ and unload_ afterwards; the button handlers and
 * reject() report back through these two fields alone. After accept() the form stays hidden for
 * the next call, after reject() it is destroyed.
 */
#include "vehicles/deletetruck.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/ztconsumer.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <utility>

namespace deleteTruck {

namespace {

// A function-local static, built at first use; setShowHook replaces it and deleteTruck passes it
// to the modal run.
ShowHook &showHook() {
    static ShowHook hook;
    return hook;
}

// The one dialog between calls; gone after the close box.
QPointer<Form> &shared() {
    // The QPointer becomes null by itself when the form is destroyed, for instance along with its
    // parent, and the next call then builds a new one.
    static QPointer<Form> form;
    return form;
}

QToolButton *pictureButton(Form *form, const char *name, const char *caption, const char *image,
                           QStyle::StandardPixmap fallback) {
    auto *b = new QToolButton(form);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QIcon icon;
    // Without a main window, or when its image list yields a null icon, the style's standard
    // picture is used.
    if (HauptInterface *main = mainWindow())
        icon = main->imageListIcon(QString::fromLatin1(image));
    b->setIcon(icon.isNull() ? form->style()->standardIcon(fallback) : icon);
    b->setIconSize(QSize(48, 48));
    return b;
}

} // namespace

Form::Form(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("deleteTruck"));
    setWindowTitle(QStringLiteral("Fahrzeug löschen"));
    // A small fixed tool window: no minimise or maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto *row = new QHBoxLayout(this);
    QToolButton *contract =
        pictureButton(this, "Command1", "Kaufvertrag", "contract_new", QStyle::SP_FileIcon);
    QToolButton *remove =
        pictureButton(this, "Command2", "Löschen", "car_delete", QStyle::SP_TrashIcon);
    // Both square, as large as the wider caption needs.
    const QSize side = contract->sizeHint().expandedTo(remove->sizeHint());
    // Hints of 80x70 and 110x72 combine to 110x72 and give an edge of 110; smaller hints end at
    // 96.
    const int edge = qMax(qMax(side.width(), side.height()), 96);
    for (QToolButton *b : {contract, remove}) {
        b->setFixedSize(edge, edge);
        row->addWidget(b);
    }
    connect(contract, &QToolButton::clicked, this, &Form::purchaseContract);
    connect(remove, &QToolButton::clicked, this, &Form::deleteVehicle);
    shell::translateForm(this);
    // Taken last, because the layout's size hint depends on the fixed button sizes set above.
    setFixedSize(sizeHint());
}

// The dialog closes whether or not the server agrees. After an error the tag keeps the "False"
// that deleteTruck set before showing the form.
void Form::deleteVehicle() {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                        QStringLiteral("doDeleteTruck"));
    c->addParameter(QStringLiteral("id_fahrzeug"), QString::number(nr_));
    c->addParameter(QStringLiteral("stillegung"), datum_);
    c->process();
    if (!c->hasError)
        tag_ = QStringLiteral("True");
    accept();
}

void Form::purchaseContract() {
    // Hides the modal dialog first, so that neither the notice nor the contract window has to open
    // while it is still up.
    accept();
    const QString window = QStringLiteral("new:Kaufneu");
    const QString operation = QStringLiteral("makeKaufvertrag");
    // Without the contract window nothing was handed over: the vehicle stays.
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(shell::translate(QStringLiteral("Kaufvertrag")));
        return;
    }
    windows::call(window, operation, Variant(QString::number(nr_)));
    if (HauptInterface *main = mainWindow())
        main->setTag(QString());
    tag_ = QStringLiteral("True");
}

// The cleared tag becomes the empty answer, and unload_ tells deleteTruck to drop the form instead
// of keeping it.
void Form::reject() {
    tag_.clear();
    unload_ = true;
    QDialog::reject();
}

QString deleteTruck(qint64 nr, qint64 fznr, const QString &datum) {
    if (!shared())
        shared() = new Form(childplacement::mainWidget());
    const QPointer<Form> form = shared();
    // The form may be left over from an earlier call, so the vehicle data, the tag and the unload
    // flag are all set anew before it is shown.
    form->nr_ = nr;
    form->fznr_ = fznr;
    form->datum_ = datum;
    form->tag_ = QStringLiteral("False");
    // Centres the form on the screen without the task bar: on 1920x1040 at the origin, a 220x120
    // form goes to 959 - 109 = 850 and 519 - 59 = 460.
    if (const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen())
        form->move(screen->availableGeometry().center() - form->rect().center());
    form->unload_ = false;
    runModal(*form, showHook());
    // The form can be destroyed while the modal run lasts; its fields must not be read then.
    if (!form)
        return {};
    const QString answer = form->tag_;
    if (form->unload_) {
        // Forgotten at once, since deleteLater() acts later: a call in between must not pick up
        // the dying form.
        shared() = nullptr;
        form->deleteLater();
    }
    return answer;
}

// Returns the previous hook, so a caller can put it back when done.
ShowHook setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

} // namespace deleteTruck
