/*
 * Turns a text file of jewellery pieces into saved store items and matching document lines.
 * ShowItemsImportDlg asks, reads the file and hands its lines to ImportLines, which splits and
 * checks each row into FRow, has AddItem save the piece, then passes the same FRow to Callback for
 * the document. Failures gather in FErrorList, and DoExecute judges the run by that list alone.
 * FLine is the shared line counter behind the error texts, so rows that never reach Callback have
 * to raise it themselves.
 */
#include "variants/jewellery/JewelleryImport.h"

#include <QFile>
#include <QFileDialog>

#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/StoreEngine.h"
#include "stores/ItemUnits.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "variants/jewellery/JewelleryItem.h"
#include "appcore/masterdata/MasterTexts.h"

TJewelleryItemsImport::TJewelleryItemsImport()
    : TStoreItemsDetImport([this](bool, const TImportRowCallback &) {
          // The base is given a function that ignores its arguments and returns 0: the import runs
          // its own dialogue and calls Callback itself.
          ShowItemsImportDlg();
          return 0;
      })
{
    FOpenFile = [](QWidget *Parent) {
        return QFileDialog::getOpenFileName(
            Parent, QString(), QString(),
            masterdata::BiText(QStringLiteral("Comma-separated files (*.csv)"), QStringLiteral("ملفات مفصولة بفواصل (*.csv)")));
    };
}

TJewelleryItemsImport::~TJewelleryItemsImport() = default;

// A cancelled question or file choice adds no error, so it counts as success while the list is
// empty.
bool TJewelleryItemsImport::DoExecute()
{
    ShowItemsImportDlg();
    return FErrorList.isEmpty();
}

void TJewelleryItemsImport::ShowItemsImportDlg()
{
    // This order is the contract with ImportLines, which reads the fields by position, 0 for Code
    // up to 10 for Discription.
    const QString columns = QStringLiteral("Code|Name|Category|Purchase|Sale|Gold|Karat|Baguette|Round|GemStone|Discription");
    if (MsgYN(masterdata::BiText(QStringLiteral("Columns must be in the following format:\n%1\n\nDo you want to continue?"),
                                 QStringLiteral("يجب أن تكون الأعمدة بهذا الترتيب:\n%1\n\nهل تريد المتابعة؟"))
                  .arg(columns))
        != msbYes)
        return;
    const QString path = FOpenFile ? FOpenFile(nullptr) : QString();
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Splitting on the line feed leaves a carriage return on lines with Windows endings; it would
    // otherwise stay in the last field's line and in the error texts.
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A closing line feed yields one empty text after it: "a\nb\n" splits into "a", "b" and "".
    // Only that one is dropped; blank lines inside the file stay, so the numbering holds.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ImportLines(lines);
}

bool TJewelleryItemsImport::ImportLines(const QStringList &Lines)
{
    if (Lines.isEmpty())
        return true;
    // The first line decides for the whole file: one comma anywhere in it chooses the comma,
    // otherwise the semicolon is used.
    const QChar sep = Lines.first().contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(';');
    bool all = true;
    // A row that cannot make a piece is reported with its line number and skipped; the
    // import goes on with the rows after it.
    auto skip = [this, &all](const QString &Why, const QString &Line) {
        // A skipped row does not reach Callback, so the counter moves here. AddItem instead tells
        // FLine + 1 and leaves the counter as it is.
        ++FLine;
        FErrorList << QStringLiteral("Error at line %1 : %2 : %3").arg(QString::number(FLine), Why, Line);
        all = false;
    };
    for (const QString &line : Lines) {
        if (line.trimmed().isEmpty()) {
            // A blank line makes nothing; it still counts in the line numbers told.
            ++FLine;
            continue;
        }
        QStringList f = line.split(sep);
        // Short rows are padded to 11 fields so that f.at(10) exists; fields after the eleventh
        // are not read.
        while (f.size() < 11)
            f << QString();
        for (QString &s : f)
            s = s.trimmed();
        bool okP = false, okS = false;
        FRow.Code = f.at(0);
        FRow.NameA = f.at(1);
        FRow.ItemCat = f.at(2);
        FRow.PPrice = Money::fromString(f.at(3), &okP);
        FRow.SPrice = Money::fromString(f.at(4), &okS);
        // The code and name must fit the item's columns.
        if (FRow.Code.isEmpty() || FRow.Code.size() > MaxCodeLength) {
            skip(QStringLiteral("Invalid item code"), line);
            continue;
        }
        if (FRow.NameA.size() > MaxNameLength) {
            skip(QStringLiteral("Item name too long"), line);
            continue;
        }
        if (!okP || !okS) {
            skip(QStringLiteral("Invalid price"), line);
            continue;
        }
        FRow.Gold = f.at(5);
        FRow.Karat = f.at(6);
        FRow.Baguette = f.at(7);
        FRow.Round = f.at(8);
        FRow.GemStone = f.at(9);
        FRow.Discription = f.at(10);
        FRow.Qty = 1;
        FRow.Price = FRow.PPrice.toDouble();
        FRow.Expire = 0;
        // The result is not used here: a refused piece has its error in FErrorList, while the
        // returned value turns false only through skip.
        AddItem(FRow);
        bool cont = true;
        Callback(FRow, cont);
    }
    return all;
}

