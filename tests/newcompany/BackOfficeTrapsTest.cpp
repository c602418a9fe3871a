// The back office of the demo company where a press or a list could trap an accountant: Safe
// Transfer pressed twice moves the money once; the posting wizard stays on its kind and its
// choices after a post, and its lists open under their boxes; a store saved with its Arabic
// name alone says which name it is shown by; a new customer, supplier or item left untouched
// closes without a question.

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "DemoDayTest.h"
#include "documents/posting/ModulePostData.h"
#include "safes/forms/FrmTransfer.h"
#include "stores/forms/ItemsForm.h"
#include "stores/forms/StoreMasterForms.h"
#include "trade/forms/CustForms.h"

namespace backoffice {

using namespace demoday;

class BackOfficeTrapsTest : public DemoDayStartedTest
{
protected:
    // The vouchers of the two halves of transfers: "<type>:<amount>" in id order.
    QString TransferVouchers()
    {
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(d.DocTypeId, ':', ROUND(ds.ValueL, 2)) ORDER BY "
                                     "d.DocId), '') FROM docs d JOIN docs_safes ds ON ds.DocId=d.DocId WHERE d.IsSystem=1 "
                                     "AND d.OtherDocId<>0 AND d.DocTypeId IN (501, 502)"));
    }
    // In Safe Transfer: from the first place to the second, Amount typed, the button pressed
    // Presses times.
    void Transfer(TSaf_FrmTransfare *F, const QString &Amount, int Presses)
    {
        Choose(F->CmSrc, 0);
        Choose(F->CmbDst, 1);
        F->EdtAmount->setFocus();
        F->EdtAmount->selectAll();
        Type(F->EdtAmount, Amount);
        for (int i = 0; i < Presses; ++i) {
            QTest::mouseClick(F->BtnOk, Qt::LeftButton);
            Settle();
        }
    }
};

TEST_P(BackOfficeTrapsTest, SafeTransferPressedTwiceMovesTheMoneyOnce)
{
    auto *f = dynamic_cast<TSaf_FrmTransfare *>(ClickMenu(QStringLiteral("MnuSafeTransfare")));
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->CmSrc->count(), 2);
    ExpectShown("the transfer window");
    Type(f->EdtNotes, QStringLiteral("إيداع"));
    Transfer(f, QStringLiteral("10"), 2);
    // Done once; the second press finds nothing to move and says what is missing.
    ExpectShown("the transfer pressed twice", {QStringLiteral("MsgDone"), QStringLiteral("MsgTransferNoAmount")});
    EXPECT_EQ(TransferVouchers(), QStringLiteral("502:10.00,501:10.00"));
    // What was moved is cleared; where from and where to stay for the next transfer.
    EXPECT_EQ(f->EdtAmount->GetValue(), 0.0);
    EXPECT_EQ(f->EdtNotes->toPlainText(), QString());
    EXPECT_EQ(f->CmSrc->currentIndex(), 0);
    EXPECT_EQ(f->CmbDst->currentIndex(), 1);
    // The next amount typed is the next transfer.
    Transfer(f, QStringLiteral("25"), 1);
    ExpectShown("the next transfer", {QStringLiteral("MsgDone")});
    EXPECT_EQ(TransferVouchers(), QStringLiteral("502:10.00,501:10.00,502:25.00,501:25.00"));
}

