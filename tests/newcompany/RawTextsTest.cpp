// What the demo company's windows show a person: texts, not keys (nor a server error). Every window the main
// menu opens is looked at (its labels, buttons, group titles and line-grid captions) and
// every message it shows on opening; a VAT rate that is not one rate reads in the user's
// language.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/NewCompany.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/SaleDoc.h"
#include "trade/forms/SaleMoneyPanel.h"

namespace {

class RawTextsTest : public newco::DemoCompanyTest
{
};


} // namespace

TEST_F(RawTextsTest, EveryWindowOfTheMenuShowsTextsNotKeys)
{
    StartProgram();
    // Windows that open as dialogs are looked at and closed as they come up.
    QStringList raw;
    QString entry;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            for (const QString &k : newco::KeysShownBy(m))
                raw << entry + QStringLiteral(": ") + k;
            m->close();
        }
    });
    closer.start(20);
    int opened = 0;
    for (const TMainMenuEntry &e : ParseMenuDesign(MainMenuDesign)) {
        if (e.ClassName.isEmpty() || e.Has("hidden"))
            continue;
        QAction *a = MenuEntry(e.Name);
        if (!a || !a->isEnabled() || !a->isVisible())
            continue;
        entry = e.Name;
        Shown.clear();
        a->trigger();
        Settle();
        // A key, or the database server's own error, shown on opening.
        for (const QString &s : std::as_const(Shown))
            if (newco::IsKeyLike(s) || newco::IsServerError(s))
                raw << e.Name + QStringLiteral(": message ") + s;
        for (QMdiSubWindow *s : Main()->MdiArea()->subWindowList()) {
            ++opened;
            for (const QString &k : newco::KeysShownBy(s->widget()))
                raw << e.Name + QStringLiteral(": ") + k;
        }
        CloseChildren();
    }
    EXPECT_GT(opened, 100);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RawTextsTest, AnInvoiceOfSeveralVatRatesSaysSoInTheUsersLanguage)
{
    StartProgram();
    MakeItem(QStringLiteral("2001"), QStringLiteral("كتاب"), QStringLiteral("Book"), QStringLiteral("6281000020011"), 8,
             10, 5);
    auto *f = dynamic_cast<TSale_FrmSalesInv *>(ClickMenu(QStringLiteral("MnuSalesInv")));
    ASSERT_NE(f, nullptr);
    for (const QString &code : {QStringLiteral("1001"), QStringLiteral("2001")}) {
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(f->GridManager()->FieldIndexToGridCol(2), f->SaleDoc()->Items()->Count() + 1);
        d.Type(code);
        d.Key(Qt::Key_Return);
    }
    ASSERT_EQ(f->SaleDoc()->Items()->Count(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    auto *rate = f->findChild<QLineEdit *>(QStringLiteral("EdtVatPrcent"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), MsgText(QStringLiteral("VatMixed")));
    EXPECT_EQ(rate->text(), QStringLiteral("متعددة"));
}
