// One language per screen: the program's own captions, titles and messages of the
// master-data windows and of the database messages show no Arabic letter in the English
// interface, and no English word in the Arabic one (codes, numbers and the window number
// aside).

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AppcoreTestDb.h"
#include "appcore/StartUp.h"
#include "appcore/masterdata/MasterForms.h"
#include "appcore/masterdata/SingleTable.h"
#include "controls/MyEdit.h"

namespace {

bool isArabicLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// The Latin words of a text that are not codes kept in Latin.
QStringList latinWords(const QString &s)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_]*"));
    static const QRegularExpression kept(QStringLiteral("^(WND[0-9]+|VAT|F[0-9]{1,2})$"));
    QStringList r;
    for (auto it = word.globalMatch(s); it.hasNext();) {
        const QString w = it.next().captured();
        if (!kept.match(w).hasMatch())
            r << w;
    }
    return r;
}

// What a window shows of its own: title, labels, buttons, group titles, status panels.
QStringList shownTexts(QWidget *w)
{
    QStringList t{w->windowTitle()};
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w))
            t << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w))
            t << b->text();
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        t << g->title();
    t.removeAll(QString());
    return t;
}

class LanguageTextsTest : public apptest::AppDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        apptest::AppDbTest::SetUp();
        ASSERT_TRUE(apptest::RunSqlFile(*Engine, QStringLiteral("sql/schema/03_appcore_masterdata.sql")));
        ASSERT_TRUE(apptest::RunSqlFile(*Engine, QStringLiteral("sql/seed/03_appcore_masterdata.sql")));
        ASSERT_TRUE(apptest::RunSqlFile(*Engine, QStringLiteral("sql/seed/03_appcore_mainwin.sql")));
        CacheManager().Reset();
        registerMasterData();
    }
    void TearDown() override
    {
        Helper->SetLang(loLatin);
        WorkLang = loLatin;
        CacheManager().Reset();
        apptest::AppDbTest::TearDown();
    }
};

TEST_F(LanguageTextsTest, WindowsAndMessagesShowOneLanguage)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        WorkLang = lang;
        Helper->LoadDbStrings();
        Msgs->Shown.clear();
        QStringList texts;
        std::unique_ptr<TGnrl_FrmCurrency> cur(MakeForm<TGnrl_FrmCurrency>());
        cur->setAttribute(Qt::WA_DeleteOnClose, false);
        cur->SetPremissions(31);
        cur->show();
        std::unique_ptr<TGnrl_FrmWorkerTypes> types(MakeForm<TGnrl_FrmWorkerTypes>());
        types->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<TFrm_GotoRecord> go(MakeForm<TFrm_GotoRecord>());
        // The messages of a new record: its status, a missing code, a rate that is no
        // number, the saved record, a window not there yet, a server error and a lost
        // connection.
        cur->DoCtrlKey('N');
        texts << cur->StatusPanelText(2);
        guitest::typeText(cur->EdtNameA, QStringLiteral("دينار"));
        cur->DoSave();
        guitest::typeText(cur->EdtCode, QStringLiteral("7"));
        cur->EdtValue->setText(QStringLiteral("99999999999999999"));
        cur->DoSave();
        cur->EdtValue->setText(QStringLiteral("3.5"));
        cur->DoSave();
        ShowNotAvailableMsg(QStringLiteral("TStore_FrmItemsNew"));
        texts << Helper->ServerErrorText(1205, QString()) << Helper->ServerLostQuestion(QString())
              << Helper->SaveLostText(QString());
        for (const auto &m : Msgs->Shown)
            texts << m.Text;
        ASSERT_GE(Msgs->Shown.size(), 4) << texts.join(QStringLiteral(" | ")).toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{cur.get(), types.get(), go.get()})
            texts << shownTexts(w);
        for (int p = 0; p < 3; ++p)
            texts << cur->StatusPanelText(p);
        for (const QString &t : texts) {
            if (lang == loLatin)
                EXPECT_FALSE(std::any_of(t.begin(), t.end(), isArabicLetter)) << "English: " << t.toStdString();
            else
                EXPECT_TRUE(latinWords(t).isEmpty()) << "Arabic: " << t.toStdString();
        }
        // The refusal of a rate that is no number names the field.
        const QString rate = cur->findChild<QLabel *>(QStringLiteral("LblValue"))->text();
        EXPECT_TRUE(std::any_of(Msgs->Shown.begin(), Msgs->Shown.end(),
                                [&rate](const apptest::ShownMsg &m) { return m.Text.contains(rate); }))
            << rate.toStdString();
    }
}

} // namespace
