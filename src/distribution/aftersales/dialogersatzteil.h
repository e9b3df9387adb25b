#pragma once

// The spare-part picker of the order editor: a search from the fifth
// character on, one row per part with its stock summary, a double-click
// chooses. Modal, German captions, one shared instance:
//
//   if (std::shared_ptr<jsonBag> part = DialogErsatzteil::selectSparePart())
//       ... part->Item("pricePartner"), part->Item("totalStock") ...
//
// After a choice the dialog stays loaded, so the next call shows the last
// search; its close box unloads it, so the next call starts empty.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class jsonBag;
class QLineEdit;
class QTreeWidget;

class DialogErsatzteil : public QDialog {
    Q_OBJECT
public:
    // The chosen record of the last search, or nullptr.
    static std::shared_ptr<jsonBag> selectSparePart();

    // The stock summary "label:count  " per entry; nullopt for a record
    // without the key "sparePartStocks".
    static std::optional<QString> totalStock(const jsonBag &record);

    // Tests work the shown dialog instead of a person.
    using ShowHook = std::function<void(DialogErsatzteil &)>;
    static ShowHook setShowHook(ShowHook hook);

    void search();
    void choose();

    void reject() override;

protected:
    // Enter on a row chooses it, as a double-click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogErsatzteil();

    QLineEdit *search_ = nullptr;
    QTreeWidget *list_ = nullptr;
    std::shared_ptr<jsonBag> lastReply_;
    std::shared_ptr<jsonBag> choice_;
};
