/*
 * Fills a holder widget with a label and an editable combo per property, and carries values
 * between the combos and the item's Props. BuildFieldsControls creates the rows and ends with
 * DisplayData, which shows the current values. A pick goes straight to Props, while Enter goes
 * through CommitTypedValue, which can add a new value to the database first.
 */
#include "stores/forms/ItemPropertyBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemProps.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"

TItemPropertyBuilder::TItemPropertyBuilder(QWidget *AHolder, TCustomProps *AProps) : Holder(AHolder), Props(AProps) {}

void TItemPropertyBuilder::BuildFieldsControls()
{
    if (!Holder)
        return;
    // A rebuild starts from an empty holder. The old combos go at once, since CommitTypedValue
    // looks combos up by names that the new ones reuse.
    for (QWidget *w : Holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    TCacheListProps *list = PropsList();
    if (!list)
        return;
    const bool mirror = Holder->layoutDirection() == Qt::RightToLeft;
    const int width = Holder->width();
    TDbObject db(StoresDbEngine());
    for (int i = 0; i < list->Count(); ++i) {
        TBiRecord *p = list->GetItems(i);
        const int top = 20 + i * 23;
        auto *lbl = new QLabel(p->GetAL(WorkLang), Holder);
        lbl->setObjectName(QStringLiteral("LblPropName%1").arg(i));
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Rows are placed by hand: row 2 has its top at 20 + 2 * 23 = 66. In a right-to-left
        // holder 400 wide the label starts at 290 and the combo at 120.
        lbl->setGeometry(mirror ? width - 10 - 100 : 10, top, 100, 21);
        auto *cmb = new QComboBox(Holder);
        cmb->setObjectName(QStringLiteral("CmbPropVal%1").arg(p->Id()));
        cmb->setEditable(true);
        cmb->setProperty("Tag", p->Id());
        cmb->setGeometry(mirror ? width - 100 - 180 : 100, top, 180, 21);
        std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
            QStringLiteral("SELECT PropValueId, PropValue%1 FROM stor_props_values WHERE (PropId=%2)")
                .arg(QString(QLatin1Char(LangChars[WorkLang])), QString::number(p->Id())));
        for (qint64 r = 0; rs && r < rs->RowCount(); ++r)
            if (rs->MoveTo(r))
                cmb->addItem(TBiRecord::CellText(rs.get(), 1), TBiRecord::CellId(rs.get(), 0));
        // Qt must not insert the typed text itself: that row would carry no value id, and
        // CommitTypedValue would then find the text and take it as known.
        cmb->setInsertPolicy(QComboBox::NoInsert);
        const quint32 propId = p->Id();
        // This signal comes from the user's picks only, so the index that DisplayData sets is not
        // written back to Props.
        QObject::connect(cmb, &QComboBox::activated, cmb, [this, cmb, propId](int) {
            if (Props)
                Props->SetValues(QString::number(propId), cmb->currentText());
        });
        QObject::connect(cmb->lineEdit(), &QLineEdit::returnPressed, cmb,
                         [this, propId]() { CommitTypedValue(propId); });
        lbl->show();
        cmb->show();
    }
    DisplayData();
}

void TItemPropertyBuilder::DisplayData()
{
    if (!Holder || !Props)
        return;
    for (QComboBox *cmb : Holder->findChildren<QComboBox *>()) {
        const QString v = Props->GetValues(QString::number(cmb->property("Tag").toUInt()));
        const int i = cmb->findText(v);
        cmb->setCurrentIndex(i);
        if (i < 0)
            cmb->setEditText(v);
    }
}

void TItemPropertyBuilder::CommitTypedValue(quint32 PropId)
{
    if (!Holder)
        return;
    auto *cmb = Holder->findChild<QComboBox *>(QStringLiteral("CmbPropVal%1").arg(PropId));
    if (!cmb)
        return;
    const QString typed = cmb->currentText().trimmed();
    if (typed.isEmpty() || cmb->findText(typed) >= 0)
        return;
    QString names[2];
    // The typed text is offered under the work language. A name still blank after the question
    // takes it too, so both name columns are filled.
    names[WorkLang] = typed;
    const bool ok = OnAskNewValue ? OnAskNewValue(names[loArabic], names[loLatin]) : true;
    if (!ok) {
        cmb->setCurrentIndex(-1);
        cmb->setEditText(QString());
        return;
    }
    if (names[loArabic].isEmpty())
        names[loArabic] = typed;
    if (names[loLatin].isEmpty())
        names[loLatin] = typed;
    TDbObject db(StoresDbEngine());
    if (db.ExecuteSimpleQuery(
            QStringLiteral("INSERT INTO stor_props_values VALUES(0, '', '%1', '%2', %3) ")
                .arg(EscapeSqlText(names[loArabic]), EscapeSqlText(names[loLatin]), QString::number(PropId)))
        < 0)
        return;
    const quint32 id = quint32(db.LastInsertId());
    cmb->addItem(names[WorkLang], id);
    cmb->setCurrentIndex(cmb->count() - 1);
    // Setting the index in code raises no activated signal, so the new value is handed to Props
    // here.
    if (Props)
        Props->SetValues(QString::number(PropId), names[WorkLang]);
}
