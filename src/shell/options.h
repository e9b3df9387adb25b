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

    QTabWidget *tabs_ = nullptr;
    QLineEdit *reports_ = nullptr;
    QLineEdit *pictures_ = nullptr;
    QComboBox *currency_ = nullptr;
    QComboBox *mvLanguage_ = nullptr;
    QComboBox *zantorLanguage_ = nullptr;
    QCheckBox *online_ = nullptr;
    QString vat_;
};
