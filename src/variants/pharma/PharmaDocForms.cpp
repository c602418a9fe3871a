/*
 * Adds to document windows a menu entry that fills the document from an RSD file and, in the two
 * sales windows, a box for the doctor's name. The entry's handler refuses a read-only document,
 * RSDImportCSV asks for the file and hands it to the document, and showNewLines refreshes the
 * grid. The doctor's name travels both ways: EdtDoctorExit writes it to the document and PutData
 * reads it back. Each MyCreate calls its base first, because it builds on the base's panels and
 * menu.
 */
#include "variants/pharma/PharmaDocForms.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "appcore/AppBaseHelper.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomModule.h"
#include "documents/Module.h"
#include "stores/docs/StoreDoc.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/PurchaseDoc.h"
#include "trade/SaleDoc.h"
#include "variants/pharma/PharmaPurchaseDoc.h"
#include "variants/pharma/PharmaSaleDoc.h"

namespace PharmaHooks {
// When set, this takes the place of the file dialog. An empty result counts as a cancel.
std::function<QString(QWidget *Parent, TLangOption Lang)> FOpenRSDFile;
} // namespace PharmaHooks

namespace {

// The Arabic text comes first in the arguments, and any language other than Arabic gets the Latin
// one.
QString pharmaText(TLangOption Lang, const char *Arabic, const char *Latin)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

QString askRSDFile(QWidget *Parent, TLangOption Lang)
{
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.setNameFilter(pharmaText(Lang, "ملفات مفصولة بفواصل (*.csv)", "Comma delimited files (*.csv)"));
    // A cancelled dialog gives an empty name, which RSDImportCSV takes as no import.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

// The lines read from a file show at once.
void showNewLines(TItemsGridManager *Grid)
{
    if (!Grid)
        return;
    // The row count is brought up to date before the repaint, so that the added lines are among
    // the rows drawn.
    Grid->UpdateRowCount();
    if (Grid->Grid())
        Grid->Grid()->InvalidateGrid();
}

// The box of the doctor's name: a label and an edit of 300 points in a box of the height
// given.
TDoctorBox makeDoctorBox(QWidget *Parent, int Height)
{
    // The struct holds plain pointers and can be copied freely: the widgets belong to their Qt
    // parents, which delete them.
    TDoctorBox b;
    b.GrpDoctor = new QGroupBox(Parent);
    b.GrpDoctor->setObjectName(QStringLiteral("GrpDoctor"));
    b.GrpDoctor->setFixedHeight(Height);
    auto *l = new QHBoxLayout(b.GrpDoctor);
    l->setContentsMargins(10, 3, 10, 0);
    l->setSpacing(10);
    b.LblDoctor = new QLabel(b.GrpDoctor);
    b.LblDoctor->setObjectName(QStringLiteral("LblDoctor"));
    b.LblDoctor->setAlignment(Qt::AlignVCenter);
    b.EdtDoctor = new TMyEdit(b.GrpDoctor);
    b.EdtDoctor->setObjectName(QStringLiteral("EdtDoctor"));
    b.EdtDoctor->setFixedWidth(300);
    l->addWidget(b.LblDoctor, 0, Qt::AlignVCenter);
    l->addWidget(b.EdtDoctor, 0, Qt::AlignVCenter);
    l->addStretch(1);
    // The caption is set last because Retranslate does nothing until the label exists.
    b.Retranslate();
    return b;
}

TStoreDoc *storeDocOf(TFrm_DocForm *Window)
{
    // A document of another kind gives null, which RSDImportCSV answers with false.
    return dynamic_cast<TStoreDoc *>(Window->Doc());
}

} // namespace

QString OpenRSDFile(QWidget *Parent, TLangOption Lang)
{
    if (PharmaHooks::FOpenRSDFile)
        return PharmaHooks::FOpenRSDFile(Parent, Lang);
    return askRSDFile(Parent, Lang);
}

bool RSDImportCSV(TStoreDoc *Doc, QWidget *Parent, TLangOption Lang)
{
    if (!Doc)
        return false;
    const QString file = OpenRSDFile(Parent, Lang);
    if (file.isEmpty())
        return false;
    // True means that a file was chosen and handed over; the result of reading it is not looked at
    // here.
    Doc->RSDImportCSV(file);
    return true;
}

QString RSDMenuCaption(TLangOption Lang)
{
    return pharmaText(Lang, "جديد من ملف رصد ...", "New from RSD file ...");
}

QAction *AddPopMenuItem(QMenu *Menu, TLangOption Lang, std::function<void()> Handler, QObject *Window)
{
    // Without a menu there is no action, so the windows test their pointer before they change its
    // caption.
    if (!Menu)
        return nullptr;
    QAction *a = Menu->addAction(RSDMenuCaption(Lang));
    a->setObjectName(QStringLiteral("MnuRSDFile"));
    // Window is the context of the connection: Qt drops the connection when the window is
    // destroyed, so a handler that captured it is not called afterwards.
    QObject::connect(a, &QAction::triggered, Window, [Handler = std::move(Handler)] {
        if (Handler)
            Handler();
    });
    return a;
}

void TDoctorBox::Retranslate()
{
    // The box may not have been made yet when the language changes.
    if (!LblDoctor)
        return;
    // Without the application helper the caption falls back to Arabic.
    const TLangOption lang = AppBaseHelper ? AppBaseHelper->Lang() : loArabic;
    QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(QStringLiteral("LblDoctor")) : QString();
    // A database of an older version may not hold the text yet.
    if (text.isEmpty())
        text = pharmaText(lang, "الطبيب", "Doctor");
    // The colon is added here, so the stored text should not have one.
    LblDoctor->setText(text + QStringLiteral(" : "));
}

// ---- sales invoice -------------------------------------------------------------------------

TPharmaSaleDoc *TSale_FrmSalesInv_Pharma::PharmaDoc() const
{
    return dynamic_cast<TPharmaSaleDoc *>(Doc());
}

void TSale_FrmSalesInv_Pharma::MyCreate()
{
    // The base has to come first, since its sales panel gives both the parent and the height of
    // the doctor's box.
    TSale_FrmSalesInv::MyCreate();
    QWidget *parent = PanSalesData->parentWidget();
    // The height is half the sales panel's maximum plus 3, in whole numbers: 60 gives 33, and so
    // does 61.
    FDoctor = makeDoctorBox(parent, PanSalesData->maximumHeight() / 2 + 3);
    GrpDoctor = FDoctor.GrpDoctor;
    LblDoctor = FDoctor.LblDoctor;
    EdtDoctor = FDoctor.EdtDoctor;
    if (auto *l = qobject_cast<QBoxLayout *>(parent->layout()))
        l->addWidget(GrpDoctor);
    // The name reaches the invoice as it is typed: a change of the totals shows the invoice
    // again (PutData) before the edit is left.
    connect(EdtDoctor, &QLineEdit::textEdited, this, [this] { EdtDoctorExit(); });
    // Qt sends textEdited only for the user's edits; this second signal also picks up text that
    // was set by code once the edit is finished.
    connect(EdtDoctor, &QLineEdit::editingFinished, this, [this] { EdtDoctorExit(); });
    MnuRSDFile = AddPopMenuItem(PopMenuNew, FLang, [this] { RSD_ItemClick(); }, this);
    // The doctor's box stays when the type shows neither party nor dates.
    PanSaleDocData->setVisible(true);
    // A PutData call made before the box existed skipped the name, so it is shown now.
    PutData();
}

void TSale_FrmSalesInv_Pharma::LangChanged()
{
    TSale_FrmSalesInv::LangChanged();
    FDoctor.Retranslate();
    if (MnuRSDFile)
        MnuRSDFile->setText(RSDMenuCaption(FLang));
}

void TSale_FrmSalesInv_Pharma::EdtDoctorExit()
{
    // When the document is not a pharmacy sale, the name is dropped.
    if (TPharmaSaleDoc *d = PharmaDoc(); d && EdtDoctor)
        d->SetDoctorName(EdtDoctor->text());
}

void TSale_FrmSalesInv_Pharma::RSD_ItemClick()
{
    // This is tested before the file is asked for, so a read-only document never opens the dialog.
    if (GetReadOnly())
        return;
    if (RSDImportCSV(SaleDoc(), this, FLang))
        showNewLines(WorkGridManager());
}

void TSale_FrmSalesInv_Pharma::PutData()
{
    TSale_FrmSalesInv::PutData();
    // The base can call this method before MyCreate has made the edit.
    if (!EdtDoctor)
        return;
    TPharmaSaleDoc *d = PharmaDoc();
    const QString name = d ? d->DoctorName() : QString();
    // Setting the text moves the cursor to the end. Since PutData can run in the middle of typing,
    // the edit is touched only when the name differs.
    if (EdtDoctor->text() != name)
        EdtDoctor->setText(name);
}

void TSale_FrmSalesInv_Pharma::ReArrangeControls()
{
    // The base decides the panel's visibility first, and the lines below then override it.
    TSale_FrmSalesInv::ReArrangeControls();
    // The doctor's box stays when the type shows neither party nor dates.
    if (GrpDoctor)
        PanSaleDocData->setVisible(true);
}

void TSale_FrmSalesInv_Pharma::DoSaveDoc()
{
    // What is being typed reaches the document before the save.
    EdtDoctorExit();
    TSale_FrmSalesInv::DoSaveDoc();
}

TDocModuleClass TSale_FrmSalesInv_Pharma::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TPharmaSaleModule>(Type); };
}

