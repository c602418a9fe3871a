/*
 * Puts journal entries on screen: an opener that picks the local or the foreign window for a
 * stored entry, a base window with the account tree, the lines' grid, cost centres, templates and
 * range printing, and the two windows built on it. The constructor lays out the controls and sets
 * the dialog hooks; MyCreate then fills the lists, makes the data and grid managers and builds the
 * menus, in that order. Changes go to the document object, whose notifications bring TAcc_FrmEntry
 * back to PutData for fresh totals. FFillingLists marks the moments when code, not the user, moves
 * the two combo boxes.
 */
#include "accounts/forms/FrmEntry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "accounts/AccountsModule.h"
#include "accounts/EntryGridManager.h"
#include "accounts/LedgerQueries.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/forms/FrmCentAcc.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/Dialogs.h"
#include "appcore/masterdata/MasterForms.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocIdsList.h"
#include "documents/DocType.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/print/BaseDocRep.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"

namespace {

QString entryTx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// A general text of the program, else the built-in text of the language.
QString entryText(const char *Key, TLangOption Lang, const char *Latin, const char *Arabic)
{
    const QString key = QLatin1String(Key);
    if (AppBaseHelper) {
        // An empty answer, or the key itself handed back, counts as no translation, so the user
        // sees the built-in words and not a bare key.
        const QString t = AppBaseHelper->GlobalTexts_(key);
        if (!t.isEmpty() && t != key)
            return t;
    }
    return entryTx(Lang, Latin, Arabic);
}

// Parent owns the new panel through Qt's object tree, so callers keep plain pointers and delete
// nothing.
QWidget *entryPanel(QWidget *Parent, const QString &Name)
{
    auto *w = new QWidget(Parent);
    w->setObjectName(Name);
    return w;
}

QLabel *entryLabel(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

// The glyphs of the balance picture: 2 the credit side heavier, 3 balanced, 4 the debit
// side heavier (as the totals stand under the grid, left to right).
QString entryBalanceGlyph(int Image)
{
    // Image 3 has no case of its own: it and any unexpected number give the equals sign.
    switch (Image) {
    case 2: return QStringLiteral("\u25C0");
    case 4: return QStringLiteral("\u25B6");
    default: return QStringLiteral("=");
    }
}

} // namespace

// ---------------------------------------------------------------- the opener

bool TDocOpenerAccounts::CanOpenDoc(QString &Msg)
{
    Q_UNUSED(Msg);
    // Cleared first, because the key may name neither of them; a line id of 0 is later taken as no
    // line to select.
    FAccId = 0;
    FDetId = 0;
    // An entry in a foreign currency opens in the window of foreign entries.
    if (FFormClassName == QLatin1String("TAcc_FrmEntry") && FDocId > 0) {
        // The flag set here decides GetFormClass, so this has to run before the class is asked
        // for. A document with no entry row gives a value that reads as 0 and keeps the local
        // window.
        TDbObject db(nullptr);
        FForeign = db.GetValue(SFormat(QStringLiteral("SELECT IsForegin FROM docs_acc_entry WHERE DocId=$Id"),
                                       QStringLiteral("$Id"), {FDocId}))
                       .toInt() != 0;
    }
    const TConstArrayObject *p = Params();
    // Parameter 0 is the key itself; with nothing behind it there are no ids to look up.
    if (!p || p->Values().size() <= 1)
        return true;
    const QString key = p->AsString(0);
    // A position counted from 1 in the key is the index of its parameter.
    auto valueAt = [p](qsizetype Index) -> quint32 {
        return Index >= 1 && Index < p->Values().size() ? p->AsCardinal(int(Index)) : 0;
    };
    // For the key "AD" with three values, A stands at 0 and takes parameter 1, D stands at 1 and
    // takes parameter 2. With the key "D" alone the line's id comes from parameter 1. An index
    // past the list gives 0.
    if (const qsizetype a = key.indexOf(QLatin1Char('A')); a >= 0)
        FAccId = valueAt(a + 1);
    if (const qsizetype d = key.indexOf(QLatin1Char('D')); d >= 0)
        FDetId = valueAt(d + 1);
    return true;
}

// ---------------------------------------------------------------- the base window

TAcc_FrmBaseDoc::TAcc_FrmBaseDoc(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    // The entry's type and currency under the header the data manager puts on top.
    PanEntryHead = entryPanel(PanMainBack, QStringLiteral("PanEntryHead"));
    auto *head = new QHBoxLayout(PanEntryHead);
    head->setContentsMargins(8, 0, 8, 0);
    LblEntryType = entryLabel(PanEntryHead, QStringLiteral("LblEntryType"), QStringLiteral("Entry type"));
    CmbEntryType = new QComboBox(PanEntryHead);
    CmbEntryType->setObjectName(QStringLiteral("CmbEntryType"));
    CmbEntryType->setMinimumWidth(180);
    LblCurrency = entryLabel(PanEntryHead, QStringLiteral("LblCurrency"), QStringLiteral("Currency"));
    CmbCurrency = new QComboBox(PanEntryHead);
    CmbCurrency->setObjectName(QStringLiteral("CmbCurrency"));
    CmbCurrency->setMinimumWidth(140);
    // The currency is shown here but not chosen: PutData sets it from the entry.
    CmbCurrency->setEnabled(false);
    head->addWidget(LblEntryType);
    head->addWidget(CmbEntryType);
    head->addSpacing(16);
    head->addWidget(LblCurrency);
    head->addWidget(CmbCurrency);
    head->addStretch(1);
    back->addWidget(PanEntryHead);

    PanBody = entryPanel(PanMainBack, QStringLiteral("PanBody"));
    auto *body = new QHBoxLayout(PanBody);
    body->setContentsMargins(4, 0, 4, 0);
    body->setSpacing(4);
    back->addWidget(PanBody, 1);

    // The account tree with the print range under it.
    PanLeft = entryPanel(PanBody, QStringLiteral("PanLeft"));
    PanLeft->setFixedWidth(250);
    auto *left = new QVBoxLayout(PanLeft);
    left->setContentsMargins(0, 0, 0, 0);
    Tree = new TAccPanelTree(PanLeft);
    Tree->setObjectName(QStringLiteral("Tree"));
    left->addWidget(Tree, 1);
    PanPrintRange = entryPanel(PanLeft, QStringLiteral("PanPrintRange"));
    auto *pr = new QHBoxLayout(PanPrintRange);
    pr->setContentsMargins(0, 2, 0, 2);
    EdtFromNo = new TMyIntEdit(PanPrintRange);
    EdtFromNo->setObjectName(QStringLiteral("EdtFromNo"));
    EdtFromNo->setFixedWidth(44);
    EdtToNo = new TMyIntEdit(PanPrintRange);
    EdtToNo->setObjectName(QStringLiteral("EdtToNo"));
    EdtToNo->setFixedWidth(44);
    CmbReports = new QComboBox(PanPrintRange);
    CmbReports->setObjectName(QStringLiteral("CmbReports"));
    BtnPrintRange = new QToolButton(PanPrintRange);
    BtnPrintRange->setObjectName(QStringLiteral("BtnPrintRange"));
    // Without focus of its own, a click on the button leaves the cursor where the user was
    // working.
    BtnPrintRange->setFocusPolicy(Qt::NoFocus);
    connect(BtnPrintRange, &QToolButton::clicked, this, [this] { PrintRange(); });
    pr->addWidget(EdtFromNo);
    pr->addWidget(EdtToNo);
    pr->addWidget(CmbReports, 1);
    pr->addWidget(BtnPrintRange);
    left->addWidget(PanPrintRange);
    body->addWidget(PanLeft);

    // The lines, the full name of the current line's account, and the totals.
    PanLines = entryPanel(PanBody, QStringLiteral("PanLines"));
    auto *lines = new QVBoxLayout(PanLines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    Grid1 = new TVStringGrid(PanLines);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    lines->addWidget(Grid1, 1);
    EdtAccFullName = new TMyEdit(PanLines);
    EdtAccFullName->setObjectName(QStringLiteral("EdtAccFullName"));
    EdtAccFullName->setReadOnly(true);
    EdtAccFullName->setFocusPolicy(Qt::NoFocus);
    lines->addWidget(EdtAccFullName);
    PanFooter = entryPanel(PanLines, QStringLiteral("PanFooter"));
    auto *foot = new QHBoxLayout(PanFooter);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(0);
    PanFooterLeft = entryPanel(PanFooter, QStringLiteral("PanFooterLeft"));
    auto *fl = new QHBoxLayout(PanFooterLeft);
    fl->setContentsMargins(4, 0, 4, 0);
    ImgBalance = entryLabel(PanFooterLeft, QStringLiteral("ImgBalance"), entryBalanceGlyph(3));
    // The picture's number is kept as a property beside the glyph, and PutData changes both
    // together.
    ImgBalance->setProperty("ImageIndex", 3);
    LblBalance = entryLabel(PanFooterLeft, QStringLiteral("LblBalance"), QStringLiteral("0"));
    fl->addWidget(ImgBalance);
    fl->addWidget(LblBalance);
    fl->addStretch(1);
    EdtDebit = new TMyEdit(PanFooter);
    EdtDebit->setObjectName(QStringLiteral("EdtDebit"));
    EdtCredit = new TMyEdit(PanFooter);
    EdtCredit->setObjectName(QStringLiteral("EdtCredit"));
    // The totals come from the lines, so they cannot be typed in, and Tab passes them by.
    for (TMyEdit *e : {EdtDebit, EdtCredit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    foot->addWidget(PanFooterLeft);
    foot->addWidget(EdtDebit);
    foot->addWidget(EdtCredit);
    // The stretch takes the rest of the row, so the widths set in AdjustGridFooter hold and the
    // totals stay under their columns.
    foot->addStretch(1);
    lines->addWidget(PanFooter);
    body->addWidget(PanLines, 1);

    // The hooks' real dialogs.
    FSelectCostCenter = [] {
        // Stays 0 when nothing is chosen, which callers take as cancelled. It is captured by
        // reference and returned right after, so this relies on the dialog having ended when the
        // call returns.
        quint32 chosen = 0;
        SelectTreeCostCenter([&chosen](quint32 Id, const QString &, const QString &, bool &) { chosen = Id; });
        return chosen;
    };
    FEditLineCostCenters = [this](TEntryDetItem *Line) { EditDetItemCostCenters(Line, this); };
    FSelectTemplate = [this](TBiRecordList *Templates) -> quint32 {
        TDlgListBox dlg;
        dlg.SetLang(FLang);
        dlg.SetItems(Templates);
        dlg.SetPrompt(entryText("Templates", FLang, "Templates", "النماذج"));
        // Cancelling, or accepting with nothing selected, gives 0, and no template is used.
        return dlg.Execute() && dlg.Selected() ? dlg.Selected()->GetId() : 0;
    };
    FAskTemplateData = [this](QString &Code, QString &NameA, QString &NameL) {
        TDlgBiRecord dlg;
        dlg.SetLang(FLang);
        dlg.SetPrompt(entryText("TemplateData", FLang, "Template data", "بيانات النموذج"));
        // The three texts are written only after the dialog was accepted, so cancelling leaves the
        // caller's strings as they were.
        if (!dlg.Execute() || !dlg.Data())
            return false;
        Code = dlg.Data()->GetCode();
        NameA = dlg.Data()->GetAL(loArabic);
        NameL = dlg.Data()->GetAL(loLatin);
        return true;
    };
    FPrintEntry = [this](quint32 RepId) {
        // Only the report's id is passed on, not a document: the module's current one is printed,
        // which is why PrintRange moves the list before each call.
        if (FModule && FModule->Report())
            FModule->Report()->SimplePrint(RepId);
    };
}

QString TDocOpenerAccounts::GetFormClass() const
{
    // A foreign entry overrides the class name the opener was given.
    return FForeign ? QStringLiteral("TAcc_FrmEntryForegin") : FFormClassName;
}

TAcc_FrmBaseDoc::~TAcc_FrmBaseDoc()
{
    // TAcc_FrmEntry registers a lambda that holds this window, so it has to leave the module
    // before the window is gone; a later notification would call into a destroyed object.
    if (FModule)
        FModule->NotifyListner().RemoveListner(this);
    // The managers leave the module's listeners before the module goes with the window.
    FGridManager.reset();
    FDataManager.reset();
}

TAccDoc *TAcc_FrmBaseDoc::AccDoc() const
{
    // Null when there is no document or it is of another kind, so callers must test it, directly
    // or through CanChangeCostCenters.
    return dynamic_cast<TAccDoc *>(Doc());
}

TAccountsModule *TAcc_FrmBaseDoc::AccModule() const
{
    return dynamic_cast<TAccountsModule *>(Module());
}

TCustomVStringGrid *TAcc_FrmBaseDoc::Grid() const
{
    return Grid1;
}

TDocOpenerClass TAcc_FrmBaseDoc::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerAccounts>(); };
}

TDocModuleClass TAcc_FrmBaseDoc::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> {
        // Type 0 is replaced by 101; any other type goes through unchanged.
        return MakeModule<TAccountsModule>(Type == 0 ? qint16(101) : Type);
    };
}

void TAcc_FrmBaseDoc::PutHeadCaptions()
{
    LblEntryType->setText(entryText("LblEntryType", FLang, "Entry type", "نوع القيد"));
    LblCurrency->setText(entryText("LblCurrency", FLang, "Currency", "العملة"));
}

void TAcc_FrmBaseDoc::LangChanged()
{
    TFrm_DocForm::LangChanged();
    if (BtnNewFromTemplate) // made: its texts follow the language
        PutHeadCaptions();
}

void TAcc_FrmBaseDoc::MyCreate()
{
    // The steps below lean on each other: SetWorkFields returns at once without the grid manager,
    // BuildMenus looks for the cost centre column in the grid that manager has set up, and PutData
    // can select a type or currency only once the lists hold them.
    TFrm_DocForm::MyCreate();
    BtnNewFromTemplate = MakeToolbarBtn(QStringLiteral("NewFromTemplete"), 17, [this] { NewFromTemplate(); });
    BtnSaveAsTemplate = MakeToolbarBtn(QStringLiteral("SaveAsTemplete"), 20, [this] { SaveToTemplate(); });
    FillTypeAndCurrencyLists();
    // Both lists (types and currencies) are named again in a new language.
    RefillOnLangChange(CmbEntryType, [this] { FillTypeAndCurrencyLists(); });
    // Qt emits activated for the user's choice and not for setCurrentIndex, so moving the box from
    // code does not rewrite the entry's type.
    connect(CmbEntryType, &QComboBox::activated, this, [this] { EntryTypeChanged(); });

    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(Grid1);
    FDataManager->PutData();
    FGridManager = TDocGridManager::Make<TEntryGridManager>(Doc(), Grid1);
    FGridManager->SetOnDisplayMoreInfo([this](int Index, TDocCompAction Action) { DisplayItemMoreInfo(Index, Action); });
    Grid1->installEventFilter(this);
    // Its scroll bar coming or going changes the room of the columns, not the grid's size.
    Grid1->viewport()->installEventFilter(this);
    // The footer's boxes stand under the columns and follow their widths. This callback moves only
    // the footer and does not refit the columns, so a width set during a fit starts no further fit
    // from here.
    Grid1->OnColWidthChanged = [this](QObject *, int, int) { AdjustGridFooter(); };
    SetWorkFields();

    Tree->SetPnelsLayout(plVertical);
    Tree->setAutoFillBackground(true);
    Tree->setPalette(palette());
    // Every double-click of the tree comes here, so that an account that may not be used
    // is answered rather than ignored.
    connect(Tree->Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { TreeDblClick(Tree->SelectedItem()); });
    Tree->LoadTree();

    BuildMenus();
    LoadMyFormStrings();
    PutHeadCaptions();
    // A stored entry was loaded before the lists were filled.
    PutData();
    // OpenForExternal could not select the line while there was no grid manager, so the id was
    // kept until now.
    if (FExternalDetId != 0)
        SelectLine(FExternalDetId);
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
    AdjustGridFooter();
}

void TAcc_FrmBaseDoc::FillTypeAndCurrencyLists()
{
    // While the flag is up EntryTypeChanged returns at once, so clearing and refilling cannot
    // write a type into the entry.
    FFillingLists = true;
    CmbEntryType->clear();
    CmbCurrency->clear();
    if (TAccountsModule *m = AccModule()) {
        auto fill = [this](QComboBox *Combo, TCacheList *List) {
            if (!List)
                return;
            if (List->Count() == 0)
                List->Load();
            // Each row carries the record's id as its data: PutData finds the row by it and
            // EntryTypeChanged reads it back.
            for (int i = 0; i < List->Count(); ++i)
                if (TBiRecord *r = List->GetItems(i))
                    Combo->addItem(r->GetAL(FLang), r->GetId());
        };
        fill(CmbEntryType, m->CacheLstTransType());
        fill(CmbCurrency, m->CacheLstCurrency());
    }
    if (CmbCurrency->count() > 0)
        CmbCurrency->setCurrentIndex(0);
    // The default is the second type, until PutData shows the entry's own. A list with one type
    // stays on that one, which Qt selected when it was added.
    if (CmbEntryType->count() > 1)
        CmbEntryType->setCurrentIndex(1);
    FFillingLists = false;
}

void TAcc_FrmBaseDoc::BuildMenus()
{
    const TLangOption l = FLang;
    PopCostCenters = new QMenu(this);
    PopCostCenters->setObjectName(QStringLiteral("PopCostCenters"));
    MnuOneCostCenter = PopCostCenters->addAction(
        entryText("MnuOneCostCenter", l, "One cost centre for the line", "مركز تكلفة واحد للسطر"),
        this, [this] { UseOneCostCenterForLine(); });
    MnuSomeCostCenters = PopCostCenters->addAction(
        entryText("MnuSomeCostCenters", l, "Several cost centres for the line", "عدة مراكز تكلفة للسطر"),
        this, [this] { DistributeLineCostCenters(); });
    MnuEntryCostCenter = PopCostCenters->addAction(
        entryText("MnuEntryCostCenter", l, "One cost centre for the whole entry", "مركز تكلفة واحد للقيد كله"),
        this, [this] { UseOneCostCenterForEntry(); });
    PopCostCenters->addSeparator();
    MnuClearCostCenters = PopCostCenters->addAction(
        entryText("MnuClearCostCenters", l, "Clear the line's cost centres", "مسح مراكز تكلفة السطر"),
        this, [this] { ClearLineCostCenters(); });
    MnuClearAllCostCenters = PopCostCenters->addAction(
        entryText("MnuClearAllCostCenters", l, "Clear all cost centres", "مسح كل مراكز التكلفة"),
        this, [this] { ClearAllCostCenters(); });
    // The cost centre field may have no column in the grid, hence the range check before the menu
    // is hung on it.
    if (FGridManager)
        if (const int col = FGridManager->FieldIndexToGridCol(egfCostCenter); col >= 0 && col < Grid1->ColCount())
            Grid1->Columns()->Items(col)->SetPopupMenu(PopCostCenters);

    // The print range offers the reports of the print button's menu.
    auto fillReports = [this] {
        // Cleared first because the same lambda runs again on a language change. Each action's
        // data goes along as the item's data, where PrintRange reads the report's id.
        CmbReports->clear();
        if (QMenu *reps = BtnPrint->menu())
            for (QAction *a : reps->actions())
                if (!a->isSeparator())
                    CmbReports->addItem(a->text(), a->data());
    };
    fillReports();
    RefillOnLangChange(CmbReports, fillReports);
    BtnPrintRange->setIcon(BtnPrint->icon());
    BtnPrintRange->setText(BtnPrint->text());

    PopNewTemplate = new QMenu(this);
    PopNewTemplate->setObjectName(QStringLiteral("PopNewTemplate"));
    MnuNewFromTemplate = PopNewTemplate->addAction(
        entryText("NewFromTemplete", l, "New from a template", "جديد من نموذج"), this, [this] { NewFromTemplate(); });
    BtnNew->setMenu(PopNewTemplate);
    // The button keeps its own click; only the arrow beside it opens the menu.
    BtnNew->setPopupMode(QToolButton::MenuButtonPopup);
    PopSaveTemplate = new QMenu(this);
    PopSaveTemplate->setObjectName(QStringLiteral("PopSaveTemplate"));
    MnuSaveToTemplate = PopSaveTemplate->addAction(entryText("SaveAsTemplete", l, "Save to a template", "حفظ في نموذج"),
                                                   this, [this] { SaveToTemplate(); });
    MnuSaveAsNewTemplate = PopSaveTemplate->addAction(
        entryText("SaveAsNewTemplete", l, "Save as a new template", "حفظ كنموذج جديد"), this,
        [this] { SaveAsNewTemplate(); });
    BtnSave->setMenu(PopSaveTemplate);
    BtnSave->setPopupMode(QToolButton::MenuButtonPopup);
}

void TAcc_FrmBaseDoc::SetWorkFields()
{
    if (!FGridManager)
        return;
    // Field 7 is displayed but left out of the editable ones, so it can only be read.
    FGridManager->SetDisplayFields({1, 2, 3, 4, 5, 6, 7});
    FGridManager->SetEditFields({1, 2, 3, 4, 5, 6});
}

void TAcc_FrmBaseDoc::AddChild()
{
    // In a read-only entry the methods that add lines do nothing and give no message.
    if (FGridManager && !GetReadOnly())
        FGridManager->SearchAddItem();
}

void TAcc_FrmBaseDoc::AddChildren()
{
    if (FGridManager && !GetReadOnly())
        FGridManager->SearchAddItems();
}

void TAcc_FrmBaseDoc::ContinueSearchForChild()
{
    if (FGridManager)
        FGridManager->ContinueSearch();
}

void TAcc_FrmBaseDoc::CreateAndAddChild()
{
    if (FGridManager && !GetReadOnly())
        FGridManager->CreateAndAddItem();
}

void TAcc_FrmBaseDoc::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForCollectionItem();
}

