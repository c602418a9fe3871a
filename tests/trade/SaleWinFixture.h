#pragma once

// The sales document windows over the trade database: the logged-in clerk with every right,
// every message answered by the test and recorded (the models' notices come up as message
// boxes, as in the program), the sales windows registered, more sales document types, and
// the windows closed unsaved at the end.

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <vector>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "appcore/HelperUser.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/forms/DocForm.h"
#include "documents/forms/UserPromptBoxes.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreCacheLists.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

namespace tradetest {

// A sales module that keeps what its document tells the user.
class TNoteSaleModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &Values) override
    {
        Handled = true;
        Notified << MsgCode;
        Q_UNUSED(Values);
    }
    void NotifyStoreError(const QString &Text) override { Texts << Text; }
    QList<int> Notified;
    QStringList Texts;
};

class SaleWinTest : public TradeDbTest
{
protected:
    // The seed of the documents', stores' and point of sale's windows, for the cases that open
    // the point of sale or edit its types.
    static QStringList PosWindowFiles()
    {
        return {QStringLiteral("sql/seed/05_documents_modules.sql"), QStringLiteral("sql/seed/05_documents_forms.sql"),
                QStringLiteral("sql/seed/06_stores_windows.sql"), QStringLiteral("sql/seed/08_trade_pos.sql")};
    }
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        TradeDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The windows' modules work on the application's engine.
        WorkEngine.Install(WorkDbEngine, Engine.get());
        Helper->WorkUser().RuleId = 1;
        Helper->WorkUser().Premission = 31;
        Helper->LoadDbStrings();
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon Icon,
                                                 const QString &, TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang,
                                                 TMsgBoxTextAlign) {
            Shown << Msg;
            Icons << Icon;
            return Answer;
        });
        TOpenDocList::Reset();
        // A salesman of branch 1, picked whenever a document asks for its man.
        ManId = Worker(QStringLiteral("S1"), 2, 1);
        PickMan.Install(SalePurchHooks::FSelectWorkMan, [this](TUserDataType) -> TCacheSalesMan * {
            auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
            return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(ManId)) : nullptr;
        });
    }
    void TearDown() override
    {
        // Windows go without saving what a test left unsaved.
        Answer = msbNo;
        for (auto &f : Forms)
            if (f) {
                f->setAttribute(Qt::WA_DeleteOnClose, true);
                f->close();
            }
        Forms.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TOpenDocList::Reset();
        Answers.Reset();
        WorkEngine.Reset();
        PickMan.Reset();
        TradeDbTest::TearDown();
    }

    // A sales type: its effects, show and money option sets, and the type it depends on.
    void AddType(int Type, const QString &NameL, int CustEffect, int StoreEffect, quint32 ShowOptions = 0x1FE,
                 quint32 MoneyOptions = 0xFF, int DependentOn = 0)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                      "MainType, StoreEffect, CustEffect, DocNoFormat, ShowOptions, MoneyOptions, "
                                      "OtherOptions, GridOptions, DocCounter, DependentOn) VALUES (%1, '%1', '%2', "
                                      "'%3', 3, %4, %5, '#####', %6, %7, 4, 393222, 0, %8) ON DUPLICATE KEY UPDATE "
                                      "DocTypeNameL=VALUES(DocTypeNameL), StoreEffect=VALUES(StoreEffect), "
                                      "CustEffect=VALUES(CustEffect), ShowOptions=VALUES(ShowOptions), "
                                      "MoneyOptions=VALUES(MoneyOptions), DependentOn=VALUES(DependentOn)")
                           .arg(QString::number(Type), QStringLiteral("نوع ") + QString::number(Type), NameL,
                                QString::number(StoreEffect), QString::number(CustEffect),
                                QString::number(ShowOptions), QString::number(MoneyOptions),
                                QString::number(DependentOn))),
                  1);
    }

    // Types a code on the empty row of a document window's line grid and confirms it.
    template <class TForm>
    static void EnterCode(TForm *F, int Col, int LinesCount, const QString &Code)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(Col, LinesCount + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
    }
    static void Release(QWidget *W, Qt::Key Key)
    {
        W->setFocus();
        QTest::keyPress(W, Key);
        QTest::keyRelease(W, Key);
    }
    // The interface in that language, with the cached lists read again in it.
    void UseLanguage(TLangOption Lang)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        RegisterMoneyLists();
    }

    // A window of class Name made as the program makes it, shown, kept until the test ends.
    QWidget *OpenByName(const QString &Name)
    {
        const TFormClass *cls = FormClasses::Find(Name);
        if (!cls)
            return nullptr;
        QWidget *f = AppBaseHelper->CreateForm(*cls, nullptr, 0, true);
        if (f)
            Keep(f);
        return f;
    }
    template <class T>
    T *Open()
    {
        auto *f = MakeForm<T>();
        Keep(f);
        return f;
    }
    void Keep(QWidget *F)
    {
        F->resize(1000, 620);
        F->show();
        QCoreApplication::processEvents();
        Forms.emplace_back(F);
    }
    // The visible windows of class Name.
    static QList<QWidget *> OpenWindows(const QString &Name)
    {
        QList<QWidget *> l;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (FormClassNameOf(w) == Name && w->isVisible())
                l << w;
        return l;
    }
    // Opens a stored document through OpenDoc and keeps the window of class Name it opened.
    QWidget *OpenStored(const QString &Name, qint64 Id, const QVariantList &Params = {})
    {
        const QList<QWidget *> before = OpenWindows(Name);
        if (!OpenDoc(0, Params, Id))
            return nullptr;
        for (QWidget *f : OpenWindows(Name))
            if (!before.contains(f)) {
                Forms.emplace_back(f);
                return f;
            }
        return nullptr;
    }
    // A stored sale of the type: one line of each (item, quantity, price); its id
    // (0 when it was not saved).
    qint64 StoreSale(int Type, std::initializer_list<std::tuple<quint32, double, double>> Lines, quint32 CustId = 0)
    {
        auto m = MakeModule<TNoteSaleModule>(qint16(Type), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        TSaleDoc *d = m->Doc();
        if (!d)
            return 0;
        d->SalesData()->SetDocMan(ManId);
        if (CustId != 0)
            d->SalesData()->SetCustId(CustId);
        for (const auto &[item, qty, price] : Lines)
            Line(d, item, qty, price);
        if (!d->Save()) {
            ADD_FAILURE() << "the sale was not saved: " << m->Notified.value(0) << " "
                          << m->Texts.join(QLatin1Char('|')).toStdString();
            return 0;
        }
        return Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=%1").arg(Type)).toLongLong();
    }
    // The till as a shop runs it: the user of every right, a barcode read as one piece, and a
    // cashier of branch 1 as the invoice's man.
    void TillOfACashier()
    {
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_users SET RuleId=1 WHERE UserId=50")), 0);
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=OtherOptions | 64 WHERE DocTypeId=304")),
                  0);
        ManId = Worker(QStringLiteral("C1"), 5, 1);
    }

    quint32 ManId = 0;
    ScopedHook<std::function<TCacheSalesMan *(TUserDataType)>> PickMan;
    ScopedHook<TAbstractDbEngine *> WorkEngine;
    ScopedHook<TMsgBox> Answers;
    ScopedHook<TUserPrompts> Prompts;
    QStringList Shown;
    QList<TMsgBoxIcon> Icons;
    TMsgBoxButton Answer = msbYes;
    std::vector<QPointer<QWidget>> Forms;
};

} // namespace tradetest
