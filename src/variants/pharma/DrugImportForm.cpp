/*
 * Turns the general CSV import window into one for medicine packs by giving its code, quantity and
 * price columns new meanings and labels. ShowDrugsImportDlg sets the callback before it runs the
 * window, because ImportRows does nothing without one. ImportRows passes the records to that
 * callback through the single shared FDrugRow, collects the refused and undated rows in a new
 * record set, and puts that set in the place of Data.
 */
#include "variants/pharma/DrugImportForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/db/MemoryRecordSet.h"
#include "stores/forms/StoreFormTexts.h"
#include "appcore/masterdata/MasterTexts.h"

TStore_FrmImportInvDrug::TStore_FrmImportInvDrug(QWidget *AOwner) : TStore_FrmImportInvCSV(AOwner)
{
    // ApplyDrugTexts addresses controls by object name, so the new names here and the keys there
    // have to stay in step.
    setObjectName(QStringLiteral("Store_FrmImportInvDrug"));
    // The general window's code, quantity and price columns are the pack's GTIN, batch
    // number and serial number here.
    EdtColCode->setObjectName(QStringLiteral("EdtColGTIN"));
    EdtColQty->setObjectName(QStringLiteral("EdtColPn"));
    EdtColPrice->setObjectName(QStringLiteral("EdtColSr"));
    const struct {
        const char *From, *To;
    } labels[] = {{"LblColCode", "LblColGTIN"},
                  {"LblColQty", "LblColPn"},
                  {"LblColPrice", "LblColSr"},
                  {"LblColExpire", "LblColXD"}};
    // A label that is not found is passed over and keeps its old name.
    for (const auto &l : labels)
        if (auto *lbl = findChild<QLabel *>(QLatin1String(l.From)))
            lbl->setObjectName(QLatin1String(l.To));
    // A pack's batch is its PN column.
    EdtColBatch->hide();
    if (auto *lbl = findChild<QLabel *>(QStringLiteral("LblColBatch")))
        lbl->hide();
}

void TStore_FrmImportInvDrug::FormCreate()
{
    // The drug wordings come after the general ones, which would otherwise overwrite them.
    TStore_FrmImportInvCSV::FormCreate();
    ApplyDrugTexts();
}

void TStore_FrmImportInvDrug::LoadFormStrings()
{
    TStore_FrmImportInvCSV::LoadFormStrings();
    ApplyDrugTexts();
}

void TStore_FrmImportInvDrug::ApplyDrugTexts()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Import medicine packs", "استيراد أصناف مستند"},
                    {"GrpColumns", "Settings", "اعدادات"},
                    {"GrpRows", "Rows", "الصفوف"},
                    {"GrpSource", "Import", "استيراد"},
                    {"LblColGTIN", "GTIN", "GTIN"},
                    {"LblColPn", "PN", "PN"},
                    {"LblColSr", "SR", "SR"},
                    {"LblColXD", "XD", "XD"},
                    {"LblColSep", "Column separator", "فاصل الأعمدة"},
                    {"LblDateFmt", "Date format", "تنسيق التاريخ"},
                    {"LblRowStart", "Data start row", "صف بداية البيانات"},
                    {"LblRowSep", "Row separator", "فاصل الصفوف"},
                    {"LblRowEmpty", "Rows before the table", "الصفوف قبل الجدول"},
                    {"LblRowHeader", "Header row", "صف رأس الجدول"},
                    {"ChkQty1", "Count missing quantities", "اعتبار الكميات المفقودة"},
                    {"ChkAddMoreItems", "Add the quantities missing from the count",
                     "ادارج الكميات التي لم ترد في الجرد"},
                    {"RadFile", "File", "ملف"},
                    {"RadDevice", "Data terminal", "جهاز الجرد الآلي"},
                    {"LblFileName", "File", "الملف"},
                    {"BtnOpenFile", "Choose file", "اختيار الملف"},
                    {"BtnReload", "Load file", "تحميل الملف"},
                    {"LblPort", "Port", "المنفذ"},
                    {"LblSpeed", "Speed", "السرعة"},
                    {"BtnRead", "Read", "قراءة "},
                    {"BtnImport", "Import the data", "استيراد البيانات"},
                    {"BtnClose", "Close", "إغلاق"}});
}