void TAcc_FrmBaseDoc::DoNewDoc()
{
    TFrm_DocForm::DoNewDoc();
    // Focus goes to the first cell behind the fixed rows and columns. The column is at least 1, so
    // a second column must exist, and a grid with fixed rows only is left alone.
    if (Grid1->RowCount() > Grid1->FixedRows() && Grid1->ColCount() > 1)
        Grid1->FocusCell(std::max(1, Grid1->FixedCols()), Grid1->FixedRows(), true);
}

void TAcc_FrmBaseDoc::DoSaveDoc()
{
    if (!FModule)
        return;
    // Cost centres can be changed even in a read-only entry, since CanChangeCostCenters does not
    // look at that state. Saving then goes through the call for cost centres alone and skips the
    // normal save.
    if (GetReadOnly()) {
        if (TAccDoc *d = AccDoc())
            d->SaveCostCentersOnly();
        return;
    }
    TFrm_DocForm::DoSaveDoc();
}

QString TAcc_FrmBaseDoc::GetFormCaption()
{
    const QString type = TFrm_DocForm::GetFormCaption();
    const QString user = AppBaseHelper ? AppBaseHelper->WorkUser().UserName : QString();
    return user.isEmpty() ? type : type + QStringLiteral(" - ") + user;
}

void TAcc_FrmBaseDoc::OpenForExternal(TDocOpener *Opener)
{
    TFrm_DocForm::OpenForExternal(Opener);
    auto *acc = dynamic_cast<TDocOpenerAccounts *>(Opener);
    // An opener of another kind names no line, and 0 stands for that here and in MyCreate.
    FExternalDetId = acc ? acc->DetId() : 0;
    // The grid is made later in the window's creation; the line is selected then.
    if (FExternalDetId != 0 && FGridManager)
        SelectLine(FExternalDetId);
}

