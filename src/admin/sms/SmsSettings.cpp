/*
 * Provides two settings sheets: one chooses the SMS database and shows whether it can be used, the
 * other pairs document types with message templates. PutDataToControls brings the stored settings
 * into the controls and GetDataFromControls writes them back. On the document sheet the buttons
 * change FList, and the grid is redrawn from it, row i showing item i. Composers must be
 * registered before that sheet is made, because its constructor fills the type list with supported
 * types only.
 */
#include "admin/sms/SmsSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/sms/SmsForms.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "stores/forms/StoreFormTexts.h"
#include "documents/CacheLists.h"
#include "foundation/SqlIdent.h"

namespace {

// Must equal the prefix in SmsManager.cpp: this sheet stores names without it, and the manager
// puts its own in front.
const QString SmsDbKey = QStringLiteral("qxsms_");

} // namespace

// ---- the window ----

void TSMS_MainFrmSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9017;
    ADesignLang = loLatin;
}

// ---- the SMS sheet ----

TSMS_FrmSettings::TSMS_FrmSettings(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("SMS_FrmSettings"));
    SetSheetCaption({"SMS settings", "إعدادات الرسائل"});
    QWidget *c = ClientArea();
    QGroupBox *g = AddGroup(c, QStringLiteral("Tab1"), {"Text messages", "الرسائل النصية"});
    ChkUseSMS = AddCheck(g, QStringLiteral("ChkUseSMS"), {"Use the messaging system", "استخدام نظام الرسائل"});
    ChkUseSMS->setChecked(true);
    CmbSmsDb = AddCombo(g, QStringLiteral("CmbSmsDb"), {"SMS database", "قاعدة بيانات الرسائل"}, {});
    LblSmsDbState = new QLabel(g);
    LblSmsDbState->setObjectName(QStringLiteral("LblSmsDbState"));
    LblSmsDbState->setWordWrap(true);
    LblSmsDbState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->layout()->addWidget(LblSmsDbState);
    // The cast result is used without a test, so the client area must have a QVBoxLayout. The
    // stretch keeps the group at the top.
    qobject_cast<QVBoxLayout *>(c->layout())->addStretch(1);
    // The server's SMS databases without their prefix. Only plain names can be used in a
    // statement, so no other name is offered.
    ClientSMS_Manager();
    QStringList dbs;
    if (AppBaseHelper)
        AppBaseHelper->LoadDbList(dbs, SmsDbKey);
    // The check covers prefix and name together, since that is the full name a statement would
    // contain.
    for (const QString &d : std::as_const(dbs))
        if (IsSafeIdentifier(SmsDbKey + d))
            CmbSmsDb->addItem(d);
    CmbSmsDb->setCurrentIndex(CmbSmsDb->count() > 0 ? 0 : -1);
    // Connected after the list is filled, so that filling it does not ask the server again and
    // again. The call below then shows the first state.
    connect(CmbSmsDb, &QComboBox::currentTextChanged, this, [this] { ShowDbState(); });
    ShowDbState();
}

void TSMS_FrmSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9017;
    ADesignLang = loLatin;
}

void TSMS_FrmSettings::GetCaption()
{
    TAdmin_SettingTab::GetCaption();
    setWindowTitle(Tr({"SMS settings", "إعدادات الرسائل"}));
}

void TSMS_FrmSettings::PutDataToControls()
{
    PutCheck(ChkUseSMS, QStringLiteral("UseSMS"));
    // A stored name the server does not have stays chosen, and the sheet says it is missing.
    const QString stored = Value(QStringLiteral("SMS_DB"));
    // findText matches exactly and with case by default, so a stored "Main" is not found in an
    // entry "main" and is added as its own entry.
    int i = CmbSmsDb->findText(stored);
    if (i < 0 && !stored.isEmpty() && IsSafeIdentifier(SmsDbKey + stored)) {
        CmbSmsDb->addItem(stored);
        i = CmbSmsDb->count() - 1;
    }
    // When the stored name is empty or not a plain one, the selection made earlier stays, and
    // GetDataFromControls will write that one.
    if (i >= 0)
        CmbSmsDb->setCurrentIndex(i);
    // Called directly because the combo sends no signal when its text has not changed.
    ShowDbState();
}

TSmsDbState TSMS_FrmSettings::ChosenDbState() const
{
    TClientSMS_Manager *m = ClientSMS_Manager();
    // Judges the name now shown in the combo and not the stored one, so a choice can be checked
    // before it is saved. With nothing selected only the prefix is left, and the state is not
    // Chosen.
    return SmsDbState(m->GetDbEngine(), SmsDbKey + CmbSmsDb->currentText());
}