TEST_P(BackOfficeTrapsTest, ThePostingWizardStaysOnItsKindAfterAPostAndItsListsOpenUnderTheirBoxes)
{
    // Two transfers out of the first safe: two payment vouchers of it to post.
    {
        auto *t = dynamic_cast<TSaf_FrmTransfare *>(ClickMenu(QStringLiteral("MnuSafeTransfare")));
        ASSERT_NE(t, nullptr);
        Transfer(t, QStringLiteral("10"), 1);
        Transfer(t, QStringLiteral("20"), 1);
        ExpectShown("the transfers", {QStringLiteral("MsgDone")});
        CloseChildren();
    }
    auto *w = dynamic_cast<TJoin_FrmPost *>(ClickMenu(QStringLiteral("MnuMakeEntry")));
    ASSERT_NE(w, nullptr);
    ExpectShown("the posting window");
    // Every list of the wizard opens under its box, so that the entry under the pointer is
    // the one the click takes.
    for (QComboBox *c : w->findChildren<QComboBox *>()) {
        if (!c->isVisibleTo(w) || c->count() < 2)
            continue;
        SCOPED_TRACE(c->objectName().toStdString());
        c->setCurrentIndex(c->count() - 1);
        c->showPopup();
        Settle();
        QWidget *list = c->view()->window();
        EXPECT_GE(list->geometry().top(), c->mapToGlobal(QPoint(0, c->height())).y() - 2);
        c->hidePopup();
        Settle();
    }
    // The safe vouchers' kind, its safe, one of its two vouchers posted.
    int kind = -1;
    for (int i = 0; i < w->cmbTransType->count(); ++i)
        if (GetModulePostDataList()->Items(w->cmbTransType->itemData(i).toInt())->GetPostTypeId() == 4)
            kind = i;
    ASSERT_GE(kind, 0);
    Choose(w->cmbTransType, kind);
    const QString kindName = w->cmbTransType->currentText();
    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    Settle();
    ASSERT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
    const int safe = w->cmbFilter00->findText(Scalar(QStringLiteral("SELECT SafeName%1 FROM saf_safes WHERE SafeId=(SELECT "
                                                                    "SafeId FROM docs WHERE DocTypeId=502 ORDER BY DocId "
                                                                    "LIMIT 1)")
                                                         .arg(GetParam() == loArabic ? QLatin1Char('A') : QLatin1Char('L'))));
    ASSERT_GE(safe, 0);
    Choose(w->cmbFilter00, safe);
    emit w->cmbFilter00->activated(safe);
    const QString safeName = w->cmbFilter00->currentText();
    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    Settle();
    ASSERT_EQ(w->Page(), TJoin_FrmPost::pgDocs) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(w->PostData()->RepList().Count(), 2);
    w->ToggleRow(1);
    for (int step = 0; step < 3 && w->Page() != TJoin_FrmPost::pgFinal; ++step) {
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
        Settle();
    }
    ASSERT_EQ(w->Page(), TJoin_FrmPost::pgFinal) << Shown.join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(w->BtnPost, Qt::LeftButton);
    Settle();
    ExpectShown("the post", {QStringLiteral("MsgDone")});
    // Back on its filters with the same kind and safe: Next lists the voucher left.
    EXPECT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
    EXPECT_EQ(w->cmbTransType->currentText(), kindName);
    EXPECT_EQ(w->cmbFilter00->currentText(), safeName);
    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    Settle();
    ExpectShown("the voucher left listed");
    ASSERT_EQ(w->Page(), TJoin_FrmPost::pgDocs);
    EXPECT_EQ(w->PostData()->RepList().Count(), 1);
    QTest::mouseClick(w->BtnBack, Qt::LeftButton);
    QTest::mouseClick(w->BtnBack, Qt::LeftButton);
    Settle();
    EXPECT_EQ(w->Page(), TJoin_FrmPost::pgIntro);
    EXPECT_EQ(w->cmbTransType->currentText(), kindName);
}

TEST_P(BackOfficeTrapsTest, AStoreSavedWithItsArabicNameAloneSaysItIsShownByIt)
{
    auto *f = dynamic_cast<TStore_FrmStores *>(ClickMenu(QStringLiteral("MnuStores")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the stores window");
    const auto save = [&](const char *Code, const QString &NameA, const QString &NameL) {
        ASSERT_TRUE(f->DoNew());
        if (f->Box.EdtCode->isEnabled() && !f->Box.EdtCode->isReadOnly())
            Type(f->Box.EdtCode, QLatin1String(Code));
        Type(f->Box.EdtNameA, NameA);
        if (!NameL.isEmpty())
            Type(f->Box.EdtNameL, NameL);
        Key(f, Qt::Key_S, Qt::ControlModifier);
    };
    save("7", QStringLiteral("مستودع الفرع"), QString());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown[0], MsgText(QStringLiteral("MsgSaved")) + QStringLiteral("\\n")
                            + MsgText(QStringLiteral("StoreNameLFallsBack")));
    All << Shown;
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StoreNameA, '|', StoreNameL) FROM stor_stores WHERE StoreCode='7'")),
              QStringLiteral("مستودع الفرع|"));
    // With both names it is saved as any record.
    save("8", QStringLiteral("مستودع المعرض"), QStringLiteral("Showroom store"));
    EXPECT_EQ(Shown, QStringList{MsgText(QStringLiteral("MsgSaved"))});
}