void TAcc_FrmBaseDoc::NotifyModuleForExternalDoc()
{
    TOpenDocList *openers = TOpenDocList::Instance();
    // The opener is taken from the global list and not passed in, so this must run while the one
    // meant is still the last.
    TDocOpener *opener = openers ? openers->LastOpener() : nullptr;
    auto *acc = dynamic_cast<TDocOpenerAccounts *>(opener);
    if (FModule && opener)
        FModule->SetAsExternalDoc(opener->DocId(), acc ? acc->DetId() : 0);
}

bool TAcc_FrmBaseDoc::CanSaveStrings(QObject *Component) const
{
    // The grid and the tree show data, not captions, so their texts stay out of the saved strings.
    // The data manager can then refuse a component, and the base class decides on the rest.
    if (IsChildOrSameComponent(Grid1, Component) || IsChildOrSameComponent(Tree, Component))
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Component))
        return false;
    return TFrm_DocForm::CanSaveStrings(Component);
}

TEntryDetItem *TAcc_FrmBaseDoc::CurrentLine()
{
    // Null when the current row has no line behind it, such as the empty row after the last one;
    // TreeDblClick takes that as the place for a new line.
    return FGridManager ? dynamic_cast<TEntryDetItem *>(FGridManager->GetGridItem(Grid1->CurrentRow())) : nullptr;
}