void TStore_FrmImportInvDrug::ImportRows()
{
    // Without a callback, data or usable settings the method leaves before accept(), so the window
    // stays open with its rows untouched.
    if (!FCallBack || !Data || !ReadSettings())
        return;
    FProblems.clear();
    const QString fmt = CmbDateFmt->currentText();
    const int fields = FieldCount();
    // The kept rows are gathered apart because Data is still being read by the loop.
    auto rest = std::make_unique<TMemoryRecordSet>();
    rest->SetFieldsCount(fields);
    for (int i = 0; i < fields; ++i)
        rest->SetFieldType(i, ftString);
    // Appends a text copy of the row at the end, so the kept rows stay in their source order.
    auto keep = [&](int Row) {
        const qint64 r = rest->RowCount();
        rest->InsertRow(r);
        for (int c = 0; c < fields; ++c)
            rest->SetStringValue(r, c, Data->GetStringValue(Row, c));
    };
    // A column number below 1, or beyond the row, gives an empty text.
    auto cell = [this](int Row, int Field) { return Field >= 1 ? RecordText(Row, Field - 1) : QString(); };
    const bool ar = FLang == loArabic;
    const int count = RecordCount();
    for (int row = 0; row < count; ++row) {
        FDrugRow.SetGTIN(cell(row, FldCode));
        // The code is read back from FDrugRow, so it follows whatever SetGTIN made of the cell.
        FDrugRow.Code = FDrugRow.GTIN();
        FDrugRow.SetPn(cell(row, FldQty));
        FDrugRow.SetSr(cell(row, FldPrice));
        // One row stands for one pack, hence the quantity of 1. FDrugRow is reused, so the expiry
        // has to be reset or a pack without one would carry the date of the pack before it.
        FDrugRow.Qty = 1;
        FDrugRow.Price = -1;
        FDrugRow.Expire = -1;
        // With four fields, column 4 is decoded, while column 0 or 5 leaves the expiry at -1 and
        // the row still goes to the callback. So -1 means no expiry column, and 0 a date that
        // could not be read.
        if (FldExpire >= 1 && FldExpire <= fields) {
            const QString text = cell(row, FldExpire);
            FDrugRow.Expire = DecodeImportDate(text, fmt);
            if (FDrugRow.Expire == 0) {
                // A pack without a readable expiry stays for the user to mend; the rest go on,
                // so that a second run after the mend does not add the others twice.
                FProblems << (ar ? QStringLiteral("السطر %1: لا يمكن قراءة تاريخ الصلاحية \"%2\"")
                                 : QStringLiteral("Row %1: the expiry date \"%2\" cannot be read"))
                                 .arg(QString::number(row + 1), text);
                keep(row);
                continue;
            }
        }
        // A callback that never sets the flag leaves the row untaken, and it is kept.
        bool taken = false;
        bool stop = false;
        try {
            FCallBack(FDrugRow, taken);
        } catch (...) {
            // The callback may have set the flag before it threw, so it is cleared and the failed
            // row is kept whatever the answer. Only Yes goes on to the next row.
            taken = false;
            stop = MsgYN(masterdata::BiText(QStringLiteral("A row could not be read.\nDo you want to continue?"),
                                           QStringLiteral("تعذرت قراءة سطر.\nهل تريد المتابعة؟"))) != msbYes;
        }
        if (!taken)
            keep(row);
        if (stop)
            break;
    }
    // The grid is refreshed after the swap, so that it shows the kept rows.
    Data = std::move(rest);
    UpdateGrid();
    // Without the hook the problems go into one message box, a line for each; row index 0 is
    // reported as row 1.
    if (!FProblems.isEmpty()) {
        if (StoreHooks::ShowImportErrors)
            StoreHooks::ShowImportErrors(FProblems);
        else
            MsgWarn(FProblems.join(QLatin1Char('\n')));
    }
    accept();
}

int ShowDrugsImportDlg(bool UsePrice, const TImportRowCallback &Callback)
{
    auto *f = MakeForm<TStore_FrmImportInvDrug>();
    // The pointer owns the window, so deletion on close has to be off: the tick box is read after
    // exec(), and the window would otherwise be deleted twice.
    std::unique_ptr<TStore_FrmImportInvDrug> owner(f);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->FCallBack = Callback;
    f->FUsePrice = UsePrice;
    f->exec();
    return f->ChkAddMoreItems->isChecked() ? 1 : 0;
}

void RegisterDrugImportForm()
{
    RegisterFormClass<TStore_FrmImportInvDrug>(QStringLiteral("TStore_FrmImportInvDrug"), false,
                                               QStringLiteral("TStore_FrmImportInvCSV"));
    StoreHooks::DoPharmaImportDlg = ShowDrugsImportDlg;
}
