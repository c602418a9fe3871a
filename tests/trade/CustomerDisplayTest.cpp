// The customer display: the library is looked for beside the program and in its parent
// folder (a missing one is said and tried again at the next call), the library beside the
// program makes the serial driver, and the driver writes the pole display's command bytes to
// a serial port (here a pseudo-terminal pair).

#include <QByteArray>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "../controls/GuiFixture.h"
#include "SerialCustomerDisplay.h"
#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "trade/display/CustomerDisplay.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

class CustomerDisplayTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        guitest::GuiTest::SetUp();
        Kept = CustomerDisplayLibName();
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
    }
    void TearDown() override
    {
        UnLoadDll();
        CustomerDisplayLibName() = Kept;
        Answers.Reset();
        guitest::GuiTest::TearDown();
    }
    QString Kept;
    QStringList Shown;
    ScopedHook<TMsgBox> Answers;
};

// Everything the master side of a pseudo-terminal has to read, waiting for the bytes.
QByteArray ReadAll(int Fd, int Expected)
{
    QByteArray got;
    while (got.size() < Expected) {
        pollfd p{Fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(Fd, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    return got;
}

} // namespace

TEST_F(CustomerDisplayTest, AMissingLibraryIsSaidAndTriedAgain)
{
    CustomerDisplayLibName() = QStringLiteral("NoSuchDisplay.so");
    EXPECT_EQ(CustomerDisplay(), nullptr);
    EXPECT_EQ(CustomerDisplay(), nullptr);
    const QString msg = masterdata::BiText(QStringLiteral("The customer display library %1 could not be loaded"),
                                          QStringLiteral("تعذر تحميل مكتبة شاشة العميل %1"))
                            .arg(GetApplicationDirParent() + QStringLiteral("NoSuchDisplay.so"));
    EXPECT_EQ(Shown, QStringList({msg, msg}));

    // The library the build puts beside the program makes the serial driver, once.
    CustomerDisplayLibName() = QStringLiteral("../../app/CustomDisplay.so");
    std::shared_ptr<ICustomerDisplay> d = CustomerDisplay();
    ASSERT_NE(d, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d->GetCaps(), quint8(dcLines | dcCourssor | dcScroll | dcBrightness));
    EXPECT_FALSE(d->IsConnected());
    EXPECT_EQ(CustomerDisplay(), d);
    EXPECT_EQ(Shown.size(), 2);
}

TEST_F(CustomerDisplayTest, TwoLinesOverASerialPort)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));

    TSerialCustomerDisplay d;
    d.Settings().PortName = slave;
    d.Settings().Columns = 8;
    ASSERT_TRUE(d.DoConnect(nullptr)) << slave.toStdString();
    d.Display2Lines(QStringLiteral("TOTAL 12.50"), QStringLiteral("سلام"));
    const QByteArray expected = QByteArray("\x1B@", 2) + QByteArray("\x0C", 1) + QByteArray("\x1F\x24\x01\x01", 4)
                                + QByteArray("TOTAL 12") + QByteArray("\x1F\x24\x01\x02", 4)
                                + QByteArray("\xD3\xE1\xC7\xE3    ", 8);
    EXPECT_EQ(ReadAll(master, int(expected.size())).toHex(' '), expected.toHex(' '));
    d.Disconnect();
    EXPECT_FALSE(d.IsConnected());
    close(master);
}
