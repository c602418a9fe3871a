/*
 * Finds the item that carries a typed serial number and lists the documents that moved it. A
 * successful lookup stores the serial before the base class runs the display; GetSql and the
 * printed header read that stored value, so typing another serial changes neither until the next
 * display. DocOpenParams links a grid row back to its document.
 */
#include "reports/salesmen/FrmSerialHistory.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "stores/StoreEngine.h"
#include "trade/SalesEngine.h"
#include "controls/grid/VStringGrid.h"

using namespace report;

TSale_FrmSerialHistory::TSale_FrmSerialHistory(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // The serial is the only filter: a piece's history has no period.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate})
        w->hide();
    PanSerial = AddFilterPanel("PanSerial");
    auto *l = static_cast<QHBoxLayout *>(PanSerial->layout());
    LblItemSerial = new QLabel(QStringLiteral("الرقم المتسلسل"), PanSerial);
    LblItemSerial->setObjectName(QStringLiteral("LblItemSerial"));
    EdtSerial = new QLineEdit(PanSerial);
    EdtSerial->setObjectName(QStringLiteral("EdtSerial"));
    EdtSerial->setMinimumWidth(180);
    LblItemName = new QLabel(QStringLiteral("الصنف"), PanSerial);
    LblItemName->setObjectName(QStringLiteral("LblItemName"));
    EdtItemName = new QLineEdit(PanSerial);
    EdtItemName->setObjectName(QStringLiteral("EdtItemName"));
    EdtItemName->setReadOnly(true);
    EdtItemName->setMinimumWidth(220);
    for (QWidget *w : std::initializer_list<QWidget *>{LblItemSerial, EdtSerial, LblItemName, EdtItemName})
        l->addWidget(w);

    // Only four columns are shown; the document's key is read by DocOpenParams from the end of the
    // record.
    MakeGrid({90, 100, 150, 220}, {"Date", "Doc. No.", "Doc. Type", "Customer/Supplier"});
    SetColKind(0, rkDate);
    SetHeaderHeight(3, 0);
}

void TSale_FrmSerialHistory::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3075;
    ADesignLang = loLatin;
}

void TSale_FrmSerialHistory::BtnDisplayReportClick()
{
    const QString serial = EdtSerial->text();
    QString code, name;
    // An empty box skips the lookup and ends in the same warning as an unknown serial, since both
    // give id 0.
    const quint32 id = serial.isEmpty() ? 0 : StoreEngine::FindItemBySerialNo(serial, code, name);
    if (id == 0) {
        // The grid keeps what it showed.
        EdtItemName->clear();
        MsgWarn(repfilt::GenText(QStringLiteral("ItmSearchCountNone"), "No record matches the search", "لا توجد نتائج للبحث"));
        return;
    }
    ItemId = id;
    // Must be set before the base class call below, because GetSql builds the query from it.
    FSerial = serial;
    EdtItemName->setText(name);
    TRepGridWindow::BtnDisplayReportClick();
}

QString TSale_FrmSerialHistory::GetSql() { return SalesEngine::GetItemSerialTransSql(FSerial); }

QVariantList TSale_FrmSerialHistory::DocOpenParams() const
{
    TAbstractRecordSet *d = GetData();
    // Grid rows include the fixed caption rows: with one of them, grid row 3 is record 2. On a
    // caption row the result is negative and an empty list is returned.
    const int row = Grid1 ? Grid1->CurrentRow() - Grid1->FixedRows() : -1;
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return {};
    // Counted from the end: with 7 fields this reads index 4. Fields added to the end of the query
    // would shift it.
    return {QStringLiteral("D"), d->GetValue(row, d->FieldsCount() - 3).toLongLong()};
}

void TSale_FrmSerialHistory::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 90, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 95, 0, 90, H, build::taBidi, vrhfaRight);
}

// Code 10 gives the serial and 11 the item, each after its on-screen label; other codes go to the
// base class.
QString TSale_FrmSerialHistory::HeaderText(int Code)
{
    if (Code == 10)
        return LblItemSerial->text() + QStringLiteral(" : ") + FSerial;
    if (Code == 11)
        return LblItemName->text() + QStringLiteral(" : ") + EdtItemName->text();
    return TRepGridWindow::HeaderText(Code);
}
