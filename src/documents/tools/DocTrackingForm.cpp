/*
 * Shows the recorded operations of one document in a modal grid window. ShowDocHistory2 creates
 * the window, passes the document id to SetData, which runs the report, then fills the two header
 * fields and waits until the window closes. GetSql supplies the query for the stored id, and
 * GetGridColText turns raw values into text. The derived window adds a machine column by
 * overriding the captions and widths, which must stay equal in number and order.
 */
#include "documents/tools/DocTrackingForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/BaseDoc.h"
#include "documents/BaseDocType.h"
#include "documents/DocComponent.h"
#include "documents/DocTracking.h"
#include "documents/DocType.h"
#include "documents/tools/DocToolTexts.h"
#include "reportengine/forms/RepFormParts.h"

TJoin_FrmDocTracking::TJoin_FrmDocTracking(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmDocTracking"));
    auto *outer = new QVBoxLayout(ClientArea());
    auto *head = new QGridLayout;
    LblDocNo = new QLabel(ClientArea());
    LblDocNo->setObjectName(QStringLiteral("LblDocNo"));
    EdtDocNo = new QLineEdit(ClientArea());
    EdtDocNo->setObjectName(QStringLiteral("EdtDocNo"));
    EdtDocNo->setReadOnly(true);
    LblDocType = new QLabel(ClientArea());
    LblDocType->setObjectName(QStringLiteral("LblDocType"));
    EdtDocType = new QLineEdit(ClientArea());
    EdtDocType->setObjectName(QStringLiteral("EdtDocType"));
    EdtDocType->setReadOnly(true);
    head->addWidget(LblDocNo, 0, 0);
    head->addWidget(EdtDocNo, 0, 1);
    head->addWidget(LblDocType, 0, 2);
    head->addWidget(EdtDocType, 0, 3);
    outer->addLayout(head);
    // Inside the constructor this call reaches the base widths even for the derived window, so the
    // grid starts with three columns and FormCreate sizes it again.
    Grid1 = report::NewRepGrid(ClientArea(), QStringLiteral("Grid1"), ColWidths());
    Grid1->setMinimumSize(520, 260);
    outer->addWidget(Grid1, 1);
    auto *buttons = new QHBoxLayout;
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TJoin_FrmDocTracking::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 16;
    ADesignLang = loArabic;
}

void TJoin_FrmDocTracking::FormCreate()
{
    // The columns of the derived window are known now (a constructor cannot ask them).
    const QList<int> widths = ColWidths();
    Grid1->SetColCount(int(widths.size()));
    for (int i = 0; i < widths.size(); ++i)
        Grid1->Columns()->Items(i)->SetWidth(widths[i]);
    // Captions are set after the column count, so that the derived window's fourth caption has a
    // column to go to.
    LangChanged();
    SetRepGrid(Grid1);
}

QStringList TJoin_FrmDocTracking::ColCaptions() const
{
    return {DocToolText(Lang(), "Date", "التاريخ"), DocToolText(Lang(), "User", "المستخدم"),
            DocToolText(Lang(), "Operation", "العملية")};
}

QList<int> TJoin_FrmDocTracking::ColWidths() const { return {170, 150, 180}; }

QStringList TJoin_FrmDocTracking2::ColCaptions() const
{
    return TJoin_FrmDocTracking::ColCaptions() << DocToolText(Lang(), "Machine", "الجهاز");
}

QList<int> TJoin_FrmDocTracking2::ColWidths() const
{
    // Extends the base list, giving 170, 150, 180, 180: the machine column copies the width of the
    // last base column, and a change there carries over.
    QList<int> w = TJoin_FrmDocTracking::ColWidths();
    return w << w.last();
}

void TJoin_FrmDocTracking::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    setWindowTitle(DocToolText(Lang(), "Operations done on the document", "العمليات التي تمت على المستند"));
    LblDocNo->setText(DocToolText(Lang(), "Document no.", "رقم المستند"));
    LblDocType->setText(DocToolText(Lang(), "Document type", "نوع المستند"));
    BtnCancel->setText(DocToolText(Lang(), "Cancel", "الغاء الأمر"));
    Grid1->SetColsCaptions(ColCaptions());
}

void TJoin_FrmDocTracking::SetData(qint64 DocId)
{
    // GetSql builds its query from this field, so the id has to be stored before the report is
    // run.
    FDocId = DocId;
    DisplayReport();
}

QString TJoin_FrmDocTracking::GetSql() { return TBaseDocTracking::GetDocTrackingSql(FDocId); }

QString TJoin_FrmDocTracking::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Cases follow the column order of the query: 0 is a time stamp and 2 an action number. User
    // and, in the derived window, machine are shown as they arrive.
    Q_UNUSED(ARow)
    switch (ACol) {
    case 0: return DocActionTimeText(Value.toDouble(), QStringLiteral(" <> "));
    case 2: return DocActionName(Lang(), Value.toInt());
    default: return Value.toString();
    }
}

// Returns false without opening anything when there is no module or no current document; otherwise
// true once the window is closed, however the user closed it.
bool ShowDocHistory2(QWidget *Owner, TBaseModule *Module)
{
    TBaseDoc *doc = Module ? Module->Doc() : nullptr;
    if (!doc)
        return false;
    // The pointer deletes the window on return, even though it may also have an owner.
    std::unique_ptr<TJoin_FrmDocTracking2> f(MakeForm<TJoin_FrmDocTracking2>(Owner));
    f->SetData(doc->DocId());
    if (doc->Data())
        f->EdtDocNo->setText(doc->Data()->DocCode());
    // The type name follows the document's language, while captions and action names follow the
    // window's. With no type data the field stays empty.
    if (doc->TypeData() && doc->TypeData()->Names())
        f->EdtDocType->setText(doc->TypeData()->Names()->AL(doc->Lang()));
    f->exec();
    return true;
}
