#pragma once

// The text-block window: the server's blocks of a context (green, "static")
// and the user's own blocks (white, "custom", at least 15 rows), one text box
// each. A double-click or "Übernehmen" on the highlighted row hands its
// current text, edits included, to the main window's Tag and closes;
// "Abbrechen" and the close box leave "" there. "Speichern" writes the own
// rows, empty ones too, as the user's setting "textbausteine".
//
// Reached only through the picker: Module4::selectTextbaustein(context)
// calls ("Textbausteine", "show") with the context. An empty context offers
// the user's own blocks only. Tests drive the modal window through
// setShowHook.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class ucScrollAdd;

class Textbausteine : public QDialog {
    Q_OBJECT
public:
    // The context of the server's blocks; kept from one opening to the next.
    static inline QString Context;

    // Shows the window modally for that context; the choice is in the main
    // window's Tag afterwards.
    static void show(const QString &context);

    using ShowHook = std::function<void(Textbausteine &)>;
    static ShowHook setShowHook(ShowHook hook);

    int rowCount() const { return int(rows_.size()); }
    QPlainTextEdit *row(int index) const { return rows_.value(index).edit; }
    QString rowKind(int index) const;
    // The row's height by the layout rule, in twips.
    int rowHeightTwips(int index) const { return rows_.value(index).heightTwips; }
    // The row's text as the user sees it, line breaks as CR LF.
    QString rowText(int index) const;
    bool isHighlighted(int index) const;

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit Textbausteine(QWidget *parent = nullptr);
    struct Row {
        QPlainTextEdit *edit = nullptr;
        int heightTwips = 0;
    };
    void load();
    QPlainTextEdit *placeRow(int index);
    void setRow(int index, const QString &kind, const QString &text, int heightTwips);
    void layOutRows();
    void highlight(int index);
    void take(int index);
    void save();
    void cancel();

    QList<Row> rows_;
    QWidget *buttonFrame_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *take_ = nullptr;
    QPushButton *save_ = nullptr;
    ucScrollAdd *scroll_ = nullptr;
};