// A card started with New and left as it came is no change: closing it asks nothing and
// stores nothing. A card with a name typed into it, new or the record the window opened on,
// asks whether to save; No stores nothing.
TEST_P(BackOfficeTrapsTest, ANewCardLeftUntouchedClosesWithoutAQuestion)
{
    const auto named = [](QWidget *W) { return W->findChild<QLineEdit *>(QStringLiteral("EdtNameA")); };
    const struct
    {
        const char *Menu;
        const char *Rows;
        std::function<QLineEdit *(QWidget *)> Name;
    } cards[] = {
        {"MnuCusts", "SELECT COUNT(*) FROM sal_customers",
         [](QWidget *W) -> QLineEdit * { return dynamic_cast<TSale_FrmCusts *>(W)->EdtNameA; }},
        {"MnuSupps", "SELECT COUNT(*) FROM sal_customers",
         [](QWidget *W) -> QLineEdit * { return dynamic_cast<TPurch_FrmSuppliers *>(W)->EdtNameA; }},
        {"MnuItems", "SELECT COUNT(*) FROM stor_items",
         [](QWidget *W) -> QLineEdit * { return dynamic_cast<TStore_FrmItemsNew *>(W)->EdtNameA; }},
        // The master lists that give a new record choices of their own.
        {"MnuItemsGroups", "SELECT COUNT(*) FROM stor_cats", named},
        {"MnuStores", "SELECT COUNT(*) FROM stor_stores", named},
        {"MnuLabelsDesign", "SELECT COUNT(*) FROM stor_labels", named},
        {"MnuPaymentMethods", "SELECT COUNT(*) FROM saf_pay_methods", named},
        {"MnuSalesMen", "SELECT COUNT(*) FROM glob_workers", named},
        {"MnuUnits", "SELECT COUNT(*) FROM stor_units", named},
    };
    for (const auto &c : cards) {
        SCOPED_TRACE(c.Menu);
        const QString rows = Scalar(QLatin1String(c.Rows));
        enum { Untouched, TypedNew, TypedShown };
        for (const int how : {Untouched, TypedNew, TypedShown}) {
            SCOPED_TRACE(how == Untouched ? "untouched" : how == TypedNew ? "a name typed" : "the shown record's name typed");
            const bool typed = how != Untouched;
            QPointer<QWidget> w = ClickMenu(QLatin1String(c.Menu));
            ASSERT_NE(w.data(), nullptr);
            ASSERT_NE(c.Name(w), nullptr);
            ExpectShown("the card window");
            // The demo has no label to open on, and its last payment method is a built-in
            // one whose names cannot be edited.
            if (how == TypedShown && (Scalar(QLatin1String(c.Rows)).toInt() == 0 || !c.Name(w)->isEnabled())) {
                CloseChildren();
                continue;
            }
            if (how != TypedShown) {
                Key(w, Qt::Key_N, Qt::ControlModifier);
                ExpectShown("a new card");
            }
            if (typed)
                Type(c.Name(w), QStringLiteral("اسم جديد"));
            Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
            CloseChildren();
            Answer = nullptr;
            if (typed)
                ExpectShown("the typed card closed", {QStringLiteral("SaveMsg")});
            else
                ExpectShown("the untouched card closed");
            EXPECT_TRUE(w.isNull() || !w->isVisible()) << "the window stayed open";
            EXPECT_EQ(Scalar(QLatin1String(c.Rows)), rows) << "a record was stored";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BackOfficeTrapsTest, ::testing::Values(loLatin, loArabic),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });

} // namespace backoffice
