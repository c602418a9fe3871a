#pragma once

#include <QDialog>
#include <memory>

#include "foundation/db/EngineMySql.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Asks where the database server is and with which account to connect; OK tries the
// connection with an engine of its own and stores the settings when it works. It is the
// first window of a new workstation: it offers the choice of the program's language.
class TFrm_ServerName : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_ServerName(QWidget *AOwner = nullptr);
    ~TFrm_ServerName() override;

    QPushButton *BtnOk = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *Edt_ServerName = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edt_UserName = nullptr;
    QLineEdit *Edt_UserPass = nullptr;
    std::unique_ptr<TEngineMySql> Engine1;
    QLabel *Label3 = nullptr;
    QSpinBox *EditPort = nullptr;
    QPushButton *BtnCancel = nullptr;
    QRadioButton *RadArabic = nullptr;
    QRadioButton *RadEnglish = nullptr;

    QString Server;
    bool FoundServer = false;
    bool UserCancled = false;

    void PrepareShow();
    void BtnOkClick();
    // The texts and the layout in the program's current language.
    void ApplyTexts();

private:
    // An attempt was made: what was typed is shown again as it was.
    bool FTried = false;
};