bool TJewelleryItemsImport::AddItem(const TImportFieldsDataEx &Row)
{
    // One item object serves the whole import: it is made for the first row, and New() runs before
    // the values of each row go in.
    if (!FItem)
        FItem = TStoreItem::Make<TStoreItemJewellery>();
    TAbstractDbEngine *engine = StoresDbEngine();
    TDbObject db(engine);
    // Texts come from the file, so a quote inside one, as in 5'A, must be escaped before it stands
    // in a statement. Without an engine the result is just two quotes.
    auto quoted = [engine](const QString &Text) {
        return QLatin1Char('\'') + (engine ? engine->EscapeString(Text) : QString()) + QLatin1Char('\'');
    };
    // A code already used is reported, never saved a second time.
    if (db.GetValue(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode=%1 LIMIT 1").arg(quoted(Row.Code)))
            .isValid()) {
        FErrorList << QStringLiteral("Error at line %1 : Duplicate item code : %2")
                          .arg(QString::number(FLine + 1), Row.Code);
        return false;
    }
    // The category by its Arabic name; an unknown name takes the first.
    quint32 cat = db.GetValue(QStringLiteral("SELECT ItemCatId FROM stor_cats WHERE ItemCatNameA=%1 "
                                             "ORDER BY ItemCatId LIMIT 1")
                                  .arg(quoted(Row.ItemCat)))
                      .toUInt();
    // No matching row reads as 0. If the cached list is empty too, cat stays 0 and SetItemCat is
    // not called.
    if (cat == 0)
        if (TCacheListItmCats *cats = ItemCatsList(); cats && cats->Count() > 0)
            cat = cats->GetItems(0)->Id();
    FItem->New();
    FItem->SetItemType(itNormal);
    FItem->SetItemNature(inJewellery);
    FItem->SetCode(Row.Code);
    FItem->SetNameA(Row.NameA);
    if (cat > 0)
        FItem->SetItemCat(cat);
    TItemProps *p = FItem->PropsValues();
    // The diamond weight "D" is not written, because it is worked out from "R" and "B" when read.
    p->SetValues(QStringLiteral("G"), Row.Gold);
    p->SetValues(QStringLiteral("K"), Row.Karat);
    p->SetValues(QStringLiteral("R"), Row.Round);
    p->SetValues(QStringLiteral("B"), Row.Baguette);
    p->SetValues(QStringLiteral("S"), Row.GemStone);
    p->SetSpecifications(Row.Discription);
    // Prices belong to the item's first unit, so they can be set only when the item has one.
    if (FItem->Units()->Count() > 0) {
        FItem->Units()->Items(0)->SetPPrice(Row.PPrice);
        FItem->Units()->Items(0)->SetPrices(0, Row.SPrice);
    }
    FItem->SetVat(Money::fromDouble(15));
    if (FItem->Save())
        return true;
    FErrorList << QStringLiteral("Error at line %1 : Can not save item : %2 (error %3)")
                      .arg(QString::number(FLine + 1), Row.Code, QString::number(FItem->ErrCode));
    return false;
}