bool TAcc_FrmBaseDoc::SelectLine(quint32 DetId)
{
    TAccDoc *d = AccDoc();
    if (!d || !d->Items() || !FGridManager || DetId == 0)
        return false;
    for (int i = 0; i < d->Items()->Count(); ++i)
        if (d->Items()->Items(i)->DetCounter() == DetId) {
            // The row count is brought up to date first, since the line may be new to the grid and
            // its row must exist before it gets the focus. With one fixed row, item 2 stands in
            // row 3.
            FGridManager->UpdateGridRowCount();
            const int row = i + Grid1->FixedRows();
            Grid1->FocusCell(std::max(Grid1->CurrentCol(), Grid1->FixedCols()), row, true);
            FGridManager->SellectRow(row);
            return true;
        }
    return false;
}

void TAcc_FrmBaseDoc::RefreshGrid()
{
    // The row count comes before the repaint, so that added or removed lines are drawn in the
    // right number of rows.
    if (FGridManager)
        FGridManager->UpdateGridRowCount();
    Grid1->InvalidateGrid();
}

void TAcc_FrmBaseDoc::TreeDblClick(TCustomAccount *Account)
{
    if (!Account)
        return;
    // Only an account without sub-accounts and of normal nature can go on a line. This test comes
    // before the read-only one, so the user gets the answer even when the entry cannot be edited.
    if (Account->SubCount() > 0 || Account->Nature() != anNormal) {
        MsgError(entryText("CntUseAcc", FLang, "This account cannot be used here", "لا يمكن استخدام هذا الحساب"));
        return;
    }
    TAccDoc *d = AccDoc();
    if (!d || !d->Items() || GetReadOnly())
        return;
    TEntryDetItem *line = CurrentLine();
    if (line) {
        // An existing line takes the new account itself; no line is added.
        line->LoadById(Account->GetId());
    } else {
        // The empty row after the last line: a new line.
        line = static_cast<TEntryDetItem *>(d->Items()->Insert(-1));
        // The new line stands last, so when its account cannot be loaded the last item is taken
        // off again and no empty line stays behind.
        if (line && !line->LoadById(Account->GetId())) {
            d->Items()->Remove(d->Items()->Count() - 1);
            line = nullptr;
        }
        if (line) {
            RefreshGrid();
            // With 4 lines after the insert and one fixed row, the new line is in row 4 - 1 + 1 =
            // 4.
            const int row = d->Items()->Count() - 1 + Grid1->FixedRows();
            Grid1->FocusCell(std::max(Grid1->CurrentCol(), Grid1->FixedCols()), row, true);
        }
    }
    RefreshGrid();
    if (line)
        EdtAccFullName->setText(line->AccFullName());
}