// ---- point of sale -------------------------------------------------------------------------

TPharmaSaleDoc *TSale_FormPOS_Pharma::PharmaDoc() const
{
    return dynamic_cast<TPharmaSaleDoc *>(Doc());
}

void TSale_FormPOS_Pharma::MyCreate()
{
    TSale_FrmSalesPOS::MyCreate();
    // The box is at least 30 high: a size hint of 24 gives 30, and one of 42 stays 42.
    FDoctor = makeDoctorBox(PanItemsInfo, qMax(PanSalesData->sizeHint().height(), 30));
    GrpDoctor = FDoctor.GrpDoctor;
    LblDoctor = FDoctor.LblDoctor;
    EdtDoctor = FDoctor.EdtDoctor;
    GrpDoctor->setFixedWidth(500);
    if (auto *l = qobject_cast<QBoxLayout *>(PanItemsInfo->layout()))
        l->insertWidget(0, GrpDoctor);
    // The name reaches the invoice as it is typed: a change of the totals shows the invoice
    // again (PutData) before the edit is left.
    connect(EdtDoctor, &QLineEdit::textEdited, this, [this] { EdtDoctorExit(); });
    connect(EdtDoctor, &QLineEdit::editingFinished, this, [this] { EdtDoctorExit(); });
    // Shows the name that a PutData call before the box was made had to skip.
    PutData();
}

