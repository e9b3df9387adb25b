#pragma once

// Balloon tooltips for the controls of one form: every control's own tooltip
// text moves into a balloon (the control's own text is cleared), and single
// controls can get a balloon with an icon and a title.
//
// A balloon is shown through Qt's one tooltip window; what a control keeps
// is a small event filter owned by the control, so balloons outlive this
// object (a form may drop it after set-up) but never the control itself.
// Colours, margins, centring and the visible time are applied; the other
// delay times follow the desktop's tooltip timing.

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

class clToolTips {
public:
    qint32 TTForeColor = -1; // 0x00BBGGRR; -1 keeps the system colour
    qint32 TTBackColor = -1;
    bool TTCentered = false;
    bool TTBalloon = true;
    qint32 TTWrapTextLength = 0; // 0 or less: no wrapping
    float TTTipWidth = 0.3f;     // greatest width as a share of the screen width
    qint16 TTDelayTime = -1;
    qint16 TTVisibleTime = -1;
    qint16 TTReshowTime = -1;
    qint32 TTMarginsTop = -1; // -1 keeps all four margins
    qint32 TTMarginsLeft = -1;
    qint32 TTMarginsBottom = -1;
    qint32 TTMarginsRight = -1;

    // Entry 0 is the form, entry i + 1 its control i (named controls in
    // creation order); the options return to their defaults.
    void NewSetUp(QWidget *myForm);
    // "``" becomes CR LF.
    static QString DelimText(const QString &Txt2Delimit);
    void UseToolTipText(QWidget *ControlhWnd);
    void DoAllToolTips();
    // An empty text removes the control's balloon. TipText receives the line
    // breaks and the wrapping. Icon 1 information, 2 warning, 3 error, 4 to 6
    // their large forms.
    void SetToolTip(QWidget *ControlhWnd, QString &TipText, qint32 Icon = 0,
                    const QString &title = QString());
    void DeleteToolTip(int CtrlIndex);
    void ActivateOrNot(QWidget *ControlhWnd, bool Activate);

    // The rules, as pure functions.
    static QString wrapText(const QString &text, int length);
    static int tipKind(const QString &text); // 2 with a link ("<a"), else 1
    static int maxTipWidth(int screenWidth, float share);
    static int titleIcon(int icon, int windowsVersion);

    int entryCount() const { return int(entries_.size()); }
    QWidget *entryControl(int index) const;

    // What a control's balloon shows; nullopt when it has none.
    struct Balloon {
        QString text;
        QString title;
        int icon = 0;
        int kind = 0;
        bool active = true;
        bool centered = false;
        int maxWidth = 0;
        int visibleTime = -1;
        quint64 serial = 0; // differs for every balloon made
        QString html;       // the tooltip text handed to Qt
    };
    static std::optional<Balloon> balloonOf(const QWidget *control);

private:
    struct Entry {
        QPointer<QWidget> control;
        QPointer<QObject> tip;
        QString registeredText;
        int tipKind = 0;
    };
    int find(const QWidget *control) const;

    QPointer<QWidget> setUpForm_;
    QList<Entry> entries_;
};

// A short hint at a box, shown at once in a balloon below it: what the box
// takes, after it refused a key, a paste or a drop. It goes after a few
// seconds, when the box loses the focus, or with the box.
void showInputHint(QWidget *box, const QString &text);

// The hints a box has shown: the last text, how many, and whether its
// balloon is on screen now.
struct InputHint {
    QString text;
    int count = 0;
    bool visible = false;
};
InputHint inputHintOf(const QWidget *box);
