#pragma once

// The import of medicine packs into a stock document: rows of GTIN, batch number, serial
// number and expiry date from a delimited file or a portable data terminal, reviewed in a
// grid and handed one by one to the document's medicine importer. The rows it does not
// take, and the rows whose expiry date cannot be read, stay in the grid.

#include <QStringList>

#include "stores/docs/StoreDocImport.h"
#include "stores/forms/ImportInvCSV.h"

class TStore_FrmImportInvDrug : public TStore_FrmImportInvCSV
{
public:
    explicit TStore_FrmImportInvDrug(QWidget *AOwner = nullptr);
    void LoadFormStrings() override;
    void ImportRows() override;

    // The rows of the last import that were passed over, each with its reason.
    const QStringList &Problems() const { return FProblems; }

    TImportDrugFieldsData FDrugRow;

protected:
    void FormCreate() override;

private:
    void ApplyDrugTexts();
    QStringList FProblems;
};

// Shows the window modally for one import; 1 when the user asked to add the quantities
// missing from the data.
int ShowDrugsImportDlg(bool UsePrice, const TImportRowCallback &Callback);

// Registers the window and makes it the medicine import window of the store documents.
void RegisterDrugImportForm();
