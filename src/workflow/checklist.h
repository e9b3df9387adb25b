#pragma once

// The checklist administration: the checklist categories and their order,
// the checklist records (edited in CaptureDataAdmin), their assignment to
// vehicle or cab categories, and their order within a category and on the
// handheld device. Opener "Checklist" (the menu). No list loads on opening;
// each page loads when its tab is clicked.
//
// Easy to get wrong: the module is "Checklist" for categories and the two
// sort orders but "checklist" for record lists and the record deletion.

#include "shell/ztwindow.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

class Checklist : public ZTWindow {
    Q_OBJECT
public:
    // The tab actions.
    void CatZuordnung() {}
    void editCat();
    void sortPDA();
    void sortCheckCat();
    void ladeDatensaetze();

    // Categories page.
    void newCategory();
    void renameCategory();
    void deleteCategory();
    void moveCategory(int direction); // -1 up, +1 down

    // Records page.
    void newRecord();
    void editRecord();
    void deleteRecord();

    // Assignment: step 1 and 2.
    void chooseBase();
    void nextStep();
    void saveAssignment();
    void backToStep1();

    // Order within a category, and on the handheld.
    void chooseSortCategory();
    void saveCategorySort();
    void savePdaSort();

    // Shows the frame of that index (0 … 4, 99).
    void showFrame(int index);
    int shownFrame() const;

protected:
    void onLoad() override;

    ~Checklist() override;

private:
    Checklist();
    friend class ZTWindow;
    void build();
    void updateLineButtons();
    void tabChosen(int tab);
    // Swaps the selected line with its neighbour; false at the edge or
    // without a selection.
    static bool moveLine(QListWidget *list, int direction);
    QString assignmentModule() const;
    QString assignmentParameter() const;

    struct LineButtons {
        QListWidget *list;
        std::vector<QPushButton *> needLine;
        QPushButton *up;
        QPushButton *down;
    };
    std::vector<LineButtons> lineButtons_;

    QTabBar *tabs_ = nullptr;
    QStackedWidget *frames_ = nullptr;
    QList<QWidget *> frameWidgets_; // by index 0 … 4, then 99
    QListWidget *categories_ = nullptr;
    QListWidget *records_ = nullptr;
    QList<QRadioButton *> catSelector_;
    QLineEdit *catSelect_ = nullptr;
    QLabel *stepLabel_ = nullptr;
    QListWidget *dats_ = nullptr;
    QLineEdit *sortCategory_ = nullptr;
    QListWidget *catSort_ = nullptr;
    QListWidget *pdaSort_ = nullptr;
};
