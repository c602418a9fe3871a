/*
 * Builds the About window and words the name of the operating system. WinVersionText composes a
 * Windows name from version numbers handed to it, while GetOSInfo asks Qt about the running
 * system, and the window shows the latter. TFrm_About lays out the panels, the link and the OK
 * button; TFrm_AboutQX then fills in the product texts, chooses the left picture panel and widens
 * the window to fit. ShowAboutDlg runs that second window.
 */
#include "appcore/admin/AboutForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>
#include <QSysInfo>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "foundation/files/FileUtils.h"

namespace {

const char *AboutUrl = "https://www.dukanor.com";
const char *AboutCompany = "Qorvex";

QString AboutPart(const char *S)
{
    return QString::fromLatin1(S);
}

} // namespace

// ---------------------------------------------------------------------------------
// System texts

QString WinProductTypeText(quint32 T)
{
    // Several codes share a text, as 48 and 49 both give "Professional", so a text cannot be
    // turned back into its code. Code 0 has a text of its own, while a code without a case gives
    // an empty one.
    switch (T) {
    case 0: return QStringLiteral("An unknown product");
    case 1: case 28: return QStringLiteral("Ultimate");
    case 2: case 5: return QStringLiteral("Home Basic");
    case 3: case 26: return QStringLiteral("Home Premium");
    case 4: case 27: return QStringLiteral("Enterprise");
    case 6: case 16: return QStringLiteral("Business");
    case 7: return QStringLiteral("Server Standard (full installation)");
    case 8: return QStringLiteral("Server Datacenter (full installation)");
    case 9: return QStringLiteral("Small Business Server");
    case 10: return QStringLiteral("Server Enterprise (full installation)");
    case 11: return QStringLiteral("Starter");
    case 12: return QStringLiteral("Server Datacenter (core installation)");
    case 13: return QStringLiteral("Server Standard (core installation)");
    case 14: return QStringLiteral("Server Enterprise (core installation)");
    case 15: return QStringLiteral("Server Enterprise for Itanium-based Systems");
    case 17: return QStringLiteral("Web Server");
    case 18: return QStringLiteral("Cluster Server");
    case 19: return QStringLiteral("Home Server");
    case 20: return QStringLiteral("Storage Server Express");
    case 21: return QStringLiteral("Storage Server Standard");
    case 22: return QStringLiteral("Storage Server Workgroup");
    case 23: return QStringLiteral("Storage Server Enterprise");
    case 24: return QStringLiteral("Server for Small Business");
    case 25: return QStringLiteral("Small Business Server Premium");
    case 29: return QStringLiteral("Web Server (core installation)");
    case 30: return QStringLiteral("Windows Essential Business Server Management Server");
    case 31: return QStringLiteral("Windows Essential Business Server Security Server");
    case 32: return QStringLiteral("Windows Essential Business Server Messaging Server");
    case 33: return QStringLiteral("Server Foundation");
    case 34: return QStringLiteral("Home Premium Server");
    case 42: return QStringLiteral("Hyper-V Server");
    case 48: case 49: return QStringLiteral("Professional");
    case 103: return QStringLiteral("Professional with Media Center");
    case 0xABCDABCDu: return QStringLiteral("Unlicensed product");
    default: return QString();
    }
}

