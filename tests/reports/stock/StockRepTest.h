#pragma once

// What the stock report tests share: the company's windows with the stock report windows
// registered, the period set as a user sets it, and a report printed to a PDF as pdftotext
// reads it back.

#include <QCheckBox>
#include <QString>
#include <QStringList>

#include "../controls/GuiFixture.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyWinTest.h"
#include "support/PdfText.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/forms/RepFormBases.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/ReportAreas.h"
#include "reports/common/ReportTexts.h"
#include "stores/forms/ItemSearchForms.h"

namespace stockreptest {

class StockRepTest : public companyfx::CompanyWinTest
{
protected:
    void SetUp() override
    {
        CompanyWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerReportEngine();
        RegisterItemSearchForms();
        registerStockReports();
        RegisterReportTextsStep();
    }
    void TearDown() override
    {
        UseLanguage(loLatin);
        CompanyWinTest::TearDown();
    }
    // The statements the work engine runs while Work runs.
    template <class F>
    int StatementsDuring(F Work)
    {
        int n = 0;
        auto old = Engine->OnExecuteQuery;
        Engine->OnExecuteQuery = [&n](QObject *, bool &) { ++n; };
        Work();
        Engine->OnExecuteQuery = old;
        return n;
    }
};

// Ticks the dates given (0: not limited) and sets them.
inline void SetPeriod(report::TRepPeriodBox *P, int From, int To)
{
    P->ChkFrom->setChecked(From > 0);
    P->ChkTo->setChecked(To > 0);
    if (From > 0)
        P->EdtFrom->SetMyDate(From);
    if (To > 0)
        P->EdtTo->SetMyDate(To);
}

// The report printed to a PDF, as pdftotext reads it; empty when no PDF was written.
inline QString PrintedText(report::TBaseRepFormCore *F)
{
    return testpdf::PrintedText([F](const auto &pdf) { F->PrintReport(pdf); });
}

} // namespace stockreptest

namespace stockreptest {

// Answers the next item search window with the items whose code begins with Code, or whose
// name holds Name (both empty: cancels it).
inline void AnswerItemSearch(const QString &Code, const QString &Name = QString())
{
    guitest::onNextModal([Code, Name](QWidget *w) {
        auto *f = qobject_cast<TStore_FrmItemSearch *>(w);
        ASSERT_NE(f, nullptr) << "not the item search";
        if (Code.isEmpty() && Name.isEmpty()) {
            f->BtnCancel->click();
            if (f->isVisible())
                f->close();
            return;
        }
        guitest::typeText(f->EdtCode, Code);
        guitest::typeText(f->EdtName, Name);
        f->BtnDisplay->click();
        if (f->isVisible())
            f->close();
    });
}

// The texts of a grid's data rows, column by column.
inline QList<QStringList> GridRows(TCustomVStringGrid *Grid)
{
    QList<QStringList> rows;
    for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Grid->ColCount(); ++c)
            row << Grid->CellText(c, r);
        rows << row;
    }
    return rows;
}

} // namespace stockreptest