void TSale_FormPOS_Pharma::LangChanged()
{
    TSale_FrmSalesPOS::LangChanged();
    // Retranslate copes with a box that has not been made yet, so this may run before MyCreate.
    FDoctor.Retranslate();
}

void TSale_FormPOS_Pharma::EdtDoctorExit()
{
    if (TPharmaSaleDoc *d = PharmaDoc(); d && EdtDoctor)
        d->SetDoctorName(EdtDoctor->text());
}

void TSale_FormPOS_Pharma::PutData()
{
    TSale_FrmSalesPOS::PutData();
    if (!EdtDoctor)
        return;
    TPharmaSaleDoc *d = PharmaDoc();
    const QString name = d ? d->DoctorName() : QString();
    // As in the sales invoice, an equal text is left alone to keep the cursor where the user is
    // typing.
    if (EdtDoctor->text() != name)
        EdtDoctor->setText(name);
}

void TSale_FormPOS_Pharma::DoSaveDoc()
{
    // A save started from the keyboard need not take the focus from the edit, so the name is
    // passed on here before the base saves.
    EdtDoctorExit();
    TSale_FrmSalesPOS::DoSaveDoc();
}

TDocModuleClass TSale_FormPOS_Pharma::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TPharmaSaleModule>(Type); };
}

// ---- purchases -----------------------------------------------------------------------------

namespace {
// One factory serves the purchase invoice, return and order windows, so a change of module here
// reaches the three of them.
TDocModuleClass pharmaPurchaseModule()
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TPharmaPurchaseModule>(Type); };
}
} // namespace

void TPurch_FrmPurchasesInv_Pharma::MyCreate()
{
    TPurch_FrmPurchasesInv::MyCreate();
    MnuRSDFile = AddPopMenuItem(PopMenuNew, FLang, [this] { RSD_ItemClick(); }, this);
}

void TPurch_FrmPurchasesInv_Pharma::LangChanged()
{
    TPurch_FrmPurchasesInv::LangChanged();
    // The action is null when the window had no menu or has not been created yet.
    if (MnuRSDFile)
        MnuRSDFile->setText(RSDMenuCaption(FLang));
}

void TPurch_FrmPurchasesInv_Pharma::RSD_ItemClick()
{
    // The read-only test comes first, and the grid is refreshed only after a file was handed over.
    if (!GetReadOnly() && RSDImportCSV(storeDocOf(this), this, FLang))
        showNewLines(WorkGridManager());
}

TDocModuleClass TPurch_FrmPurchasesInv_Pharma::GetModuleClass() const
{
    return pharmaPurchaseModule();
}