QString WinVersionText(const TWinVersionInfo &I)
{
    const QString windows = QStringLiteral("Windows");
    const QString server = QStringLiteral("Server");
    const bool isServer = !I.Workstation;
    // Puts the fixed words before the part: "2012" gives "Windows Server 2012" with Srv set and
    // "Windows 2012" without it.
    auto name = [&](const QString &Part, bool Srv) {
        return Srv ? windows + QLatin1Char(' ') + server + QLatin1Char(' ') + Part : windows + QLatin1Char(' ') + Part;
    };
    QString text;
    if (I.Major == 5) {
        if (I.Minor == 0)
            text = name(QStringLiteral("2000"), false);
        else if (I.Minor == 1)
            text = name(QStringLiteral("XP"), false);
        else if (I.Minor == 2) {
            // The order matters, because all of these report version 5.2. The x64 workstation is
            // taken out first, then the R2 and home-server flags are asked, and what remains is
            // plain 2003. The home server passes false because its part already contains the word
            // "Server".
            if (I.Workstation && I.Architecture == 9)
                text = name(QStringLiteral("XP Professional x64"), false);
            else if (I.ServerR2)
                text = name(QStringLiteral("2003 R2"), true);
            else if (I.HomeServer)
                text = name(QStringLiteral("Home Server"), false);
            else
                text = name(QStringLiteral("2003"), true);
        }
    } else if (I.Major == 6) {
        // Both tables are indexed by the minor version, so entries at the same place belong to the
        // same version: 6.1 is "2008 R2" on a server and "7" on a workstation.
        static const char *const srv[] = {"2008", "2008 R2", "2012", "2012 R2"};
        static const char *const ws[] = {"Vista", "7", "8", "8.1"};
        // The range test guards the table access; a name for a further minor version needs an
        // entry in both tables and a wider test.
        if (I.Minor >= 0 && I.Minor <= 3)
            text = isServer ? name(AboutPart(srv[I.Minor]), true) : name(AboutPart(ws[I.Minor]), false);
    } else if (I.Major == 10) {
        // Major and minor stay at 10.0 for these systems, so only the build number tells the names
        // apart. A workstation with build 19045 is named 10, and one with build 22631 is named 11.
        if (I.Minor == 0) {
            if (isServer)
                text = name(I.Build < 22000 ? QStringLiteral("2016")
                            : I.Build <= 26100 ? QStringLiteral("2022")
                                               : QStringLiteral("2025"),
                            true);
            else
                text = name(I.Build < 22000 ? QStringLiteral("10")
                            : I.Build <= 27545 ? QStringLiteral("11")
                                               : QStringLiteral("12"),
                            false);
        }
    } else if (I.Major == 12) {
        text = name(QStringLiteral("12"), false);
    } else {
        text = name(QStringLiteral("NT"), false);
    }
    // Chosen by build alone, for servers and workstations alike. Build 22631 is above 22621 but
    // not above 22631, so it adds " (23H2)"; with product type 48 and architecture 9 the whole
    // text becomes "Windows 11 (23H2) Professional 64-bit".
    if (I.Build >= 22000 && I.Build <= 26100)
        text += QStringLiteral(" (%1H2)").arg(I.Build <= 22621 ? 22 : I.Build <= 22631 ? 23 : 24);
    text += QLatin1Char(' ') + WinProductTypeText(I.ProductType);
    // Versions up to 5 get no word size here; the XP x64 name already carries its own.
    // Architectures other than 9 and 0 add nothing.
    if (I.Major > 5) {
        if (I.Architecture == 9)
            text += QStringLiteral(" 64-bit");
        else if (I.Architecture == 0)
            text += QStringLiteral(" 32-bit");
    }
    return text;
}

void GetOSInfo(QString &Text)
{
    const QString product = QSysInfo::prettyProductName().trimmed();
    if (product.isEmpty() || product == QLatin1String("Unknown")) {
        Text = QStringLiteral("Error");
        return;
    }
    Text = product;
    const QString arch = QSysInfo::currentCpuArchitecture();
    // Qt names the processor by texts such as "x86_64", "arm64" or "i386", so finding "64" is
    // enough to tell the word size. An empty name adds no word size at all.
    if (arch.contains(QLatin1String("64")))
        Text += QStringLiteral(" 64-bit");
    else if (!arch.isEmpty())
        Text += QStringLiteral(" 32-bit");
}

// ---------------------------------------------------------------------------------
// The windows

