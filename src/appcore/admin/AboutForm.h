#pragma once

// The About window and the text of the system the program runs on.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// What the version functions of Windows report, for the edition text.
struct TWinVersionInfo
{
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    quint32 ProductType = 0;
    int Architecture = 0;      // 9 x64, 0 x86
    bool Workstation = true;   // the system is a workstation, not a server
    bool ServerR2 = false;     // the second-release system flag
    bool HomeServer = false;   // the home-server suite flag
};

// The product type's edition text ("Professional", ...); empty for an unknown type.
QString WinProductTypeText(quint32 ProductType);
// The edition text of Windows, e.g. "Windows 11 (23H2) Professional 64-bit".
QString WinVersionText(const TWinVersionInfo &Info);
// The text of the system the program runs on: the product name of the system with its
// word size ("Ubuntu 24.04 LTS 64-bit"); "Error" when the system cannot tell.
void GetOSInfo(QString &Text);

class TFrm_About : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_About(QWidget *AOwner = nullptr);

    QWidget *Panel1 = nullptr;
    QLabel *LblProductMain = nullptr;
    QLabel *LblProductSub = nullptr;
    QLabel *LblProductVer = nullptr;
    QLabel *LblUrl1 = nullptr;
    QLabel *LblCompany = nullptr;
    QLabel *LblWindows = nullptr;
    QPushButton *BtnOk = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *Panel3 = nullptr;
    QLabel *Image2 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
};

// The About window shown by the program.
class TFrm_AboutQX : public TFrm_About
{
    Q_OBJECT
public:
    explicit TFrm_AboutQX(QWidget *AOwner = nullptr);
};

void ShowAboutDlg();
