// The report windows of the demo company, each opened from the main menu and shown with its
// default filters: no error box (a statement the server refuses, a key), whatever the report;
// a report that needs a filter chosen first may say so.

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "fixture/NewCompany.h"
#include "reportengine/RepDisplay.h"

namespace {

class ReportWindowsTest : public newco::DemoCompanyTest
{
};

} // namespace

TEST_F(ReportWindowsTest, EveryReportWindowShowsItsDefaultReportWithoutAnError)
{
    StartProgram();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    closer.start(20);
    QStringList errors;
    int shown = 0;
    for (const TMainMenuEntry &e : ParseMenuDesign(MainMenuDesign)) {
        if (e.ClassName.isEmpty() || e.Has("hidden") || e.Has("modal"))
            continue;
        QAction *a = MenuEntry(e.Name);
        if (!a || !a->isEnabled() || !a->isVisible())
            continue;
        a->trigger();
        Settle();
        for (QMdiSubWindow *s : Main()->MdiArea()->subWindowList()) {
            QPushButton *display = s->widget()->findChild<QPushButton *>(QStringLiteral("BtnDisplayReport"));
            if (!display || !display->isVisibleTo(s->widget()) || !display->isEnabled())
                continue;
            Shown.clear();
            QTest::mouseClick(display, Qt::LeftButton);
            Settle();
            ++shown;
            // A report may ask for a filter it needs (an item, a store); an error is a fault.
            for (const QString &m : std::as_const(Shown))
                if (newco::IsServerError(m) || newco::IsKeyLike(m))
                    errors << e.Name + QStringLiteral(" ") + FormClassNameOf(s->widget()) + QStringLiteral(": ") + m;
        }
        CloseChildren();
    }
    EXPECT_GT(shown, 60);
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " messages:\n" << errors.join(QLatin1Char('\n')).toStdString();
}

// The Excel export of a report's preview proposes the kind of file it writes (".xlsx"), in a
// Qt dialog that speaks the user's language.
TEST_F(ReportWindowsTest, ExcelExportProposesAnXlsxFileInADialogOfTheUsersLanguage)
{
    StartProgram();
    QWidget *w = ClickMenu(QStringLiteral("MnuRepCustsFund"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnDisplayReport")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnPreview")), Qt::LeftButton);
    Settle();
    QWidget *preview = nullptr;
    for (QWidget *t : QApplication::allWidgets())
        if (dynamic_cast<report::TRepDisplay *>(t) && t->isVisible())
            preview = t;
    ASSERT_NE(preview, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    auto *excel = preview->findChild<QAbstractButton *>(QStringLiteral("btnExportExcel"));
    ASSERT_NE(excel, nullptr);
    QStringList filters, buttons, files;
    bool asked = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        asked = true;
        filters = d->nameFilters();
        files = d->selectedFiles();
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->isVisible() && !b->text().isEmpty())
                buttons << b->text();
        d->reject();
    });
    look.start(20);
    QTest::mouseClick(excel, Qt::LeftButton);
    Settle();
    look.stop();
    ASSERT_TRUE(asked) << "no save dialog";
    EXPECT_EQ(filters.join(QLatin1Char('|')), QStringLiteral("مصنف Excel (*.xlsx)"));
    ASSERT_FALSE(files.isEmpty());
    EXPECT_TRUE(files.first().endsWith(QLatin1String(".xlsx"))) << files.first().toStdString();
    // Qt's own buttons in Arabic.
    ASSERT_FALSE(buttons.isEmpty());
    for (const QString &b : std::as_const(buttons)) {
        bool arabic = false;
        for (QChar c : b)
            arabic = arabic || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF);
        EXPECT_TRUE(arabic) << b.toStdString();
    }
}
