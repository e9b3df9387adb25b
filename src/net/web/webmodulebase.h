#pragma once

// What the two web-module windows share: the browser `web`, the modal wait
// with its result, and the page-to-client link protocol.
//
// Link protocol. After each completed load of a page of the current server's
// origin, every anchor whose markup holds "zantor_client_link" gets a click
// hook and every anchor holding "zantor_client_process" runs its command once
// for that page. A command is described by the anchor's data attributes
// (data-object, data-method, data-id, data-result, ...) and runs only when it
// is in the fixed table of HTML_Click; anything else is ignored. Pages of any
// other origin get no bridge at all.
//
// The target windows belong to higher layers and are reached through the
// window registry (core/windows.h). Names the table calls:
//   fresh windows, one id argument (ArgKind::Id; res_neu and makemietvertrag
//   without one open "new:Reservierung" / "new:Mietneu" instead):
//     "new:showrechnung": rechshow, kaufrechnung, makeproforma,
//                     makeMonatsrechnung, makeQfleetSalesInvoice,
//                     makeQfleetSparepartInvoice
//     "new:Fahrzeugverwaltung": showFz, loadFahrzeug
//     "new:Reservierung": show_res, res_neu, doMail, setLieferant
//     "new:Mietneu": copyVertrag, makeintern, makeFromAngebot, addKunde,
//                    makemietvertrag
//     "new:Mietverwaltung": showmietvertrag
//     "new:Disposition": change_car, fzdispo
//   the shared contract window: "Mietneu" / copyVertrag (Id)
//   openers: "mvliste", "mietliste", "login"
//   LinkArguments (ArgKind::Text): "PDFPrinter" / openControllerActionPdf,
//     "login" / processLogin
// Open windows refreshed in place are found by objectName and called through
// their invokable members: "Fahrzeugverwaltung" (QLineEdit "id",
// showFz(QString)) and "Mietverwaltung" (QLineEdit "vertragsnr",
// showmietvertrag(QString, bool showFocus)).

#include "core/variant.h"
#include "platform/webview/webelement.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

class QEventLoop;
class WebView;

class WebModuleBase : public QWidget {
    Q_OBJECT
public:
    ~WebModuleBase() override;

    bool Modal() const { return modal_; }
    // False ends a modal wait at once.
    void setModal(bool modal);
    QString Result() const { return result_; }
    void setResult(const QString &result) { result_ = result; }

    WebView *web() const { return web_; }

    void showPage(const QString &pageName);
    void showExtern(const Variant &address);
    void displayWarning(const Variant &title, const Variant &message, const Variant &width = {},
                        const Variant &height = {});

    void hookClientLinks();
    void HTML_Click(const WebElement &element);

    // Outer size of the window and size of the browser, in twips, as the
    // last showWebModule or displayWarning set them.
    QSize windowTwips() const { return windowTwips_; }
    QSize browserTwips() const { return browserTwips_; }
    bool isSizable() const { return sizable_; }

signals:
    // A page of the server's origin has had its links hooked and its process
    // links run.
    void clientLinksHooked();

protected:
    enum class Variety { Child, TopLevel };
    explicit WebModuleBase(Variety variety, QWidget *parent = nullptr);

    // Shows the window (inside the main window for a child) without waiting.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // The widget that carries the frame: the MDI sub-window or this.
    virtual QWidget *frameWidget() = 0;

    // Steps 6 and 7 of the load: width and height above 50 twips are taken
    // less 10, else the defaults; the browser is the window less the margins.
    void applySize(const Variant &width, const Variant &height, bool sizableIfGiven,
                   int browserMarginW, int browserMarginH);
    // Gives the window the sizes set since it was last shown; a window shown
    // again without new sizes (an outside address) keeps what the user made of it.
    void applyGeometry();
    // Loads through displayWeb, not integrated.
    void loadModule(const QString &module, const QString &action, const QString &params,
                    const Variant &postData);
    // The modal wait: the page's "window"/"close", the close box or
    // setModal(false) end it; the window is closed afterwards.
    QString waitModal();

    void closeEvent(QCloseEvent *event) override;

    Variety variety_;
    bool popup_ = false;
    QSize windowTwips_{11835, 9690};
    QSize browserTwips_{11775, 9615};
    bool sizable_ = false;
    bool sizesPending_ = true;

private:
    bool bridgeAllowed(const QUrl &documentUrl) const;
    void setPassword(const QString &password);
    void refreshVehicles(const QString &id);
    void refreshContracts(const QString &id);
    void renewLogin(const QString &user, const QString &password);
    void printControllerActionPdf(const WebElement &element);

    WebView *web_ = nullptr;
    bool modal_ = false;
    QString result_;
    QPointer<QEventLoop> modalLoop_;
    // displayWarning writes a server message into a blank page of its own.
    QUrl ownContentUrl_;
};
