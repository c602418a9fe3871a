// What the demo company's windows show a person: texts, not keys (nor a server error). Every window the main
// menu opens is looked at (its labels, buttons, group titles and line-grid captions) and
// every message it shows on opening; a VAT rate that is not one rate reads in the user's
// language.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "Letters.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/masterdata/SingleTable.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomDoc.h"
#include "documents/forms/FrmDocForm.h"
#include "fixture/NewCompany.h"
#include "support/TestEnv.h"
#include "reports/common/RepGridWindow.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/SaleDoc.h"
#include "trade/forms/SaleMoneyPanel.h"

namespace {

using letters::hasArabic;
using letters::hasLatin;

class RawTextsTest : public newco::DemoCompanyTest
{
protected:
    // The fixed texts of a window a person reads: its title, labels, buttons, group and tab
    // titles and grid captions, each as "<where> = <text>" (a footer's cells hold totals).
    static QStringList FixedTexts(QWidget *W)
    {
        QStringList texts{QStringLiteral("title = ") + W->windowTitle()};
        auto add = [&](const QObject *O, const QString &Text) {
            if (!O->objectName().isEmpty() && !Text.isEmpty())
                texts << O->objectName() + QStringLiteral(" = ") + Text;
        };
        for (QLabel *l : W->findChildren<QLabel *>())
            if (l->isVisibleTo(W))
                add(l, l->text());
        for (QAbstractButton *b : W->findChildren<QAbstractButton *>())
            if (b->isVisibleTo(W))
                add(b, b->text());
        for (QGroupBox *g : W->findChildren<QGroupBox *>())
            if (g->isVisibleTo(W))
                add(g, g->title());
        for (QTabWidget *t : W->findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i)
                texts << t->objectName() + QLatin1Char('.') + QString::number(i) + QStringLiteral(" = ") + t->tabText(i);
        for (TVStringGrid *g : W->findChildren<TVStringGrid *>())
            for (int c = 0; c < g->Columns()->Count(); ++c)
                if (g->Columns()->Items(c)->Visible() && !g->objectName().startsWith(QLatin1String("Footer")))
                    texts << g->objectName() + QLatin1Char('.') + QString::number(c) + QStringLiteral(" = ") +
                                 g->Columns()->Items(c)->Caption();
        // The entries of the drop-down lists filled on opening (hidden ones too: a choice
        // elsewhere shows them).
        // The SMS sheet lists the server's databases: names, not texts of a language, and other
        // test programs sharing the server make and drop theirs while this one runs.
        for (QComboBox *c : W->findChildren<QComboBox *>())
            for (int i = 0; i < c->count() && c->objectName() != QLatin1String("CmbSmsDb"); ++i)
                if (!c->itemText(i).isEmpty())
                    texts << (c->objectName().isEmpty() ? QStringLiteral("(list)") : c->objectName()) +
                                 QStringLiteral(" = ") + c->itemText(i);
        // The entries of lists (a module's document types, the cuts and additions to tick).
        for (QListWidget *l : W->findChildren<QListWidget *>())
            for (int i = 0; i < l->count(); ++i)
                if (!l->item(i)->text().isEmpty())
                    texts << (l->objectName().isEmpty() ? QStringLiteral("(list)") : l->objectName()) +
                                 QStringLiteral(" = ") + l->item(i)->text();
        // The names of trees (the chart of accounts, the cost centres beside a report).
        for (QTreeWidget *t : W->findChildren<QTreeWidget *>())
            for (QTreeWidgetItemIterator it(t); *it; ++it)
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    if (!(*it)->text(c).isEmpty())
                        texts << (t->objectName().isEmpty() ? QStringLiteral("(tree)") : t->objectName()) +
                                     QStringLiteral(" = ") + (*it)->text(c);
        texts.sort();
        return texts;
    }

    // The main menu's entries that open a window, as the user may click them (dialogs too
    // when asked), the Shard-th of every Shards.
    QList<TMainMenuEntry> MenuWindowEntries(bool Modal, int Shard, int Shards)
    {
        QList<TMainMenuEntry> entries;
        int index = 0;
        for (const TMainMenuEntry &e : ParseMenuDesign(MainMenuDesign)) {
            if (e.ClassName.isEmpty() || e.Has("hidden") || (!Modal && e.Has("modal")))
                continue;
            QAction *a = MenuEntry(e.Name);
            if (!a || !a->isEnabled() || !a->isVisible())
                continue;
            if (index++ % Shards == Shard)
                entries << e;
        }
        return entries;
    }