void TAcc_FrmBaseDoc::EntryTypeChanged()
{
    TAccDoc *d = AccDoc();
    if (FFillingLists || !d || !d->Entry())
        return;
    const quint8 chosen = quint8(CmbEntryType->currentData().toUInt());
    // In a read-only entry the setter is skipped, so the test below still finds the old type and
    // puts the box back to it.
    if (!GetReadOnly())
        d->Entry()->SetEntryTypeId(chosen);
    // A refused type: the list shows the entry's type again.
    if (d->Entry()->EntryTypeId() != chosen) {
        FFillingLists = true;
        CmbEntryType->setCurrentIndex(CmbEntryType->findData(uint(d->Entry()->EntryTypeId())));
        FFillingLists = false;
    }
}

void TAcc_FrmBaseDoc::DisplayItemMoreInfo(int Row, TDocCompAction Action)
{
    TAccDoc *d = AccDoc();
    // Row counts the document's lines from 0 and is not a grid row, so it is compared with the
    // item count. Anything that names no line empties the box, so that the previous account's name
    // does not linger.
    if (Row < 0 || Action == dcaChildNotSelected || !d || !d->Items() || Row >= d->Items()->Count()) {
        EdtAccFullName->clear();
        return;
    }
    EdtAccFullName->setText(d->Items()->Items(Row)->AccFullName());
}