void TSMS_FrmSettings::ShowDbState()
{
    if (!LblSmsDbState)
        return;
    const TSmsDbState st = ChosenDbState();
    // An empty text means no problem; the label's wording and its colour both depend on that.
    const QString problem = SmsDbProblem(this, st);
    LblSmsDbState->setText(problem.isEmpty() ? FormMsg(this, QStringLiteral("SmsDbReady"),
                                                       "Messages are queued in the SMS database %1.",
                                                       "تسجل الرسائل في قاعدة بيانات الرسائل %1.")
                                                   .arg(st.DbName)
                                             : problem);
    // The normal colour comes from the sheet's palette, because the label's own may still be red
    // from an earlier problem.
    QPalette p = LblSmsDbState->palette();
    p.setColor(QPalette::WindowText, problem.isEmpty() ? palette().color(QPalette::WindowText) : QColor(0xB0, 0, 0));
    LblSmsDbState->setPalette(p);
}

void TSMS_FrmSettings::LangChanged()
{
    TAdmin_SettingTab::LangChanged();
    // The state text is composed in the current language, so it has to be built again after a
    // switch.
    ShowDbState();
}

bool TSMS_FrmSettings::CheckData()
{
    // With messaging switched off the database does not matter, and even a missing one is
    // accepted.
    if (!ChkUseSMS->isChecked())
        return true;
    // The state is read afresh, as the server may have changed since the label was drawn.
    // ShowDbState reads it once more so that the label agrees with the message.
    const QString problem = SmsDbProblem(this, ChosenDbState());
    ShowDbState();
    if (problem.isEmpty())
        return true;
    MsgError(problem);
    return false;
}

void TSMS_FrmSettings::GetDataFromControls()
{
    // Stored without the prefix: "main", not "qxsms_main", because TClientSMS_Manager::GetDbName
    // adds it.
    SetValue(QStringLiteral("SMS_DB"), CmbSmsDb->currentText());
    GetCheck(ChkUseSMS, QStringLiteral("UseSMS"));
}

// ---- the document-SMS sheet ----

TSMS_FrmDocSettings::TSMS_FrmDocSettings(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("SMS_FrmDocSettings"));
    SetSheetCaption({"Document messages", "رسائل المستندات"});
    QWidget *c = ClientArea();
    QGroupBox *g = AddGroup(c, QStringLiteral("Tab1"), {"Messages of documents", "رسائل المستندات"});
    CmbDocTypes = AddCombo(g, QStringLiteral("CmbDocTypes"), {"Document", "المستند"}, {});
    CmbTemplates = AddCombo(g, QStringLiteral("CmbTemplates"), {"Message template", "قالب الرسالة"}, {});
    auto *buttons = new QWidget(g);
    auto *h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    BtnAdd = new QPushButton(QStringLiteral("+"), buttons);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnDelete = new QPushButton(QStringLiteral("-"), buttons);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnModify = new QPushButton(buttons);
    BtnModify->setObjectName(QStringLiteral("BtnModify"));
    AddText(BtnModify, {"Modify", "تعديل"});
    h->addWidget(BtnAdd);
    h->addWidget(BtnDelete);
    h->addWidget(BtnModify);
    h->addStretch(1);
    g->layout()->addWidget(buttons);
    Grid = new QTableWidget(g);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(2);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->verticalHeader()->hide();
    g->layout()->addWidget(Grid);
    // Without this, Enter pressed in a dialog could click one of these buttons and change the
    // list.
    for (QPushButton *b : {BtnAdd, BtnDelete, BtnModify})
        b->setAutoDefault(false);

    connect(BtnAdd, &QPushButton::clicked, this, &TSMS_FrmDocSettings::BtnAddClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TSMS_FrmDocSettings::BtnDeleteClick);
    connect(BtnModify, &QPushButton::clicked, this, &TSMS_FrmDocSettings::BtnModifyClick);
    // Moving to another row loads its type and template into the combos, ready for Modify.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int Row, int, int, int) { ShowRow(Row); });
    // Only the types are loaded here. The template combo stays empty until PutDataToControls,
    // which first looks whether a database is set.
    LoadDocTypeList(CmbDocTypes);
    RefreshGrid();
}

void TSMS_FrmDocSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9020;
    ADesignLang = loLatin;
}

void TSMS_FrmDocSettings::GetCaption()
{
    TAdmin_SettingTab::GetCaption();
    setWindowTitle(Tr({"Document messages", "رسائل المستندات"}));
    // The headers are set here and not in the constructor so that they follow the language.
    Grid->setHorizontalHeaderLabels({Tr({"Document", "المستند"}), Tr({"Message template", "قالب الرسالة"})});
}

bool TSMS_FrmDocSettings::FilterDocType(int DocTypeId)
{
    // The same test fills the type combo and cleans the stored list, so both agree on what is
    // allowed.
    return IsDocTypeSupported(DocTypeId);
}

