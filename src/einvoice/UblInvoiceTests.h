#pragma once

// The compliance tests of a unit: six sample documents (standard and simplified invoice,
// debit note and credit note) built from fixed data, signed with the unit's compliance
// certificate and sent to the compliance check one after the other, each result reported
// to a callback. Notes refer to the invoice of their kind that passed last on this runner.
// The runner also reads the help text of the onboarding steps from the resource file
// "zatca-inv.dll" beside the program (optional).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "einvoice/UblInvoiceZatca.h"
#include "foundation/BiRecords.h"

class QObject;
class TEgsUnitEdit;
class TResEngine;

// One sample document.
class TUblEGSUnitInfo;
class TEgsUnit;
// The unit's seller data (address, uuid, registration, VAT name and number, branch) into Info.
void CopyUnitSellerData(TEgsUnitEdit &Unit, TUblEGSUnitInfo &Info);

class TInvTest : public TBiNames
{
public:
    // "Passed", "Faild" (run and not passed) or "Not done yet".
    QString TestState() const;

    bool FTestResult = false;
    bool FTestDone = false;
    QString FTestResponce;
    TUblInvSubType FInvSubType;
    TUblInvType FInvType = uitInvoice;
};

class TInvTests
{
public:
    // The six tests in their fixed order.
    void Load();
    int Count() const { return int(FItems.size()); }
    TInvTest *Items(int Index) const;

private:
    std::vector<std::unique_ptr<TInvTest>> FItems;
};

class TUBlInvoiceTests : public TUBlInvoiceZatca
{
public:
    // Editor, the test just run, whether it is the list's last test.
    using TNotify = std::function<void(QObject *Editor, TInvTest *Test, bool LastTest)>;

    explicit TUBlInvoiceTests(TEgsUnitEdit *Unit);
    ~TUBlInvoiceTests() override;

    // The environment of the tests: the invoice's, the API's and the unit's; the unit
    // information is filled again.
    void SetZatcaPhase(int Environment);
    void FillTestNameList(QStringList &List, TLangOption Lang) const;
    // Runs the tests First to Last; a failed test ends the run. Always 1.
    int DoTests(const TNotify &Notify, QObject *Editor, int First, int Last);
    // The help text of the steps in a language ("A" or "L"); empty without the file or
    // the text.
    QString GetHelpCont(const QString &LangChar) const;
    // "INV" + type code + "_" + sub-type text of the current invoice.
    QString GetResName() const;

    bool WriteInvoiceText(TUblInvoiceText &Text) override;
    void GetSigningData(QString &Key, QString &Certificate, QString &Secret) override;
    bool Fill_EgsInfo() override;

    TInvTests &Tests() { return FTests; }
    // The serial and hash of the last passed invoice of a kind (0 standard, 1 simplified).
    QString SalesCode(int Kind) const { return FSalesCode[Kind & 1]; }
    QString SalesHash(int Kind) const { return FSalesHash[Kind & 1]; }

private:
    void InitializeTests();
    bool DoTestInv(TInvTest &Test, int Index, QString &Answer);

    std::unique_ptr<TResEngine> ResEngine;
    TEgsUnitEdit *EgsDb;
    TInvTests FTests;
    TUblInvType FInvType = uitInvoice;
    TUblInvSubType FInvSubType;
    quint32 FDocId = 500;
    quint32 FLineId = 10000;
    int FTestIndex = 0;
    Money FActualPrice;
    Money FAbovePrice;
    Money FBelowPrice;
    QString FSalesCode[2];
    QString FSalesHash[2];
};
