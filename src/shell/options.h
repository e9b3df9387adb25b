#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The workstation's own settings: report and picture folders, currency, the
// two default document languages and the news page at start.
class options : public QDialog {
    Q_OBJECT
public:
    explicit options(QWidget *parent = nullptr);

    // "OK ": writes every value, then closes.
    void accept() override;

private:
    QWidget *buildPage(int index);
    void browse(QLineEdit *target);
    void loadValues();
    static void selectStoredIndex(QComboBox *list, const QString &stored);
    static QString listValue(const QComboBox *list);

    QTabWidget *tabs_{};
    QLineEdit *reports_{}, *pictures_{};
    QComboBox *currency_{}, *mvLanguage_{}, *zantorLanguage_{};
    QCheckBox *online_{};
    QString vat_;
};
