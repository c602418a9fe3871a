#pragma once

// The sales master-data windows over the trade database: the sales windows' fixture with
// the rows and texts of these windows, amounts and names typed into grid cells as a person
// does, and the server stopped and started again.

#include <QApplication>
#include <QLineEdit>

#include "../controls/GridDriver.h"
#include "SaleWinFixture.h"
#include "controls/grid/VStringGrid.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace tradetest {

class MasterWinTest : public SaleWinTest
{
protected:
    QStringList ExtraFiles() const override { return {QStringLiteral("sql/seed/08_trade_slices_balances.sql")}; }

    // Types Value into the editor of a cell and leaves it with Enter; false when no editor
    // opened.
    static bool TypeCell(TVStringGrid *G, int Col, int Row, const QString &Value)
    {
        const guitest::GridDriver d{G};
        d.GoTo(Col, Row);
        d.Key(Qt::Key_F2);
        if (!d.EditorOpen())
            d.Key(Qt::Key_Return);
        if (!d.EditorOpen())
            return false;
        QWidget *e = QApplication::focusWidget();
        if (auto *l = qobject_cast<QLineEdit *>(e))
            l->selectAll();
        guitest::typeText(e, Value);
        d.Key(Qt::Key_Return);
        return true;
    }
    static bool EditorOpen(TVStringGrid *G) { return guitest::GridDriver{G}.EditorOpen(); }
    // The server ends the program's connection and cannot be reached until ServerBack.
    void ServerDown()
    {
        testdb::takeServerAway(*Engine);
        Shown.clear();
    }
    void ServerBack() { testdb::bringServerBack(*Engine); }
    // The window of class Name (opened by that name) has its row under Id with names in
    // both languages.
    void ExpectOpensByName(const char *Name, int Id)
    {
        SCOPED_TRACE(Name);
        QWidget *f = OpenByName(QString::fromLatin1(Name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(f), QString::fromLatin1(Name));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(FormClass,'|',FormNameA<>'','|',FormNameL<>'') FROM admn_forms "
                                        "WHERE FormId=%1")
                             .arg(Id)),
                  QString::fromLatin1(Name) + QStringLiteral("|1|1"));
    }
};

} // namespace tradetest