void TAcc_FrmBaseDoc::AdjustGridFooter()
{
    // Columns 0 to 4 are read below, so a grid with fewer than five leaves the footer as it is.
    if (!Grid1 || Grid1->ColCount() < 5)
        return;
    // The balance spans the first three columns: widths of 40, 100 and 160 give 301. The two
    // totals then start under columns 3 and 4.
    PanFooterLeft->setFixedWidth(Grid1->ColWidths(0) + Grid1->ColWidths(1) + Grid1->ColWidths(2) + 1);
    EdtDebit->setFixedWidth(Grid1->ColWidths(3) + 1);
    EdtCredit->setFixedWidth(Grid1->ColWidths(4) + 1);
}

void TAcc_FrmBaseDoc::FitColumns()
{
    // Only a grid laid out on screen is fitted: the columns are scaled in whole pixels, and
    // the narrow sizes a window passes through while it is made would flatten them.
    if (FGridManager && Grid1->isVisible() && Grid1->viewport()->width() > 200) {
        // The fit comes first because KeepFiguresWhole corrects the widths it leaves; the other
        // way round the fit could narrow the figures again.
        FGridManager->FitGridCols();
        KeepFiguresWhole();
    }
    // Runs even when no fit was made, so the footer matches whatever widths the grid has.
    AdjustGridFooter();
}

void TAcc_FrmBaseDoc::KeepFiguresWhole()
{
    // The debit and credit are as wide as their widest figure, and never narrower than a
    // sum of millions with its decimals, so that an amount typed in a narrow window is read
    // whole; the room comes from the widest text column (the explanation or the name).
    const int debitCol = FGridManager->FieldIndexToGridCol(egfDebit);
    const int creditCol = FGridManager->FieldIndexToGridCol(egfCredit);
    // Both amount columns must be in the grid, as both are measured and widened below.
    if (debitCol < 0 || creditCol < 0)
        return;
    const QFontMetrics fm(Grid1->font());
    int need = fm.horizontalAdvance(QStringLiteral("9,999,999.99"));
    // Both amount cells of each row are measured, so every fit costs more as the entry gets
    // longer.
    for (int r = Grid1->FixedRows(); r < Grid1->RowCount(); ++r)
        for (int c : {debitCol, creditCol})
            need = std::max(need, fm.horizontalAdvance(Grid1->CellText(c, r)));
    need += 2 * fm.averageCharWidth();
    TVGridColumns *cols = Grid1->Columns();
    for (int c : {debitCol, creditCol}) {
        TVGridColumn *col = cols->Items(c);
        // A column that is wide enough already is left alone: this step widens the amounts and
        // does not narrow them.
        const int missing = need - col->Width();
        if (missing <= 0)
            continue;
        // The text column with the most to spare gives, never below its heading.
        const auto floorOf = [this, &fm](TVGridColumn *C) {
            // The heading is measured in its own font, with the grid's font filling in what that
            // one does not set. Two average characters are the least, even for an empty caption.
            const TVGCellAttribute &a = C->Attributes().Fixed();
            return std::max(2 * fm.averageCharWidth(),
                            QFontMetrics(a.Font().resolve(Grid1->font())).horizontalAdvance(C->Caption())
                                + a.PaddingLeft() + a.PaddingRight() + 2);
        };
        TVGridColumn *giver = nullptr;
        for (int f : {egfExplain, egfAccName, egfCostCenter, egfReference}) {
            const int i = FGridManager->FieldIndexToGridCol(f);
            // What counts is the width above the floor, so the widest column need not win: 200
            // with a floor of 150 spares 50, while 160 with a floor of 60 spares 100 and gives. On
            // a tie the earlier field stays.
            if (i >= 0 && cols->Items(i)->Visible()
                && (!giver || cols->Items(i)->Width() - floorOf(cols->Items(i)) > giver->Width() - floorOf(giver)))
                giver = cols->Items(i);
        }
        // Say 20 are missing. A giver of 200 with a floor of 60 shrinks to 180. One of 70 with the
        // same floor stops at 60, so the columns together grow by the other 10. A giver already
        // under its floor keeps its width, because min then picks that width.
        if (giver)
            giver->SetWidth(std::max(giver->Width() - missing, std::min(giver->Width(), floorOf(giver))));
        // The amount gets its full width even when no giver was found or the giver could not cover
        // it all.
        col->SetWidth(need);
    }
}

void TAcc_FrmBaseDoc::resizeEvent(QResizeEvent *e)
{
    TFrm_DocForm::resizeEvent(e);
    FitColumns();
}

