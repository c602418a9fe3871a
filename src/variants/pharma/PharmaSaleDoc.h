#pragma once

// The pharmacy's sales invoice and point-of-sale invoice: they carry the name of the
// prescribing doctor (the header's custom data, saved and loaded with it, printed as text
// field 10101), and invoices show the dose column of their lines.

#include <QString>
#include <memory>

#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

class TPharmaSaleDoc : public TSaleDoc
{
public:
    using TSaleDoc::TSaleDoc;
    QString ClassName() const override { return QStringLiteral("TPharmaSaleDoc"); }

    // The report field of the doctor's name.
    static constexpr int DoctorNameField = 10101;

    void GetDoctorName(QString &Name);
    QString DoctorName()
    {
        QString n;
        GetDoctorName(n);
        return n;
    }
    void SetDoctorName(const QString &Name);
    // The dose column belongs to the pharmacy's invoices and point-of-sale invoices.
    bool IsPharmaSalesInv() override;

protected:
    void ReadCustomDocData(int FieldNo, QString &Text) override;
};

class TPharmaSaleDocPOS : public TPharmaSaleDoc
{
public:
    using TPharmaSaleDoc::TPharmaSaleDoc;
    QString ClassName() const override { return QStringLiteral("TPharmaSaleDocPOS"); }
    bool GetIsPOS() override { return true; }
    std::unique_ptr<TPurchSalesData> CreateSalesData() override;
};

// The sales module of the pharmacy's sales windows: invoices are pharmacy sales (the point of
// sale's the point-of-sale one); returns, notes and export invoices keep their own classes.
class TPharmaSaleModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    QString ClassName() const override { return QStringLiteral("TPharmaSaleModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
};

// The document of a sales window of the pharmacy.
std::unique_ptr<TDoc> MakePharmaSaleDoc(TModule *Module, qint16 DocType);