void TSMS_FrmDocSettings::LoadDocTypeList(QComboBox *List)
{
    List->clear();
    TCacheList *types = nullptr;
    // If the types cannot be read, the combo just stays empty.
    try {
        types = CacheManager().GetListByKey(ckDocTypes);
    } catch (...) {
        types = nullptr;
    }
    QList<TBiRecord *> records;
    if (types)
        types->FillList(records);
    for (TBiRecord *t : std::as_const(records))
        if (FilterDocType(int(t->GetId())))
            List->addItem(t->GetAL(WorkLang), int(t->GetId()));
    // Nothing is preselected, so BtnAddClick does nothing until a type is picked. Each entry
    // carries its id as data, which ShowRow searches and the buttons read.
    List->setCurrentIndex(-1);
}

void TSMS_FrmDocSettings::LoadTemplateList(QComboBox *List)
{
    List->clear();
    TSMS_TemplateList *templates = ClientSMS_Manager()->GetTemplates();
    // An empty list may come from a read that failed earlier, and GetTemplates would not repeat
    // it, so it is read again.
    if (templates->Count() == 0)
        templates->LoadFrom(ClientSMS_Manager()->GetDbEngine(), ClientSMS_Manager()->GetDbName());
    for (int i = 0; i < templates->Count(); ++i)
        List->addItem(templates->GetItems(i)->GetAL(WorkLang), int(templates->GetItems(i)->GetId()));
    List->setCurrentIndex(-1);
}

void TSMS_FrmDocSettings::PutDataToControls()
{
    // Looks up the names too. Items dropped below also vanish from the setting the next time
    // GetDataFromControls writes it.
    FList.SetAsString(Value(QStringLiteral("SMS_Docs")));
    // Types no composer can write a message for are dropped.
    for (int i = FList.Count() - 1; i >= 0; --i)
        if (!FilterDocType(FList.Items(i)->DocTypeId))
            FList.Delete(i);
    if (!Value(QStringLiteral("SMS_DB")).isEmpty())
        LoadTemplateList(CmbTemplates);
    RefreshGrid();
    // Fills the combos from the first item even when the grid's current row does not change. With
    // an empty list it does nothing.
    ShowRow(0);
}

void TSMS_FrmDocSettings::GetDataFromControls()
{
    SetValue(QStringLiteral("SMS_Docs"), FList.AsString());
}

void TSMS_FrmDocSettings::RefreshGrid()
{
    // Remembered before the rows change, since shrinking the grid can move the current cell.
    const int row = Grid->currentRow();
    Grid->clearContents();
    // An empty list still shows one blank row, so a grid row does not always stand for an item.
    // ShowRow and CurrentItem check for that.
    Grid->setRowCount(qMax(1, FList.Count()));
    for (int i = 0; i < FList.Count(); ++i) {
        Grid->setItem(i, 0, new QTableWidgetItem(FList.Items(i)->DocTypeName));
        Grid->setItem(i, 1, new QTableWidgetItem(FList.Items(i)->TemplateName));
    }
    // After the last of three rows is deleted, the remembered row 2 is outside the two left and is
    // not selected again.
    if (row >= 0 && row < Grid->rowCount())
        Grid->setCurrentCell(row, 0);
}

void TSMS_FrmDocSettings::ShowRow(int Row)
{
    if (Row < 0 || Row >= FList.Count())
        return;
    // An id the combo does not offer gives -1 and clears the selection, and Modify then waits for
    // a new choice.
    CmbDocTypes->setCurrentIndex(CmbDocTypes->findData(FList.Items(Row)->DocTypeId));
    CmbTemplates->setCurrentIndex(CmbTemplates->findData(FList.Items(Row)->TemplateId));
}

int TSMS_FrmDocSettings::CurrentItem() const
{
    const int row = Grid->currentRow();
    // The blank row of an empty list gives -1, so Delete and Modify leave it alone.
    return row >= 0 && row < FList.Count() ? row : -1;
}

void TSMS_FrmDocSettings::BtnAddClick()
{
    // Without a selection currentData would convert to 0 and add an item with id 0.
    if (CmbDocTypes->currentIndex() < 0 || CmbTemplates->currentIndex() < 0)
        return;
    FList.Add(CmbDocTypes->currentData().toInt(), CmbTemplates->currentData().toInt());
    RefreshGrid();
}

void TSMS_FrmDocSettings::BtnDeleteClick()
{
    const int i = CurrentItem();
    if (i < 0)
        return;
    // Only FList changes here; the setting is written later by GetDataFromControls.
    FList.Delete(i);
    RefreshGrid();
}

void TSMS_FrmDocSettings::BtnModifyClick()
{
    const int i = CurrentItem();
    if (i < 0 || CmbDocTypes->currentIndex() < 0 || CmbTemplates->currentIndex() < 0)
        return;
    // Replaces both ids and their names in place, so the item keeps its position in the list.
    FList.Change(i, CmbDocTypes->currentData().toInt(), CmbTemplates->currentData().toInt());
    RefreshGrid();
}