bool TAcc_FrmBaseDoc::eventFilter(QObject *Watched, QEvent *Event)
{
    // FitColumns passes over a grid that is not visible, so the Show event is needed to fit the
    // columns once the grid appears.
    if ((Watched == Grid1 && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show))
        || (Event->type() == QEvent::Resize && Grid1 && Watched == Grid1->viewport()))
        FitColumns();
    // The event is only observed here and still goes to the base class.
    return TFrm_DocForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- cost centres

bool TAcc_FrmBaseDoc::CanChangeCostCenters(bool NeedLine)
{
    TAccDoc *d = AccDoc();
    // An entry without lines has nothing to assign, and the document itself can forbid the change.
    // With NeedLine a current line is demanded too, so callers that passed true may use
    // CurrentLine() right after without a test.
    if (!d || !d->Items() || d->Items()->Count() == 0 || d->CanNotModifyCC())
        return false;
    return !NeedLine || CurrentLine() != nullptr;
}

void TAcc_FrmBaseDoc::UseOneCostCenterForLine()
{
    if (!CanChangeCostCenters(true) || !FSelectCostCenter)
        return;
    // Taken before the dialog opens, so the choice goes to the line that was current at that
    // moment.
    TEntryDetItem *line = CurrentLine();
    if (const quint32 id = FSelectCostCenter(); id != 0 && line)
        line->UseOneCostCenter(id);
    RefreshGrid();
}

void TAcc_FrmBaseDoc::DistributeLineCostCenters()
{
    if (!CanChangeCostCenters(true) || !FEditLineCostCenters)
        return;
    // The editor works on the line itself and its outcome is not looked at, so the grid is redrawn
    // in either case.
    FEditLineCostCenters(CurrentLine());
    RefreshGrid();
}

void TAcc_FrmBaseDoc::UseOneCostCenterForEntry()
{
    if (!CanChangeCostCenters(false) || !FSelectCostCenter)
        return;
    // 0 means cancelled and changes nothing; any other id goes to the document and not to the
    // current line.
    if (const quint32 id = FSelectCostCenter(); id != 0)
        AccDoc()->UseCostCenter(id);
    RefreshGrid();
}

void TAcc_FrmBaseDoc::ClearLineCostCenters()
{
    if (!CanChangeCostCenters(true))
        return;
    CurrentLine()->CostCenters().ClearCostCenters();
    RefreshGrid();
}

void TAcc_FrmBaseDoc::ClearAllCostCenters()
{
    if (!CanChangeCostCenters(false))
        return;
    AccDoc()->ClearAllCostCenters();
    RefreshGrid();
}

// ---------------------------------------------------------------- templates

quint32 TAcc_FrmBaseDoc::AskTemplate()
{
    TAccDoc *d = AccDoc();
    TEntryTemplateList *templates = EntryTemplatesList();
    if (!d || !d->Entry() || !templates || !FSelectTemplate)
        return 0;
    // Loaded on first use; while the list is empty, each call loads it again.
    if (templates->Count() == 0)
        templates->Load();
    // The choice is narrowed by whether the entry is foreign, so a document with an entry is
    // needed even to pick a template.
    return FSelectTemplate(templates->SubList(d->Entry()->IsForegin()));
}

void TAcc_FrmBaseDoc::NewFromTemplate()
{
    if (!FCanAddNew || !FModule)
        return;
    // Asked before the new document is made, so cancelling leaves the entry on screen untouched.
    const quint32 id = AskTemplate();
    if (id == 0)
        return;
    // A new entry first (the module asks about unsaved changes), then the template's lines.
    FModule->DocNew();
    // The document is fetched again after DocNew. An id other than 0 means that a stored entry is
    // still open, and the template's lines must not go into it.
    if (TAccDoc *d = AccDoc(); d && d->DocId() == 0 && d->NewFromTemplate(id))
        PutData();
    RefreshGrid();
}

void TAcc_FrmBaseDoc::SaveToTemplate()
{
    if (const quint32 id = AskTemplate(); id != 0)
        if (TAccDoc *d = AccDoc(); d && d->SaveToTemplate(id) && AppBaseHelper)
            AppBaseHelper->Msg_Done();
}

void TAcc_FrmBaseDoc::SaveAsNewTemplate()
{
    TAccDoc *d = AccDoc();
    QString code, nameA, nameL;
    // Code and names are asked for before anything is saved, so a cancelled dialog has changed
    // nothing.
    if (!d || !FAskTemplateData || !FAskTemplateData(code, nameA, nameL))
        return;
    // The template takes the stored lines: an entry that cannot be saved makes no empty
    // template (the save has told why).
    if (d->Modified() && (GetReadOnly() || !FModule->DocSave()))
        return;
    if (d->SaveToNewTemplate(code, nameA, nameL)) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
    } else {
        MsgError(entryText("ErrNotSaved", FLang, "Not saved", "لم يتم الحفظ"));
    }
}

// ---------------------------------------------------------------- print range

int TAcc_FrmBaseDoc::PrintRange()
{
    TAccDoc *d = AccDoc();
    // The loop moves the list away from the current entry, so a new entry or one with unsaved
    // changes stops the printing before it starts.
    if (!FModule || !d || !IsPremPrint() || d->DocId() == 0 || d->Modified() || !FPrintEntry)
        return 0;
    const int from = EdtFromNo->GetValue();
    const int to = EdtToNo->GetValue();
    const quint32 rep = CmbReports->currentData().toUInt();
    TBaseDocIdsList *list = FModule->UseDocList() ? FModule->DocList() : nullptr;
    // Positions count from 1. A reversed range, a start below 1, no document list or no selected
    // report prints nothing and returns 0.
    if (!list || from < 1 || from > to || CmbReports->currentIndex() < 0)
        return 0;
    int printed = 0;
    // MoveTo counts from 0, the boxes from 1. For 2 to 9 in a list of 5, last is 5, the list goes
    // to indexes 1 to 4 and the result is 4.
    const int last = std::min(to, list->Count());
    for (int pos = from; pos <= last; ++pos) {
        // A refused move ends the run, and the result tells how many entries were printed before
        // it.
        if (!list->MoveTo(pos - 1))
            break;
        FPrintEntry(rep);
        ++printed;
        // Lets the window repaint between prints, which also means that the user's clicks and keys
        // are handled in the middle of the loop.
        QCoreApplication::processEvents();
    }
    return printed;
}