TFrm_About::TFrm_About(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_About"));
    setWindowTitle(AppTitle.isEmpty() ? QApplication::applicationDisplayName() : AppTitle);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The object names repeat the member names, so the widgets can be found by name with
    // findChild. Each panel has a layout of its own, and the three stand side by side in the outer
    // row.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *p2 = new QVBoxLayout(Panel2);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    p2->addWidget(Image1);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *p3 = new QVBoxLayout(Panel3);
    Image2 = new QLabel(Panel3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    p3->addWidget(Image2);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p1 = new QVBoxLayout(Panel1);
    LblProductMain = new QLabel(Panel1);
    LblProductMain->setObjectName(QStringLiteral("LblProductMain"));
    // The label's own font is copied and enlarged, so the heading follows the font the application
    // uses. TFrm_AboutQX measures with this larger font later.
    QFont big = LblProductMain->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    LblProductMain->setFont(big);
    LblProductSub = new QLabel(Panel1);
    LblProductSub->setObjectName(QStringLiteral("LblProductSub"));
    LblProductVer = new QLabel(Panel1);
    LblProductVer->setObjectName(QStringLiteral("LblProductVer"));
    LblUrl1 = new QLabel(AboutPart(AboutUrl), Panel1);
    LblUrl1->setObjectName(QStringLiteral("LblUrl1"));
    LblUrl1->setCursor(Qt::PointingHandCursor);
    LblUrl1->setStyleSheet(QStringLiteral("color: #1f4e79; text-decoration: underline"));
    // A QLabel has no clicked signal, so its mouse events are routed through eventFilter of this
    // window.
    LblUrl1->installEventFilter(this);
    LblCompany = new QLabel(AboutPart(AboutCompany), Panel1);
    LblCompany->setObjectName(QStringLiteral("LblCompany"));
    LblWindows = new QLabel(Panel1);
    LblWindows->setObjectName(QStringLiteral("LblWindows"));
    BtnOk = new QPushButton(QStringLiteral("OK"), Panel1);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // The order of this list is the order of the lines from top to bottom.
    for (QWidget *w : {static_cast<QWidget *>(LblProductMain), static_cast<QWidget *>(LblProductSub),
                       static_cast<QWidget *>(LblProductVer), static_cast<QWidget *>(LblUrl1),
                       static_cast<QWidget *>(LblCompany), static_cast<QWidget *>(LblWindows)})
        p1->addWidget(w);
    p1->addStretch(1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    p1->addLayout(row);
    outer->addWidget(Panel2);
    outer->addWidget(Panel3);
    // Only the text panel has a stretch factor, so it takes the extra width and the pictures keep
    // theirs.
    outer->addWidget(Panel1, 1);
    if (AppBaseHelper) {
        // Fills the picture of Panel3, which TFrm_AboutQX hides; its own picture goes into Image1
        // on Panel2. Without a helper or a picture the label stays empty.
        const QImage about = AppBaseHelper->LoadAboutBmp();
        if (!about.isNull())
            Image2->setPixmap(QPixmap::fromImage(about));
    }
    resize(460, 240);
}

void TFrm_About::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

bool TFrm_About::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == LblUrl1 && e->type() == QEvent::MouseButtonRelease) {
        // The label's text is also the address that is opened, so changing the caption changes the
        // target. The button is not checked, so releasing any mouse button on the label opens it.
        Shell(LblUrl1->text(), QString());
        // Answering true ends the handling here; the label does not see this release.
        return true;
    }
    return QDialog::eventFilter(Watched, e);
}

TFrm_AboutQX::TFrm_AboutQX(QWidget *AOwner) : TFrm_About(AOwner)
{
    setObjectName(QStringLiteral("Frm_AboutQX"));
    // The base constructor has already created the labels. These texts must be in place before the
    // width is measured below.
    LblProductMain->setText(ProductMain);
    LblProductSub->setText(ProductSub);
    LblProductVer->setText(ProductVer);
    QString os;
    GetOSInfo(os);
    LblWindows->setText(os);
    Panel2->show();
    Panel3->hide();
    // The picture is set before Panel2 is measured, because its width is part of the size hint. A
    // missing engine or an empty image only leaves the panel without a picture.
    if (AppBaseEngine) {
        QImage img;
        AppBaseEngine->LoadResourceBmp(img, QStringLiteral("BMP_ABOUT"));
        if (!img.isNull())
            Image1->setPixmap(QPixmap::fromImage(img));
    }
    // Long product texts widen the window until they fit with a little to spare.
    const int pictures = Panel2->sizeHint().width();
    for (QLabel *l : {LblProductSub, LblProductMain}) {
        // Each label is measured in its own font, as the main title is larger. The sum adds 29
        // pixels to the text width: with pictures 200 wide and a text of 300, the window needs 529
        // and grows from 460.
        const int need = QFontMetrics(l->font()).horizontalAdvance(l->text()) + 5 + 24;
        // Compared with the current width, so the second label can widen the window further but
        // never narrow what the first one needed.
        if (pictures + need > width())
            resize(pictures + need, height());
    }
}

void ShowAboutDlg()
{
    // The window lives on the stack, and exec returns only once it is closed, so it is destroyed
    // when this function ends.
    TFrm_AboutQX f;
    f.exec();
}
