#include "stores/forms/FreezItemsForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/ItemSearch.h"
#include "stores/StoreEngine.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

TStore_FrmFreezItems::TStore_FrmFreezItems(QWidget *AOwner) : TGnrl_FrmBaseRepGridMem(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmFreezItems"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    EdtCode = new QLineEdit(ClientArea());
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setMaximumWidth(130);
    CmbName = new QComboBox(ClientArea());
    CmbName->setObjectName(QStringLiteral("CmbName"));
    CmbName->setEditable(true);
    CmbName->setMinimumWidth(260);
    BtnSearch = new QPushButton(QStringLiteral("..."), ClientArea());
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setMaximumWidth(30);
    BtnFreez = new QPushButton(ClientArea());
    BtnFreez->setObjectName(QStringLiteral("BtnFreez"));
    row->addWidget(EdtCode);
    row->addWidget(CmbName, 1);
    row->addWidget(BtnSearch);
    row->addWidget(BtnFreez);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 120, 260, 140});
    Grid1->setMinimumSize(600, 300);
    outer->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnUnFreez = new QPushButton(ClientArea());
    BtnUnFreez->setObjectName(QStringLiteral("BtnUnFreez"));
    BtnPrint = new QPushButton(ClientArea());
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnClose = new QPushButton(ClientArea());
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    btns->addWidget(BtnUnFreez);
    btns->addStretch(1);
    btns->addWidget(BtnPrint);
    btns->addWidget(BtnClose);
    outer->addLayout(btns);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *all = PopupMenu1->addAction(QString());
    all->setObjectName(QStringLiteral("MnuSelectAll"));
    QAction *none = PopupMenu1->addAction(QString());
    none->setObjectName(QStringLiteral("MnuSelectNone"));
    QAction *invert = PopupMenu1->addAction(QString());
    invert->setObjectName(QStringLiteral("MnuInvert"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { SelectNone(); });
    connect(invert, &QAction::triggered, this, [this] { InvertSelection(); });

    // Enter in the code edit finds the item; it presses no button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(BtnFreez, &QPushButton::clicked, this, [this] { FreezItem(); });
    connect(BtnUnFreez, &QPushButton::clicked, this, [this] { UnFreezItems(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

TStore_FrmFreezItems::~TStore_FrmFreezItems() = default;

void TStore_FrmFreezItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 261;
    ADesignLang = loLatin;
}

void TStore_FrmFreezItems::FormCreate()
{
    ItemGui = TItemSearchGUI::Make(this);
    ItemGui->SetWorkData(CmbName, EdtCode, BtnSearch, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (!Item)
            return;
        ItemId = Item->Id();
        EdtCode->setText(Item->Code());
        // An item without a name in the window's language shows its other name.
        const QString name = Item->GetAL(FLang);
        CmbName->setEditText(name.isEmpty() ? Item->GetAL(FLang == loArabic ? loLatin : loArabic) : name);
    });
    SetRepGrid(Grid1);
    for (int c = 0; c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetPopupMenu(PopupMenu1);
    Grid1->OnDblClick = [this](QObject *) { ToggleRow(Grid1->CurrentRow()); };
    // A selected row reads maroon with yellow letters.
    Grid1->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        if (ARow >= Grid1->FixedRows() && Flag(ARow - Grid1->FixedRows()) == 1) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::yellow);
        }
    };
    DisplayReport();
}

void TStore_FrmFreezItems::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Items Frozen From Sale", "الأصناف الموقوفة عن البيع"},
                    {"BtnFreez", "Freeze", "إيقاف"},
                    {"BtnUnFreez", "Unfreeze the selected items", "إلغاء إيقاف الأصناف المحددة"},
                    {"BtnPrint", "Print", "طباعة"},
                    {"BtnClose", "Close", "إغلاق"},
                    {"MnuSelectAll", "Select all", "تحديد الكل"},
                    {"MnuSelectNone", "Select none", "إلغاء التحديد"},
                    {"MnuInvert", "Invert the selection", "عكس التحديد"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Item code", "رقم الصنف"},
                    {"Grid1.2", "Item name", "اسم الصنف"},
                    {"Grid1.3", "Model", "الموديل"}});
    TGnrl_FrmBaseRepGridMem::LoadFormStrings();
}

QString TStore_FrmFreezItems::GetSql()
{
    return StoreEngine::GetFreezItemsSql();
}

QString TStore_FrmFreezItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 0 ? QString::number(ARow + 1) : Value.toString();
}

int TStore_FrmFreezItems::Flag(int DataRow)
{
    TAbstractRecordSet *d = GetData();
    return d && DataRow >= 0 && DataRow < d->RowCount() ? d->GetValue(DataRow, 0).toInt() : 0;
}

void TStore_FrmFreezItems::SetFlag(int DataRow, int Value)
{
    TAbstractRecordSet *d = GetData();
    if (d && DataRow >= 0 && DataRow < d->RowCount())
        d->SetValue(DataRow, 0, Value);
}

void TStore_FrmFreezItems::FreezItem()
{
    if (ItemId == 0)
        return;
    if (StoreEngine::ItemFreez(ItemId))
        DisplayReport();
}

void TStore_FrmFreezItems::UnFreezItems()
{
    TAbstractRecordSet *d = GetData();
    if (!d || Grid1->SelectedRowsCount() == 0)
        return;
    QString ids;
    for (int r = Grid1->FixedRows(); r < Grid1->RowCount(); ++r) {
        const int dr = r - Grid1->FixedRows();
        if (Grid1->IsRowSelected(r) && dr < d->RowCount())
            ids += QString::number(d->GetValue(dr, 4).toLongLong()) + QLatin1Char(',');
    }
    if (ids.isEmpty())
        return;
    ids[ids.size() - 1] = QLatin1Char(' ');
    if (StoreEngine::ItemUnFreez(ids))
        DisplayReport();
}

void TStore_FrmFreezItems::SelectAll()
{
    TAbstractRecordSet *d = GetData();
    Grid1->ClearSelectedRows();
    Grid1->SellectAllRows();
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 1);
    Grid1->InvalidateGrid();
}

void TStore_FrmFreezItems::SelectNone()
{
    TAbstractRecordSet *d = GetData();
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 0);
    Grid1->ClearSelectedRows();
}

void TStore_FrmFreezItems::InvertSelection()
{
    TAbstractRecordSet *d = GetData();
    Grid1->TogalAllRowSelection();
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 1 - Flag(int(r)));
    Grid1->InvalidateGrid();
}

void TStore_FrmFreezItems::ToggleRow(int GridRow)
{
    const int dr = GridRow - Grid1->FixedRows();
    TAbstractRecordSet *d = GetData();
    if (!d || dr < 0 || dr >= d->RowCount())
        return;
    SetFlag(dr, 1 - Flag(dr));
    Grid1->TogalRowSelection(GridRow);
}

void RegisterFreezItemsForm()
{
    RegisterFormClass<TStore_FrmFreezItems>(QStringLiteral("TStore_FrmFreezItems"), true,
                                            QStringLiteral("TGnrl_FrmBaseRepGridMem"));
}
