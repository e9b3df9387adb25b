#pragma once

// The documents a vehicle's report to the maker's programme needs: the
// dialog shows the chassis number for checking and takes two PDF files.
//
//     const auto docs = QDM_Fahrzeuganlage::createVehicle(vin);
//     if (!docs.ok) return;   // cancelled: no save
//
// A refused choice (none, missing, above 2 MB) clears only its own row; the
// confirm button shows only while both rows hold a valid file.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

class QDM_Fahrzeuganlage : public QDialog {
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        QString registration; // "Zulassungsbescheinigung Teil I"
        QString telvar;       // the notice of the maker's dealer system
    };
    static constexpr qint64 kMaxFileSize = 2097152;

    static Result createVehicle(const QString &vin);

    // Tests drive the dialog instead of a person: the hook runs where the
    // dialog would wait modally and may click its buttons.
    using ShowHook = std::function<void(QDM_Fahrzeuganlage &)>;
    static void setShowHookForTests(ShowHook hook);

    void chooseRegistration();
    void chooseTelvar();
    void confirm();
    QPushButton *confirmButton() const { return confirm_; }

protected:
    void reject() override;

private:
    explicit QDM_Fahrzeuganlage(QWidget *parent = nullptr);
    void start(const QString &vin);
    void choose(QLabel *box, QString &path);
    void updateConfirm();

    QLabel *vin_ = nullptr;
    QLabel *registrationBox_ = nullptr;
    QLabel *telvarBox_ = nullptr;
    QPushButton *confirm_ = nullptr;
    Result result_;
    QString maxFileSizeSetting_; // read, the limit stays kMaxFileSize
};