    // The windows of the main menu that open inside the main window, by menu entry.
    QList<QPair<QString, QPointer<QWidget>>> OpenMenuWindows(int Shard, int Shards)
    {
        QList<QPair<QString, QPointer<QWidget>>> opened;
        QSet<QWidget *> seen;
        for (const TMainMenuEntry &e : MenuWindowEntries(false, Shard, Shards)) {
            QAction *a = MenuEntry(e.Name);
            a->trigger();
            Settle();
            for (QMdiSubWindow *s : Main()->MdiArea()->subWindowList())
                if (!seen.contains(s->widget())) {
                    seen.insert(s->widget());
                    opened.append({e.Name, s->widget()});
                    // The document types window lists a module's types once one is chosen:
                    // the first, by the keyboard.
                    if (auto *modules = s->widget()->findChild<QComboBox *>(QStringLiteral("CmbModules"));
                        modules && s->widget()->findChild<QListWidget *>(QStringLiteral("LstDocTypes"))) {
                        modules->setFocus();
                        QTest::keyClick(modules, Qt::Key_Down);
                        Settle();
                    }
                }
        }
        return opened;
    }
};

// The walks through every window of the menu are long: the menu's entries are dealt out to
// shards, each run in a process of its own.
constexpr int MenuShards = 4;

class RawTextsMenuTest : public RawTextsTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Shards, RawTextsMenuTest, ::testing::Range(0, MenuShards));
DUKANOR_EACH_CASE_IN_OWN_PROCESS(RawTextsMenuTest);

TEST_P(RawTextsMenuTest, EveryWindowOfTheMenuShowsTextsNotKeys)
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
    for (const TMainMenuEntry &e : MenuWindowEntries(true, GetParam(), MenuShards)) {
        QAction *a = MenuEntry(e.Name);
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
    EXPECT_GT(opened, 100 / MenuShards);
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

// Change Language with windows open: no open window keeps a text of the old language that the
// same window opened in the new language does not show (its title, labels, buttons, tabs,
// grid captions and the entries of its drop-down lists), both ways.
TEST_P(RawTextsMenuTest, OpenWindowsTakeTheNewLanguageWhenItChanges)
{
    StartProgram();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    closer.start(20);
    const TLangOption first = AppBaseHelper->Lang();
    QStringList stale;
    // The windows opened fresh in the new language are the open windows of the next round
    // (as if closed and opened again in that language).
    auto before = OpenMenuWindows(GetParam(), MenuShards);
    for (int round = 0; round < 2; ++round) {
        ASSERT_GT(before.size(), 50 / MenuShards);
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        ASSERT_NE(AppBaseHelper->Lang(), round == 0 ? first : LangInvers[first]);
        QHash<QString, QStringList> switched;
        // By menu entry and window class: an entry that brings an open window forward opens none.
        auto key = [](const QString &Entry, QWidget *W) { return Entry + QStringLiteral(" (") + FormClassNameOf(W) + QLatin1Char(')'); };
        for (const auto &[entry, w] : before)
            if (w)
                switched.insert(key(entry, w), FixedTexts(w));
        CloseChildren();
        Settle();
        const auto reopened = OpenMenuWindows(GetParam(), MenuShards);
        for (const auto &[entry, w] : reopened) {
            if (!w || !switched.contains(key(entry, w)))
                continue;
            const QStringList fresh = FixedTexts(w);
            // A text of the old language the fresh window does not show.
            const bool nowArabic = AppBaseHelper->Lang() == loArabic;
            for (const QString &t : switched.value(key(entry, w))) {
                const QString text = t.section(QStringLiteral(" = "), 1);
                if (!fresh.contains(t) && (nowArabic ? !hasArabic(text) && hasLatin(text) : hasArabic(text)))
                    stale << key(entry, w) + QStringLiteral(": ") + t;
            }
        }
        before = reopened;
    }
    CloseChildren();
    Settle();
    EXPECT_TRUE(stale.isEmpty()) << stale.size() << " texts:\n" << stale.join(QLatin1Char('\n')).toStdString();
}


// The drop-down lists a window fills on opening take the new language with the window open:
// the same entry (by its id) stays chosen, and the change is no edit of the window's record
// or document. A report's filter, a card's list bound to its record, a document's list.
TEST_F(RawTextsTest, OpenListsTakeTheNewLanguageKeepingTheChoice)
{
    StartProgram();
    // Opened in the company's language (the demo's reports of an entry are named in it), then
    // the other language and back.
    const TLangOption first = AppBaseHelper->Lang();
    struct TCase
    {
        const char *Entry, *List;
        bool Choose; // the last entry is chosen first (a card shows its record's own)
    };
    const TCase cases[] = {
        {"MnuRepSalesTrans", "CmbInvType", true},   // fixed texts
        {"MnuRepSalesTrans", "CmbMenType", true},   // texts of the window's own
        {"MnuRepEntryReview", "CmbEntryTypes", true}, // names read from the database
        {"MnuCashiers", "CmbBranches", false},       // a card's list bound to its record
        {"MnuCashiers", "cmbPriceList", false},      // names the program also keeps cached
        {"MnuBranches", "cmbSallRegion", false},     // a card's names read from the database
        // A document's lists bound to the document, named from cached lists.
        {"MnuAccEntry", "CmbEntryType", true},
        {"MnuAccEntry", "CmbCurrency", false},
        {"MnuMoneyInSimple", "CmbPartyType", true},
        {"MnuMoneyInSimple", "CmbPaymentType", false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Entry) + " " + c.List);
        QWidget *w = ClickMenu(QString::fromLatin1(c.Entry));
        ASSERT_NE(w, nullptr);
        auto *list = w->findChild<QComboBox *>(QString::fromLatin1(c.List));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 1);
        if (c.Choose) {
            ASSERT_GE(list->count(), 2);
            list->setCurrentIndex(list->count() - 1);
        }
        ASSERT_GE(list->currentIndex(), 0);
        const QVariant id = list->currentData();
        const int count = list->count();
        // The question on closing asks about what the record or document holds.
        auto unchanged = [w] {
            if (auto *card = dynamic_cast<TFrmSingleTable *>(w))
                return !card->IsModified();
            if (auto *doc = dynamic_cast<TFrm_DocForm *>(w))
                return !doc->Doc() || !doc->Doc()->Modified();
            return true;
        };
        ASSERT_TRUE(unchanged());
        int changes = 0;
        QObject::connect(list, &QComboBox::currentIndexChanged, w, [&changes] { ++changes; });
        for (const TLangOption lang : {LangInvers[first], first}) {
            Main()->MenuClick(QStringLiteral("MnuLangChange"));
            Settle();
            ASSERT_EQ(AppBaseHelper->Lang(), lang);
            ASSERT_EQ(list->count(), count);
            for (int i = 0; i < list->count(); ++i) {
                const QString t = list->itemText(i);
                EXPECT_TRUE(t.isEmpty() || (lang == loArabic ? !hasLatin(t) || hasArabic(t) : !hasArabic(t)))
                    << i << ": " << t.toStdString();
            }
            EXPECT_TRUE(lang == loArabic ? hasArabic(list->currentText()) : !hasArabic(list->currentText()))
                << list->currentText().toStdString();
            EXPECT_EQ(list->currentData(), id);
            // A report's footer names its total row in the new language too.
            if (auto *rep = dynamic_cast<TRepGridWindow *>(w); rep && !rep->FooterTexts().isEmpty()) {
                const QString total = rep->FooterText(0);
                EXPECT_TRUE(lang == loArabic ? hasArabic(total) : hasLatin(total) && !hasArabic(total))
                    << total.toStdString();
            }
            EXPECT_EQ(changes, 0);
            EXPECT_TRUE(unchanged());
        }
        CloseChildren();
        Settle();
    }
}

