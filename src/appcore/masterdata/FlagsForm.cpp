/*
 * Builds and runs the window that edits flags one record at a time. The constructor makes the
 * edits and ties each to a column number, then FormCreate connects the table to the bounder, opens
 * it and shows a stored record or starts a new one. ApplyTexts finds the labels by object name, so
 * the names made in the constructor must match its list.
 */
#include "appcore/masterdata/FlagsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "appcore/AppBaseEngine.h"
#include "appcore/masterdata/Bounder.h"
#include "controls/MyEdit.h"
#include "foundation/db/AbstractQuery.h"

TFrmFlagsBase::TFrmFlagsBase(bool StartAtLast, QWidget *AOwner) : TFrmSingleTable(AOwner), FStartAtLast(StartAtLast)
{
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    const struct
    {
        const char *Name;
        TMyEdit **Edit;
        int Max;
    } fields[] = {{"EdtCode", &EdtCode, 10}, {"EdtNameA", &EdtNameA, 30}, {"EdtNameL", &EdtNameL, 30}};
    int row = 0;
    for (const auto &f : fields) {
        auto *e = new TMyEdit(GroupBox1);
        e->setObjectName(QLatin1String(f.Name));
        e->setMaxLength(f.Max);
        auto *l = new QLabel(GroupBox1);
        // Drops the "Edt" prefix, so EdtCode is paired with LblCode, the name ApplyTexts searches
        // for.
        l->setObjectName(QStringLiteral("Lbl") + QLatin1String(f.Name).mid(3));
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        *f.Edit = e;
        ++row;
    }
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // These numbers are column positions in the opened table and must agree with the field passed
    // to SetBasicData.
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    SetBounder(Bounder1);
}

void TFrmFlagsBase::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9035;
    ADesignLang = loLatin;
}

void TFrmFlagsBase::FormCreate()
{
    TFrmSingleTable::FormCreate();
    // The editor's own save and delete send the message, after the statement succeeded.
    SetNotifyMsgId(1236);
    // A code typed into EdtCode is looked up among the codes (field 1).
    SetBasicData(Table1, EdtCode, 1);
    Bounder1->SetRecordSet(Table1);
    ApplyTexts();
    // Without an engine, or when opening fails, this block is skipped and no record is loaded; the
    // controls below are still registered.
    if (AppEngine && AppEngine->OpenTable_Flags(Table1)) {
        Bounder1->SetEnabled(true);
        // A table with rows opens on its last or first one, as the constructor was told; an empty
        // table starts a new record straight away.
        if (Table1->GetRowCount() > 0)
            DoMove(FStartAtLast ? 3 : 0);
        else
            DoNew();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

void TFrmFlagsBase::LangChanged()
{
    TFrmSingleTable::LangChanged();
    ApplyTexts();
}

// Runs when the window is created and after each language change, so it sets the title and labels
// for either language from scratch.
void TFrmFlagsBase::ApplyTexts()
{
    const bool ar = Lang() == loArabic;
    setWindowTitle(ar ? QStringLiteral("أكواد الانتقاء") : QStringLiteral("Flags"));
    const struct
    {
        const char *Name;
        const char *Latin;
        const char *Arabic;
    } texts[] = {{"LblCode", "Code", "الكــود"}, {"LblNameA", "Arabic name", "الاسم العربي"},
                 {"LblNameL", "Latin name", "الاسم اللاتيني"}};
    for (const auto &t : texts)
        if (auto *l = findChild<QLabel *>(QLatin1String(t.Name)))
            l->setText(QString::fromUtf8(ar ? t.Arabic : t.Latin));
}
