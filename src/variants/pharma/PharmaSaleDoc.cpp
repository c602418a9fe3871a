/*
 * Keeps the doctor's name in the header's custom data, hands it to reports, and picks the document
 * class for each sales document type.
 */
#include "variants/pharma/PharmaSaleDoc.h"

#include "documents/DocComponent.h"
#include "stores/docs/StoreDoc.h"

void TPharmaSaleDoc::GetDoctorName(QString &Name)
{
    Name = Data() ? Data()->CustomData() : QString();
}

void TPharmaSaleDoc::SetDoctorName(const QString &Name)
{
    // Without header data the name is dropped, and reading it back gives an empty string.
    if (Data())
        Data()->SetCustomData(Name);
}

bool TPharmaSaleDoc::IsPharmaSalesInv()
{
    return IsPharma() && (DocType() == 301 || DocType() == 304);
}

void TPharmaSaleDoc::ReadCustomDocData(int FieldNo, QString &Text)
{
    if (FieldNo == DoctorNameField)
        GetDoctorName(Text);
    else
        TSaleDoc::ReadCustomDocData(FieldNo, Text);
}

std::unique_ptr<TPurchSalesData> TPharmaSaleDocPOS::CreateSalesData()
{
    return std::make_unique<TDocSalesDataPOS>(this);
}

std::unique_ptr<TDoc> MakePharmaSaleDoc(TModule *Module, qint16 DocType)
{
    switch (DocType) {
    case 304: return TDoc::Make<TPharmaSaleDocPOS>(Module, DocType);
    case 305:
    case 306:
    case 307:
    case 308:
    case 321:
    case 322:
    case 323:
    case 324: return MakeSaleDoc(Module, DocType);
    // Type 301 lands here, and so does a type not listed above; one that needs the general class
    // must get its own case.
    default: return TDoc::Make<TPharmaSaleDoc>(Module, DocType);
    }
}

std::unique_ptr<TDoc> TPharmaSaleModule::GetDocClass(qint16 DocType)
{
    return MakePharmaSaleDoc(this, DocType);
}