// A name kept in one language only is shown in the other too rather than as an empty
// entry: a currency saved with its Arabic name alone, chosen in an English journal entry
// (the cached currencies read before it was saved, and again on its message). The window
// takes Ctrl+N and Ctrl+S as posted messages, so each key is let through before the next,
// as a person's keys come.
TEST_F(RawTextsTest, ANameKeptInOneLanguageReadsTheSameInTheOther)
{
    StartProgram();
    const QString name = QStringLiteral("ريال عماني");
    if (AppBaseHelper->Lang() == loArabic) {
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
    }
    ASSERT_EQ(AppBaseHelper->Lang(), loLatin);
    QWidget *entry = ClickMenu(QStringLiteral("MnuAccEntry")); // reads the cached currencies
    ASSERT_NE(entry, nullptr);
    CloseChildren();
    auto *f = dynamic_cast<TFrmSingleTable *>(ClickMenu(QStringLiteral("MnuCurencies")));
    ASSERT_NE(f, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    ASSERT_TRUE(f->IsNewRecord());
    for (const auto &[edit, text] : {std::pair{"EdtCode", QStringLiteral("7")}, std::pair{"EdtNameA", name}}) {
        auto *e = f->findChild<QLineEdit *>(QString::fromLatin1(edit));
        ASSERT_NE(e, nullptr) << edit;
        e->setFocus();
        guitest::typeText(e, text);
        Settle();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    const QString id = Scalar(QStringLiteral("SELECT CurId FROM glob_currency WHERE CurCode='7' AND CurNameA='%1' AND "
                                             "IFNULL(CurNameL, '')=''").arg(name));
    ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();
    entry = ClickMenu(QStringLiteral("MnuAccEntry"));
    ASSERT_NE(entry, nullptr);
    auto *currencies = entry->findChild<QComboBox *>(QStringLiteral("CmbCurrency"));
    ASSERT_NE(currencies, nullptr);
    const int i = currencies->findData(id.toUInt());
    ASSERT_GE(i, 0);
    EXPECT_EQ(currencies->itemText(i), name);
    CloseChildren();
}
