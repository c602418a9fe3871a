#pragma once

// The journal entry's lines as texts for the line grid and for printouts, and the print
// fields of the entry.
//
// Line fields: 0 the line number, 1 account code, 2 account name in the document's
// language, 3 debit and 4 credit in the money format, 5 explanation, 6 reference, 7 the
// cost-centre name.

#include <QString>
#include <QVariant>

#include "documents/CustomModule.h"
#include "documents/DocDetAdaptor.h"

class TAccDoc;
class TEntryDetails;

// The fields of the entry grid.
enum TEntryGridField : int {
    egfNo = 0,
    egfAccCode = 1,
    egfAccName = 2,
    egfDebit = 3,
    egfCredit = 4,
    egfExplain = 5,
    egfReference = 6,
    egfCostCenter = 7,
};

// The explanation the opening entry gives its fund lines; shown as the general text
// "sFundAccs".
inline constexpr char FundAccsExplain[] = "<-0>";

class TAccDocReader : public TBaseDocDetReader
{
public:
    using TBaseDocDetReader::TBaseDocDetReader;

    // Empty without a document, past the last line or for a line without an account.
    void GetTableText(int Field, int Row, QString &Text) override;
    void GetTableData(int Field, int Row, QVariant &Data) override;
    // Print codes 6101 to 6108 stand for line fields 0 to 7; other codes stay as they are.
    int MapDbFieldToLocalCode(int Code) override;
    TEntryDetails *GetDocDet() const;

private:
    TAccDoc *AccDoc() const;
};

// The print fields of a journal entry (beside the document's common fields): 2200 to 3099
// the caption of line field (code - 2200); 6111 entry type; 6112 number; 6113 date; 6114
// currency; 6115 notes; 6116 number of attachments; 6117 debit and 6118 credit totals.
class TAccDocRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;
    int GetRowsCount() override;
    void RepReadTextField(int FieldCode, QString &Text) override;

private:
    TAccDoc *AccDoc() const;
};

// The caption of an entry grid field in a language (stored names of the entry grid);
// empty when none is stored.
QString EntryGridCaption(int Field, TLangOption Lang);