void TPurch_FrmInvReturn_Pharma::MyCreate()
{
    TPurch_FrmInvReturn::MyCreate();
    MnuRSDFile = AddPopMenuItem(PopMenuNew, FLang, [this] { RSD_ItemClick(); }, this);
}

void TPurch_FrmInvReturn_Pharma::LangChanged()
{
    TPurch_FrmInvReturn::LangChanged();
    if (MnuRSDFile)
        MnuRSDFile->setText(RSDMenuCaption(FLang));
}

void TPurch_FrmInvReturn_Pharma::RSD_ItemClick()
{
    // A cancelled dialog or a document that is not a store document makes the import false, and
    // the grid stays as it is.
    if (!GetReadOnly() && RSDImportCSV(storeDocOf(this), this, FLang))
        showNewLines(WorkGridManager());
}

TDocModuleClass TPurch_FrmInvReturn_Pharma::GetModuleClass() const
{
    return pharmaPurchaseModule();
}

// The order window changes only its module here; it adds no RSD entry.
TDocModuleClass TPurch_FrmPurchasesInvOrder_Pharma::GetModuleClass() const
{
    return pharmaPurchaseModule();
}

// ---- stores --------------------------------------------------------------------------------

void TStore_FrmDocBase_Pharma::MyCreate()
{
    TStore_FrmDocBase::MyCreate();
    MnuRSDFile = AddPopMenuItem(PopMenuNew, FLang, [this] { RSD_ItemClick(); }, this);
}

void TStore_FrmDocBase_Pharma::LangChanged()
{
    TStore_FrmDocBase::LangChanged();
    if (MnuRSDFile)
        MnuRSDFile->setText(RSDMenuCaption(FLang));
}

void TStore_FrmDocBase_Pharma::RSD_ItemClick()
{
    // The store windows reach their document and grid through StoreDoc() and GridManager(), where
    // the purchase windows use a cast and WorkGridManager().
    if (!GetReadOnly() && RSDImportCSV(StoreDoc(), this, FLang))
        showNewLines(GridManager());
}

void TStore_FrmDocStart_Pharma::MyCreate()
{
    TStore_FrmDocStart::MyCreate();
    // The action is connected with this window as its context, so the captured pointer is not used
    // once the window is gone.
    MnuRSDFile = AddPopMenuItem(PopMenuNew, FLang, [this] { RSD_ItemClick(); }, this);
}

void TStore_FrmDocStart_Pharma::LangChanged()
{
    TStore_FrmDocStart::LangChanged();
    if (MnuRSDFile)
        MnuRSDFile->setText(RSDMenuCaption(FLang));
}

void TStore_FrmDocStart_Pharma::RSD_ItemClick()
{
    // Both tests must pass before the grid is refreshed: the document is writable and a file was
    // handed over.
    if (!GetReadOnly() && RSDImportCSV(StoreDoc(), this, FLang))
        showNewLines(GridManager());
}

// ---- registration --------------------------------------------------------------------------

void RegisterPharmaDocForms()
{
    const QString purch = QStringLiteral("TPurch_DocFormBase");
    // The names are plain strings that the compiler does not check against the classes, so
    // renaming a class means changing its string as well.
    RegisterDocFormClass<TPurch_FrmPurchasesInv_Pharma>(QStringLiteral("TPurch_FrmPurchasesInv_Pharma"), true, purch);
    RegisterDocFormClass<TPurch_FrmPurchasesInvOrder_Pharma>(QStringLiteral("TPurch_FrmPurchasesInvOrder_Pharma"),
                                                             true, purch);
    RegisterDocFormClass<TPurch_FrmInvReturn_Pharma>(QStringLiteral("TPurch_FrmInvReturn_Pharma"), true, purch);
    RegisterDocFormClass<TSale_FrmSalesInv_Pharma>(QStringLiteral("TSale_FrmSalesInv_Pharma"), true,
                                                   QStringLiteral("TSale_DocFormBase"));
    RegisterDocFormClass<TSale_FormPOS_Pharma>(QStringLiteral("TSale_FormPOS_Pharma"), true,
                                               QStringLiteral("TSale_FrmSalesPOS"));
    const QString store = QStringLiteral("TStore_FrmDoc");
    RegisterDocFormClass<TStore_FrmDocAdd_Pharma>(QStringLiteral("TStore_FrmDocAdd_Pharma"), true, store);
    RegisterDocFormClass<TStore_FrmDocOut_Pharma>(QStringLiteral("TStore_FrmDocOut_Pharma"), true, store);
    RegisterDocFormClass<TStore_FrmDocStart_Pharma>(QStringLiteral("TStore_FrmDocStart_Pharma"), true, store);
}