// ---------------------------------------------------------------- the local window

void TAcc_FrmEntry::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 102;
    ADesignLang = loLatin;
}

void TAcc_FrmEntry::AfterSetMoule()
{
    // The base step runs before FModule is used. The listener added next is registered under this,
    // the key by which the destructor removes it.
    TAcc_FrmBaseDoc::AfterSetMoule();
    // Every change of a line, or of the lines, shows the totals again.
    FModule->NotifyListner().Add(
        this, nullptr, [this](void *Comp, TDocCompAction Action) { OnDataNotify(Comp, Action); },
        {dcaChildAdd, dcaChildRemove, dcaChildModify, dcaChildLoad, dcaModify, dcaClear});
}

void TAcc_FrmEntry::OnDataNotify(void *Comp, TDocCompAction Action)
{
    Q_UNUSED(Comp);
    Q_UNUSED(Action);
    // A notification is passed over while there is no box to write the totals to.
    if (EdtDebit)
        PutData();
}

void TAcc_FrmEntry::OnDocLoad()
{
    TAcc_FrmBaseDoc::OnDocLoad();
    PutData();
}

void TAcc_FrmEntry::PutData()
{
    TAccDoc *d = AccDoc();
    if (!d || !d->Items() || !d->Entry())
        return;
    TEntryDetails *lines = d->Items();
    // CheckSum runs before the totals are read. ValueM goes to the debit box and ValueD to the
    // credit box.
    lines->CheckSum();
    EdtDebit->setText(MoneyFmt(lines->ValueM()));
    EdtCredit->setText(MoneyFmt(lines->ValueD()));
    // A debit of 100 and a credit of 150 give 50, so the sign is 1 and the image 4, or 2 in
    // Arabic. With the figures swapped the difference is -50, the label still shows 50 and the two
    // images change places.
    const Money diff = lines->ValueD() - lines->ValueM();
    LblBalance->setText(MoneyFmt(diff < Money() ? -diff : diff));
    int image = 3;
    if (diff != Money()) {
        // The heavier side's arrow, mirrored in the other reading direction.
        const int sign = diff > Money() ? 1 : -1;
        image = 3 + (FLang == loArabic ? -sign : sign);
    }
    ImgBalance->setProperty("ImageIndex", image);
    ImgBalance->setText(entryBalanceGlyph(image));
    FFillingLists = true;
    // An id that is not in the list gives -1, and the box then shows nothing rather than a wrong
    // name. The flag is up because these moves only mirror the entry.
    CmbCurrency->setCurrentIndex(CmbCurrency->findData(uint(d->Entry()->CurrencyId())));
    CmbEntryType->setCurrentIndex(CmbEntryType->findData(uint(d->Entry()->EntryTypeId())));
    FFillingLists = false;
}

// ---------------------------------------------------------------- the foreign window

void TAcc_FrmEntryForegin::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The same module as the local window, with a form id of its own.
    AModuleId = 1;
    AFormId = 109;
    ADesignLang = loLatin;
}

void TAcc_FrmEntryForegin::MyCreate()
{
    // Set before the base builds the window, so that the hook is in place for DoNewDoc, which asks
    // nothing while it is empty.
    FAskCurrency = [this]() -> quint32 {
        TCurrencyDlg dlg;
        dlg.SetLang(FLang);
        return dlg.Execute() && dlg.Currency() ? dlg.Currency()->GetId() : 0;
    };
    TAcc_FrmEntry::MyCreate();
}

void TAcc_FrmEntryForegin::DoNewDoc()
{
    TAcc_FrmEntry::DoNewDoc();
    TAccDoc *d = AccDoc();
    // An id other than 0 means that a stored entry is still open, and its currency must not be
    // changed by this question.
    if (!d || !d->Entry() || d->DocId() != 0 || !FAskCurrency)
        return;
    // Cancelled: the entry stays in the local currency.
    if (const quint32 currency = FAskCurrency(); currency != 0) {
        d->Entry()->SetEntryCurrency(currency);
        PutData();
    }
}

// ---------------------------------------------------------------- registration

void DisplayEntry(QWidget *Parent, quint32 EntryId)
{
    Q_UNUSED(Parent);
    // An entry's document id is kept in its entry row; the opener finds the window of its
    // kind.
    TDbObject db(nullptr);
    const QVariant doc =
        db.GetValue(SFormat(QStringLiteral("SELECT DocId FROM docs_acc_entry WHERE EntryId=$Id"), QStringLiteral("$Id"),
                            {qint64(EntryId)}));
    // An entry id without a row gives no valid document id, and nothing is opened.
    if (doc.isValid() && doc.toLongLong() > 0)
        OpenDoc(AccEntryDocTypeId, {}, doc.toLongLong());
}

void RegisterEntryForms()
{
    RegisterDocFormClass<TAcc_FrmEntry>(QStringLiteral("TAcc_FrmEntry"));
    RegisterFormClass<TAcc_FrmEntryForegin>(QStringLiteral("TAcc_FrmEntryForegin"), true,
                                            QStringLiteral("TAcc_FrmEntry"));
    // Both display hooks get the same function, so an entry id opens the same way through either.
    FDisplayEntry = DisplayEntry;
    FDisplayEntryFor = DisplayEntry;
}
