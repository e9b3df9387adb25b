#pragma once

// The form designer entry: one button per document, a language list; a
// button opens the document's report project in the designer (or shows the
// server's PDF where the settings send it there). It stays open.

#include "shell/ztwindow.h"

#include <QMap>

class QComboBox;
class QLabel;
class QPushButton;

class Formulardesign : public ZTWindow {
    Q_OBJECT
public:
    static void registerWindow();

    QComboBox *languageList() const { return lang_; }
    // Command1(index), or null for an index without button.
    QPushButton *button(int index) const { return buttons_.value(index); }
    // The language code of the chosen list entry.
    QString chosenLanguage() const;
    // Runs the routine of button index (what a click does).
    void commandClick(int index);

protected:
    void onLoad() override;

private:
    friend class ZTWindow;
    Formulardesign();

    QLabel *prompt_ = nullptr;
    QComboBox *lang_ = nullptr;
    QMap<int, QPushButton *> buttons_;
};
