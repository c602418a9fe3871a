/*
 * Ties the report designer to one stored print layout at a time and runs the window where those
 * layouts are listed, named and assigned to a kind of document. Edit in the list opens a designer
 * with the list's own rights and the id of the current row. The designer loads that row's design,
 * or a built one when the row has none, and saves back into the same row. Storing a design and
 * deleting a layout both end by announcing the layout id as modified. The free functions at the
 * end supply the list window with its sub-types and its check before a delete, and register the
 * windows and an upgrade step.
 */
#include "documents/print/PrintLayouts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/print/BuiltLayouts.h"
#include "documents/print/RepItems.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"

using namespace report;

namespace {

// One widget's built-in texts. Name must equal the object name the widget gets in the constructor
// of TAdmin_FrmReps, because ApplyTexts finds the widget by it.
struct TLayoutText
{
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

// Holds names of labels and push buttons only, as ApplyTexts sets no text on other kinds of
// widget. A name that no child carries is passed over without an error.
const TLayoutText kLayoutTexts[] = {
    {"LblCode", "Report code", "كود التقرير"},
    {"LblNameA", "Arabic name", "الاسم العربي"},
    {"LblNameL", "Latin name", "الاسم اللاتيني"},
    {"LblType", "Document type", "نوع المستند"},
    {"LblSubType", "Sub-type", "النوع الفرعي"},
    {"BtnEdit", "Edit", "تعديل"},
};

// Any language other than loArabic gets the Latin text. The literals are read as UTF-8, so this
// source must stay saved in that encoding.
QString layoutText(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// Replaces the items and drops the selection. Each item carries the list's number as its data, and
// callers read or look up that number, never the position, so the order of the list may change
// freely.
void fillLayoutCombo(QComboBox *Combo, const TSimpleStringList &List)
{
    Combo->clear();
    for (int i = 0; i < List.Count(); ++i)
        Combo->addItem(List.Strings(i), List.GetData(i));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The designer bound to one layout

TAdmin_FrmPrintSettings::TAdmin_FrmPrintSettings(QWidget *AOwner) : TFrmReportDesign(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmPrintSettings"));
}

// The form id is 0 here; the rights the designer works with are handed over by the list window in
// BtnEditClick.
void TAdmin_FrmPrintSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 0;
    ADesignLang = loLatin;
}

void TAdmin_FrmPrintSettings::FormCreate()
{
    TFrmReportDesign::FormCreate();
    SetUseCombo(true);
}

// Binds the designer to a layout row. An id of zero or less, or one that has neither a design nor
// a row, returns before ThisRepId is touched, so the designer keeps whatever it was bound to. A
// row without a design is still bound, so that its first design can be saved.
void TAdmin_FrmPrintSettings::LoadReportData(int RepId)
{
    if (RepId <= 0)
        return;
    auto rep = std::make_shared<TVReport>();
    bool loaded = LoadRepById(rep.get(), RepId);
    QString name;
    GetReportDesignName(RepId, name);
    // A failed load alone does not mean the layout is gone: a row never designed fails to load
    // too. Only when the row is missing as well is there nothing to edit.
    if (!loaded && !ReportRowExists(RepId))
        return;
    // A layout row without a design yet starts from the layout the program prints for its
    // kind of document (its sub-type, the document type, when one is chosen).
    if (!loaded) {
        TDbObject db(nullptr);
        const auto rs = db.CreateRecordSet(
            QStringLiteral("SELECT RepTypeId, RepSubTypeId FROM admn_rep WHERE RepId=%1").arg(RepId));
        if (rs && rs->RowCount() > 0 && rs->MoveTo(0)) {
            const int type = rs->GetFieldValue(0).toInt();
            // 0 means that no document type was chosen for the layout, which is what the list
            // window stores when the sub-type box is disabled.
            const int sub = rs->GetFieldValue(1).toInt();
            // Vouchers of every kind share one builder (their main type is 5).
            const int mainType = type >= 5 && type <= 8 ? 5 : type;
            // A chosen sub-type wins. Without one, a voucher kind gets a document type by offset:
            // kind 7 gives 496 + 7 = 503 and kind 8 gives 504, the same types
            // LoadDocTypesOfRepType lists for these kinds. Other kinds pass 0 to their builder.
            const int docType = sub > 0 ? sub : (mainType == 5 ? 496 + type : 0);
            // False when no builder is registered for the main type or the builder declines. The
            // report is then not handed to the designer, but the row is still bound below.
            loaded = BuildDocLayout(mainType, docType, Lang(), *rep);
        }
    }
    SetDesignName(name);
    // From here on DoSaveReport writes into this row.
    ThisRepId = RepId;
    if (loaded)
        AfterLoadReport(rep.get());
    DesignSaved();
}

// Stores the design in the bound row. The checks run from cheap to costly: a bound row, the right
// to modify, the export, the write. FLastStoreOk tells afterwards whether the whole chain
// succeeded.
void TAdmin_FrmPrintSettings::DoSaveReport()
{
    // Cleared first, so that every early return below counts as not stored, even after an earlier
    // save that worked.
    FLastStoreOk = false;
    if (ThisRepId <= 0) {
        MsgError(layoutText(Lang(), "There is no print layout to store this design in.",
                            "لا يوجد تنسيق طباعة لحفظ هذا التصميم فيه."));
        return;
    }
    if (!IsPremModify())
        return;
    // The design is turned into a fresh report object and exported to memory; the bytes in the
    // buffer are what gets stored.
    std::shared_ptr<TVReport> rep = NewReportOfDesign();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The write is attempted only after a complete export, so a failed export leaves the stored
    // design as it was.
    if (!ExportRep(rep.get(), buffer) || !SaveReportDesign(ThisRepId, buffer.data())) {
        MsgError(layoutText(Lang(), "The design was not stored.", "لم يتم حفظ التصميم."));
        return;
    }
    FLastStoreOk = true;
    DesignSaved();
    ShowDesignState(masterdata::GText(QStringLiteral("MsgLayoutStoredAt"), QStringLiteral("The layout was stored at %1."),
                                      QStringLiteral("تم حفظ التنسيق الساعة %1."))
                        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    // Printing objects and the cached layouts read the new design.
    NotifyReportModified(quint32(ThisRepId));
}

void TAdmin_FrmPrintSettings::DoSaveReportAs()
{
    // A copy of the design in a file; the layout itself is stored by Save.
    SaveToFile();
}

// Groups the field list by section for the designer's field picker. Each entry is expected as
// section, bar, field name, and its number is kept beside the name. Entries without a bar are
// skipped. Only the first bar splits: "A|B|C" gives section "A" and field "B|C".
void TAdmin_FrmPrintSettings::LoadFieldsCodes()
{
    TSimpleStringList list;
    LoadAllFieldsIds(list);
    FIni.clear();
    FIniSections.clear();
    for (int i = 0; i < list.Count(); ++i) {
        const QString entry = list.Strings(i);
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        const QString main = entry.left(bar);
        // Must be tested before the append below, because indexing FIni creates the key and the
        // section would then never be listed. FIniSections keeps the sections in the order they
        // first appear.
        if (!FIni.contains(main))
            FIniSections << main;
        FIni[main].append({entry.mid(bar + 1), list.GetData(i)});
    }
    CmbMainType->clear();
    CmbMainType->addItems(FIniSections);
    // Filling an empty combo box selects its first item, so the selection is taken back and no
    // section is preset.
    CmbMainType->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------------
// The list of layouts

std::function<void(TAdmin_FrmPrintSettings *Designer)> TAdmin_FrmReps::FDesignerShown;

// Builds the widgets and binds them to the table's columns; no data is read until FormCreate. The
// object names matter beyond styling: ApplyTexts and GetRepData look the labels up by them.
TAdmin_FrmReps::TAdmin_FrmReps(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmReps"));
    setWindowTitle(QStringLiteral("تنسيقات طباعة المستندات"));
    auto *outer = new QVBoxLayout(Body());
    auto *row = new QHBoxLayout();
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    row->addStretch(1);
    row->addWidget(GroupBox1);
    row->addStretch(1);
    outer->addLayout(row);
    auto *g = new QGridLayout(GroupBox1);
    // Makes one labelled edit in a grid row. MaxLen limits the typed characters: 10 for the code
    // and 30 for each name.
    const auto edit = [this, g](int Row, const char *Label, const char *Name, int MaxLen) {
        auto *l = new QLabel(GroupBox1);
        l->setObjectName(QLatin1String(Label));
        auto *e = new TMyEdit(GroupBox1);
        e->setObjectName(QLatin1String(Name));
        e->setMaxLength(MaxLen);
        l->setBuddy(e);
        g->addWidget(l, Row, 0);
        g->addWidget(e, Row, 1);
        return e;
    };
    EdtCode = edit(0, "LblCode", "EdtCode", 10);
    EdtNameA = edit(1, "LblNameA", "EdtNameA", 30);
    EdtNameL = edit(2, "LblNameL", "EdtNameL", 30);
    const auto combo = [this, g](int Row, const char *Label, const char *Name) {
        auto *l = new QLabel(GroupBox1);
        l->setObjectName(QLatin1String(Label));
        auto *c = new QComboBox(GroupBox1);
        c->setObjectName(QLatin1String(Name));
        l->setBuddy(c);
        g->addWidget(l, Row, 0);
        g->addWidget(c, Row, 1);
        return c;
    };
    CmpType = combo(3, "LblType", "CmpType");
    CmbSubType = combo(4, "LblSubType", "CmbSubType");
    // Stays disabled until CmpTypeClick finds sub-types for the chosen type.
    CmbSubType->setEnabled(false);
    ChkSystem = new QCheckBox(GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    // Hidden but still bound to column 4 below, the column DoDelete reads to refuse deleting a
    // system layout.
    ChkSystem->setVisible(false);
    g->addWidget(ChkSystem, 5, 1);
    auto *buttons = new QHBoxLayout();
    BtnEdit = new QPushButton(Body());
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    buttons->addStretch(1);
    buttons->addWidget(BtnEdit);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addStretch(1);
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    // The activated signal comes only from a choice by the user, not from a change made in code.
    // That is why showing a row has to call CmpTypeClick itself, in OnBoundPut below.
    connect(CmpType, &QComboBox::activated, this, [this](int) { CmpTypeClick(); });

    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // The numbers are the table's column positions. Column 0, the layout's id, has no widget;
    // DoDelete and BtnEditClick read it directly from the table.
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    Bounder1->AddItem(ChkSystem, 4);
    Bounder1->AddItem(CmpType, 5);
    Bounder1->AddItem(CmbSubType, 6);
    // The sub-types of the row's type are listed before its sub-type is shown.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &) {
        // CmpTypeClick reads the type from CmpType, so CmpType must already show the row's type at
        // this point. Keep it bound ahead of CmbSubType.
        if (C == CmbSubType)
            CmpTypeClick();
    };
    // Without sub-types the layout stores 0.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == CmbSubType && !CmbSubType->isEnabled())
            V = 0;
    };
    SetBounder(Bounder1);
    ApplyTexts();
}

void TAdmin_FrmReps::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9043;
    ADesignLang = loArabic;
}

void TAdmin_FrmReps::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    // Kept as a function because it runs twice over: once now, and again through
    // RefillOnLangChange to name the types in a new language.
    auto fillTypes = [this] {
        TSimpleStringList types;
        LoadList_RepTypes(types);
        fillLayoutCombo(CmpType, types);
    };
    fillTypes();
    RefillOnLangChange(CmpType, fillTypes);
    // Gives the box a valid item with the value 0 until a type is chosen.
    CmbSubType->clear();
    CmbSubType->addItem(QStringLiteral("-"), 0);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    // When the table opens, the window starts on its last row. When it does not, the combo boxes
    // and the binding are already in place.
    if (OpenTable_Reports(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        Bounder1->PutData();
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

void TAdmin_FrmReps::LangChanged()
{
    TFrmSingleTable::LangChanged();
    // The document types are named in the new language.
    CmpTypeClick();
}

void TAdmin_FrmReps::LoadFormStrings()
{
    // The built-in texts of the window's language, then the stored ones over them: the
    // window opened in the interface's language gets no change of language, and kept the
    // English texts it was made with.
    ApplyTexts();
    TFrmSingleTable::LoadFormStrings();
}

// Sets the window title and the texts of the named labels and buttons from the built-in tables, in
// the language held in FLang. It can be run again at any language change, since it only overwrites
// texts.
void TAdmin_FrmReps::ApplyTexts()
{
    const TLangOption lang = FLang;
    setWindowTitle(layoutText(lang, "Document print layouts", "تنسيقات طباعة المستندات"));
    for (const TLayoutText &t : kLayoutTexts)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(t.Name))) {
            const QString text = QString::fromUtf8(lang == loArabic ? t.Arabic : t.Latin);
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
            else if (auto *b = qobject_cast<QPushButton *>(w))
                b->setText(text);
        }
}

// Refills the sub-types for the current type while keeping the chosen one if the new list still
// has it. Runs on a user's choice, when a row is shown and when the language changes; in the last
// case the ids stay the same and only the names differ.
void TAdmin_FrmReps::CmpTypeClick()
{
    const int type = CmpType->currentIndex() >= 0 ? CmpType->currentData().toInt() : 0;
    // Read before the refill, which clears the selection.
    const int keep = CmbSubType->currentIndex() >= 0 ? CmbSubType->currentData().toInt() : 0;
    TSimpleStringList list;
    LoadList_RepSubTypes(type, list, FLang);
    fillLayoutCombo(CmbSubType, list);
    CmbSubType->setEnabled(list.Count() > 0);
    // An empty list still gets one item, so index 0 below is valid. The box was disabled just
    // above, which makes OnBoundGet store 0.
    if (list.Count() == 0)
        CmbSubType->addItem(QStringLiteral("-"), 0);
    // If 503 was chosen and the new list holds only 504, the search gives -1 and the first item is
    // selected instead.
    const int at = CmbSubType->findData(keep);
    CmbSubType->setCurrentIndex(at >= 0 ? at : 0);
}

// Refuses a system layout first, then a layout still in use, and only then lets the base class
// delete. A new record skips both refusals, as it has no stored row to protect.
bool TAdmin_FrmReps::DoDelete()
{
    if (!IsNewRecord() && Table1->Active() && Table1->GetRowCount() > 0 && Table1->GetFieldValue(4).toInt() != 0) {
        MsgWarn(masterdata::GText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    // Taken before the delete, because afterwards the row is no longer there to give its id for
    // the notification.
    const qint64 id = Table1->Active() && Table1->GetRowCount() > 0 ? Table1->GetFieldValue(0).toLongLong() : 0;
    // A layout chosen for a document type stays: deleting it would leave the type printing
    // with a layout that is gone.
    if (!IsNewRecord() && id > 0) {
        if (const QStringList uses = LayoutUses(int(id)); !uses.isEmpty()) {
            MsgWarn(masterdata::GText(QStringLiteral("MsgLayoutInUse"),
                                      QStringLiteral("This layout is in use and was not deleted. It is chosen in:\n%1\n"
                                                     "Choose another layout there first."),
                                      QStringLiteral("لم يتم حذف هذا التنسيق لأنه مستخدم، وهو مختار في:\n%1\nاختر "
                                                     "تنسيقاً آخر هناك أولاً."))
                        .arg(uses.join(QLatin1Char('\n'))));
            return false;
        }
    }
    const bool ok = TFrmSingleTable::DoDelete();
    if (ok && id > 0)
        NotifyReportModified(quint32(id));
    return ok;
}

// Whatever message this window sends, the cached lists of document layouts are reported as changed
// too.
void TAdmin_FrmReps::SendAppMsg(int Code, qint64 Value)
{
    TFrmSingleTable::SendAppMsg(Code, Value);
    CacheListsChanged({ckDocReps});
}

// Describes the printed list of layouts: code, Arabic name and Latin name. Captions come from the
// labels on the window, so they follow its current language. FieldIndex is i + 1 because column 0
// holds the id. If fewer columns are passed, only those are filled.
void TAdmin_FrmReps::GetRepData(QList<TRepColumn> &Cols)
{
    const char *labels[] = {"LblCode", "LblNameA", "LblNameL"};
    const int widths[] = {2, 5, 5};
    const int aligns[] = {0, 1, 0};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = aligns[i];
        const QLabel *l = findChild<QLabel *>(QLatin1String(labels[i]));
        Cols[i].Caption = l ? l->text() : QString();
    }
}

// Opens the designer on the current row and returns it, or returns null when the record is new or
// the table is closed or empty.
TAdmin_FrmPrintSettings *TAdmin_FrmReps::BtnEditClick()
{
    const int repId = IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0
                          ? 0
                          : Table1->GetFieldValue(0).toInt();
    if (repId == 0) {
        // Nothing to design yet: say what to do first.
        MsgWarn(masterdata::GText(QStringLiteral("MsgLayoutSaveFirst"),
                                  QStringLiteral("Save the layout first (its code, names and document type), then "
                                                 "press Edit to design it."),
                                  QStringLiteral("احفظ التنسيق أولاً (الكود والأسماء ونوع المستند)، ثم اضغط تعديل "
                                                 "لتصميمه.")));
        return nullptr;
    }
    auto *designer = new TAdmin_FrmPrintSettings(this);
    designer->setWindowFlag(Qt::Window);
    designer->InitBaseForm();
    // The designer acts with the rights of the list of layouts.
    designer->SetPremissions(Premissions());
    designer->LoadReportData(repId);
    // With a hook set, the designer is handed over and this returns at once; otherwise exec()
    // blocks until the dialog is closed.
    if (FDesignerShown)
        FDesignerShown(designer);
    else
        designer->exec();
    return designer;
}

// ---------------------------------------------------------------------------------------

bool UpgradeReportFieldIds(TDbObject *Db)
{
    // Runs one named part of the database script against Db. Without FDocHelper the script stays
    // empty. A null Db or an empty part answers false, and so does a negative result or an error
    // number left by the execution.
    QString script;
    if (FDocHelper)
        FDocHelper->GetRawSql(QStringLiteral("makeDb_Dukanor"), script);
    const QString sql = ScriptPartSql(script, QStringLiteral("seed/05_documents_layouts.sql"));
    if (!Db || sql.isEmpty())
        return false;
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

// Lists, in the interface's language, each place that has chosen the layout; DoDelete shows these
// lines to the user. An empty list lets the delete go on.
QStringList LayoutUses(int RepId)
{
    QStringList uses;
    TDbObject db(AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr);
    const bool ar = masterdata::IsArabic();
    const QString lang = ar ? QStringLiteral("A") : QStringLiteral("L");
    // Filled in as %2 in both queries, while %1 picks the name column by its ending, A or L. Where
    // a joined name is missing, the first query falls back to the id, so a branch 3 without a row
    // reads "branch 3".
    const QString id = QString::number(RepId);
    // The printers of Advanced Printing, by document type and branch.
    if (const auto rs = db.CreateRecordSet(
            QStringLiteral("SELECT IFNULL(t.DocTypeName%1, d.DocTypeId), IFNULL(b.BranchName%1, d.BranchId) FROM "
                           "admn_doc_printers AS d LEFT JOIN admn_doc_types AS t ON t.DocTypeId=d.DocTypeId LEFT JOIN "
                           "admn_branches AS b ON b.BranchId=d.BranchId WHERE d.RepId=%2 ORDER BY d.DocTypeId, d.BranchId, "
                           "d.id")
                .arg(lang, id))) {
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            uses << (ar ? QStringLiteral("الطباعة المتقدمة: %1، فرع %2") : QStringLiteral("Advanced Printing: %1, branch %2"))
                            .arg(rs->GetFieldValue(0).toString(), rs->GetFieldValue(1).toString());
    }
    // The print design and the additional design of the document types.
    if (const auto rs = db.CreateRecordSet(
            QStringLiteral("SELECT DocTypeName%1, RepId=%2 FROM admn_doc_types WHERE (RepId=%2) OR (RepId2=%2) ORDER BY "
                           "DocTypeId")
                .arg(lang, id))) {
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            // The query's second column is the comparison itself: 1 when the layout is the type's
            // print design, otherwise it was matched through RepId2. A type that uses it as both
            // is listed once, as the print design.
            const bool first = rs->GetFieldValue(1).toInt() != 0;
            uses << (ar ? (first ? QStringLiteral("إعدادات المستندات: %1 (تصميم الطباعة)")
                                 : QStringLiteral("إعدادات المستندات: %1 (التصميم الإضافي)"))
                        : (first ? QStringLiteral("Document Settings: %1 (print design)")
                                 : QStringLiteral("Document Settings: %1 (additional design)")))
                        .arg(rs->GetFieldValue(0).toString());
        }
    }
    // Several printers set up with this layout for the same type and branch give identical lines;
    // one is enough for the message.
    uses.removeDuplicates();
    return uses;
}

// Appends to List the document types a kind of layout can print, with the DocTypeId as data. The
// kind is not always the main type: kinds 5 to 8 all split main type 5, and kind 10 stands for
// main type 6. A kind not in the table adds nothing.
void LoadDocTypesOfRepType(int RepType, TSimpleStringList &List, TLangOption Lang)
{
    // The document types each kind of layout prints: a kind of document by its main type,
    // the vouchers by their direction (the opening balances of safes print none).
    static const QMap<int, const char *> kinds{
        {1, "MainType=1"},
        {2, "MainType=2"},
        {3, "MainType=3"},
        {4, "MainType=4"},
        {5, "MainType=5 AND StoreEffect>0 AND DocTypeId NOT IN (500, 503)"},
        {6, "MainType=5 AND StoreEffect<0 AND DocTypeId<>504"},
        {7, "DocTypeId=503"},
        {8, "DocTypeId=504"},
        {10, "MainType=6"},
    };
    const auto where = kinds.constFind(RepType);
    if (where == kinds.constEnd())
        return;
    TDbObject db(AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr);
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        QStringLiteral("SELECT DocTypeId, DocTypeNameA, DocTypeNameL FROM admn_doc_types WHERE %1 ORDER BY DocTypeId")
            .arg(QLatin1String(where.value())));
    if (!rs)
        return;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        // Takes the name in the asked language and falls back to the other one when it is blank,
        // so that a type named in one language only still shows a name.
        QString name = rs->GetFieldValue(Lang == loArabic ? 1 : 2).toString();
        if (name.trimmed().isEmpty())
            name = rs->GetFieldValue(Lang == loArabic ? 2 : 1).toString();
        // This id becomes the layout's stored sub-type, which LoadReportData later passes to the
        // builder as the document type.
        List.AddData(name, rs->GetFieldValue(0).toLongLong());
    }
}

void RegisterPrintLayouts()
{
    // The layouts window offers the document types of each kind of layout as its sub-types.
    static bool subTypes = false;
    // The entries are appended to a shared list, so a second call without this guard would
    // register every kind twice.
    if (!subTypes) {
        subTypes = true;
        // Keep these kinds the same as the keys in LoadDocTypesOfRepType: one missing here is
        // never asked for, and one missing there yields no sub-types.
        for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 10})
            LstRepSubTypes().push_back({kind, LoadDocTypesOfRepType});
    }
    RegisterFormClass<TAdmin_FrmReps>(QStringLiteral("TAdmin_FrmReps"), true);
    RegisterFormClass<TAdmin_FrmPrintSettings>(QStringLiteral("TAdmin_FrmPrintSettings"), false);
    // Only registers the step under its name; the database object is made inside the function,
    // when the step runs. The result tells whether the script part was executed without error.
    UpgradeSteps::Register(QStringLiteral("TAdmin_FrmReps.UpgradeFieldIds"), [] {
        TDbObject db(nullptr);
        return UpgradeReportFieldIds(&db);
    });
}
